/*
 * Checks the due-time rules against fixed local instants. It covers how a record's time field is
 * read, on which days each schedule kind occurs, which occurrences lie between two instants, and
 * how check splits them into those to deliver and those missed, using a ledger and a grace in
 * seconds. The helpers build entries that differ only in number, kind, time, date and day, and the
 * assertions compare results by record number. The daylight-saving cases depend on the TZ the
 * binary runs with.
 */
#include "directory/Due.h"

#include <gtest/gtest.h>

using namespace corvidel;

// These run with TZ=Europe/Berlin: clocks go forward at 02:00 on 28 March 2027 and back at
// 03:00 on 31 October 2027.
namespace {

// Every record is a user message to one recipient, and its message file is named after the record
// number. The entry pairs the record with the same number as its recNo, which recNos reads back.
SchRecEntry record(int recNo, const QString &kind, const QString &time, const QString &date = {},
                   const QString &day = {})
{
    SchRec r;
    r.Number = SchRec::recordNumber(recNo);
    r.Schedule = kind;
    r.Date = date;
    r.Day = day;
    r.Time = time;
    r.Type = QStringLiteral("Usr");
    r.RecipientNo = QStringLiteral("01");
    r.SentBy = QStringLiteral("admin");
    r.SendTo = QStringLiteral("alice");
    r.MsgFile = QStringLiteral("%1.rtf").arg(recNo);
    return {r, recNo};
}

// Built in the process's local zone, so every expected instant follows TZ, including across the
// clock changes.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Keeps the order the functions return, so each expectation checks the order as well as the
// membership.
QList<int> recNos(const QList<due::Occurrence> &os)
{
    QList<int> out;
    for (const due::Occurrence &o : os)
        out << o.entry.recNo;
    return out;
}

// An invalid QTime marks a rejected field: hour 13 with PM, a one-digit hour and minute 60 are all
// refused. 24:10 is read as ten past midnight, and 12:00 AM as midnight.
TEST(Due, TimeFieldsInBothFormats)
{
    const struct
    {
        const char *field;
        QTime time;
    } cases[] = {
        {"07:05 PM", QTime(19, 5)}, {"12:00 AM", QTime(0, 0)}, {"12:30 PM", QTime(12, 30)},
        {"19:05", QTime(19, 5)},    {"24:10", QTime(0, 10)},   {"00:00", QTime(0, 0)},
        {"13:00 PM", QTime()},      {"7:05", QTime()},         {"09:60", QTime()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(due::recordTime(QString::fromLatin1(c.field)), c.time) << c.field;
}

// Record 1 is Once on Monday 14 December, 2 is Day on Mon, 3 is Day on Wed and 4 is Daily, all at
// noon in one format or the other.
TEST(Due, EachKindFallsDueOnItsDays)
{
    const QList<SchRecEntry> records{
        record(1, QStringLiteral("Once"), QStringLiteral("12:00"), QStringLiteral("12/14/2026")),
        record(2, QStringLiteral("Day"), QStringLiteral("12:00 PM"), {}, QStringLiteral("Mon")),
        record(3, QStringLiteral("Day"), QStringLiteral("12:00"), {}, QStringLiteral("Wed")),
        record(4, QStringLiteral("Daily"), QStringLiteral("12:00 PM")),
    };
    // Monday 14, Tuesday 15 and Wednesday 16 December 2026.
    EXPECT_EQ(recNos(due::between(records, local(2026, 12, 14, 11, 59), local(2026, 12, 14, 12, 0))),
              (QList<int>{1, 2, 4}));
    // The first window runs from 11:59 to exactly 12:00 and still holds the noon occurrences, so
    // an occurrence at the window's end counts. On Tuesday only the Daily record remains.
    EXPECT_EQ(recNos(due::between(records, local(2026, 12, 15, 0, 0), local(2026, 12, 16, 0, 0))),
              QList<int>{4});
    EXPECT_EQ(recNos(due::between(records, local(2026, 12, 16, 0, 0), local(2026, 12, 17, 0, 0))),
              (QList<int>{3, 4}));
    // next looks strictly after its argument: the occurrences at 14 December 12:00 itself are
    // passed over for Tuesday's noon.
    EXPECT_EQ(due::next(records, local(2026, 12, 14, 12, 0)), local(2026, 12, 15, 12, 0));
}

// The check runs from 10:00 with now at 12:00 and a grace of 600 seconds. 11:55 is 300 seconds
// late and is delivered. 11:00 is 3600 seconds late and is reported as missed instead.
TEST(Due, WhatFellDueWhileDownIsDeliveredWithinTheGraceAndNeverTwice)
{
    const QList<SchRecEntry> records{record(1, QStringLiteral("Daily"), QStringLiteral("11:00")),
                                     record(2, QStringLiteral("Daily"), QStringLiteral("11:55"))};
    due::Ledger ledger;
    const due::Check c =
        due::check(records, ledger, local(2026, 12, 14, 10, 0), local(2026, 12, 14, 12, 0), 600);
    EXPECT_EQ(recNos(c.deliver), QList<int>{2});
    EXPECT_EQ(recNos(c.missed), QList<int>{1});
    // The ledger is keyed by occurrence key and day. Marking both done is what makes the repeated
    // check empty.
    for (const due::Occurrence &o : c.deliver + c.missed)
        ledger.done.insert(o.key, o.day);
    const due::Check again =
        due::check(records, ledger, local(2026, 12, 14, 10, 0), local(2026, 12, 14, 12, 1), 600);
    EXPECT_TRUE(again.deliver.isEmpty());
    EXPECT_TRUE(again.missed.isEmpty());
    // An edited record is a new schedule.
    SchRecEntry edited = records.at(1);
    edited.rec.MsgFile = QStringLiteral("other.rtf");
    // Changing only the message file gives the occurrence another key, so the same record on the
    // same day is delivered again.
    EXPECT_EQ(recNos(due::check({edited}, ledger, local(2026, 12, 14, 11, 0), local(2026, 12, 14, 12, 1), 600)
                         .deliver),
              QList<int>{2});
}

TEST(Due, ASkippedTimeFallsDueAtTheFirstMinuteAfterIt)
{
    ASSERT_EQ(qgetenv("TZ"), "Europe/Berlin");
    const QList<SchRecEntry> records{record(1, QStringLiteral("Daily"), QStringLiteral("02:30 AM"))};
    // 02:30 does not exist on 28 March 2027 in Berlin. The occurrence moves to 03:00 CEST, which
    // is 01:00 UTC.
    const QDateTime at = due::occurrenceOn(records.at(0).rec, QDate(2027, 3, 28));
    EXPECT_EQ(at, local(2027, 3, 28, 3, 0));
    EXPECT_EQ(at.toUTC(), QDateTime(QDate(2027, 3, 28), QTime(1, 0), Qt::UTC));
    EXPECT_EQ(due::next(records, local(2027, 3, 28, 1, 59)), local(2027, 3, 28, 3, 0));
    // The whole day still holds the record exactly once.
    EXPECT_EQ(recNos(due::between(records, local(2027, 3, 28, 0, 0), local(2027, 3, 29, 0, 0))),
              QList<int>{1});
}

TEST(Due, ATimeThatComesTwiceFallsDueOnce)
{
    const QList<SchRecEntry> records{record(1, QStringLiteral("Daily"), QStringLiteral("02:30"))};
    // The night runs from 23:00 UTC on 30 October to 04:00 UTC. This takes in both 02:30s, at
    // 00:30 and 01:30 UTC.
    const QDateTime utcMidnight(QDate(2027, 10, 31), QTime(0, 0), Qt::UTC);
    // 02:30 summer time is 00:30 UTC, 02:30 winter time 01:30 UTC; the whole night holds one.
    const QList<due::Occurrence> night = due::between(records, utcMidnight.addSecs(-3600).toLocalTime(),
                                                      utcMidnight.addSecs(4 * 3600).toLocalTime());
    ASSERT_EQ(night.size(), 1);
    due::Ledger ledger;
    // Records the single occurrence found, with whichever instant between took for it.
    ledger.done.insert(night.at(0).key, night.at(0).day);
    // Whatever instant was taken, a check across the second 02:30 finds it done.
    const due::Check c = due::check(records, ledger, utcMidnight.addSecs(3600 + 1700).toLocalTime(),
                                    utcMidnight.addSecs(3600 + 1900).toLocalTime(), 600);
    EXPECT_TRUE(c.deliver.isEmpty());
    EXPECT_TRUE(c.missed.isEmpty());
}

// In every case the noon occurrence lies before since. It still counts as long as now is within
// the minute starting at 12:00.
TEST(Due, ARecordAddedDuringItsOwnMinuteFallsDueInIt)
{
    const QList<SchRecEntry> records{
        record(1, QStringLiteral("Once"), QStringLiteral("12:00"), QStringLiteral("12/14/2026"))};
    const struct
    {
        QDateTime since; // the last check, before the record existed
        QDateTime now;
        bool deliver;
    } cases[] = {
        {local(2026, 12, 14, 12, 0, 0).addMSecs(5), local(2026, 12, 14, 12, 0, 40), true},
        {local(2026, 12, 14, 12, 0, 40), local(2026, 12, 14, 12, 0, 59).addMSecs(999), true},
        // Past its minute it is not new: an edit a minute late delivers nothing.
        {local(2026, 12, 14, 12, 0, 50), local(2026, 12, 14, 12, 1, 0), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODateWithMs).toStdString());
        // An empty ledger and a grace of zero, so nothing late can be delivered and nothing is
        // marked done beforehand.
        const due::Check got = due::check(records, {}, c.since, c.now, 0);
        EXPECT_EQ(recNos(got.deliver), c.deliver ? QList<int>{1} : QList<int>{});
        EXPECT_TRUE(got.missed.isEmpty());
    }
}

TEST(Due, TwentyFourHundredIsTheEndOfItsDay)
{
    // Monday 14 December 2026.
    const QList<SchRecEntry> records{
        record(1, QStringLiteral("Once"), QStringLiteral("24:00"), QStringLiteral("12/14/2026")),
        record(2, QStringLiteral("Day"), QStringLiteral("24:00"), {}, QStringLiteral("Mon")),
        record(3, QStringLiteral("Once"), QStringLiteral("00:00"), QStringLiteral("12/14/2026")),
    };
    // 24:00 on a date means midnight at the start of the following day. 00:00 stays at the start
    // of the same day.
    EXPECT_EQ(due::occurrenceOn(records.at(0).rec, QDate(2026, 12, 14)), local(2026, 12, 15, 0, 0));
    EXPECT_EQ(due::occurrenceOn(records.at(1).rec, QDate(2026, 12, 14)), local(2026, 12, 15, 0, 0));
    EXPECT_EQ(due::occurrenceOn(records.at(2).rec, QDate(2026, 12, 14)), local(2026, 12, 14, 0, 0));
    // The window starts at 00:01 on the 14th, so record 3 at 00:00 falls before it. Records 1 and
    // 2, at midnight ending the 14th, lie on its inclusive end.
    EXPECT_EQ(recNos(due::between(records, local(2026, 12, 14, 0, 1), local(2026, 12, 15, 0, 0))),
              (QList<int>{1, 2}));
    EXPECT_EQ(due::next(records, local(2026, 12, 14, 12, 0)), local(2026, 12, 15, 0, 0));
}

} // namespace
