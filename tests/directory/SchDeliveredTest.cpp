/*
 * Checks the record of delivered occurrences kept beside the schedule. A claim splits a check's
 * due occurrences between this host's deliveries and those another host already claimed, writes
 * each new claim with its host and UTC time, and drops entries too old to fall due again. A file
 * that cannot be read is reported as a fault. Occurrences are built from a daily 12:00 record and
 * keyed by entry and day.
 */
#include "directory/SchDelivered.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;

namespace {

// The occurrence is due at noon of `day`. Its key comes from occurrenceKey, so the same record on
// the same day gives the same key in every call below.
due::Occurrence occurrence(int recNo, QDate day)
{
    SchRecEntry e;
    e.recNo = recNo;
    e.rec.Schedule = QStringLiteral("Daily");
    e.rec.Time = QStringLiteral("12:00");
    e.rec.MsgFile = QStringLiteral("a.rtf");
    return {e, day, QDateTime(day, QTime(12, 0)), due::occurrenceKey(e, day)};
}

// Record numbers in list order, so whole lists of occurrences can be compared in one expectation.
QList<int> recNos(const QList<due::Occurrence> &os)
{
    QList<int> out;
    for (const due::Occurrence &o : os)
        out << o.entry.recNo;
    return out;
}

TEST(SchDelivered, AnOccurrenceIsClaimedByOneHostOnlyAndOldOnesAreDropped)
{
    QTemporaryDir dir;
    const QString data = dir.path();
    const QDate today(2026, 12, 14);
    const QDateTime now(today, QTime(12, 0, 1));
    QList<due::Occurrence> already;

    // A missing file holds nothing: everything is this host's.
    due::Check c{{occurrence(1, today)}, {occurrence(2, today.addDays(-30))}};
    // A false Fault means no error. The claim leaves deliver and missed as they were, and
    // `already` stays empty because no other host has claimed anything.
    ASSERT_FALSE(delivered::claim(data, c, QStringLiteral("one"), now, already));
    EXPECT_EQ(recNos(c.deliver), QList<int>{1});
    EXPECT_EQ(recNos(c.missed), QList<int>{2});
    EXPECT_TRUE(already.isEmpty());

    // Another host, later: what the first claimed is not its to send.
    c = {{occurrence(1, today), occurrence(3, today)}, {}};
    // Host two finds record 1 claimed by host one, so record 1 moves from deliver into `already`.
    // Record 3 is new and stays to be delivered.
    ASSERT_FALSE(delivered::claim(data, c, QStringLiteral("two"), now.addSecs(120), already));
    EXPECT_EQ(recNos(c.deliver), QList<int>{3});
    EXPECT_EQ(recNos(already), QList<int>{1});

    QHash<QString, QDate> done;
    // load maps each stored key to the day of its occurrence.
    ASSERT_FALSE(delivered::load(data, done));
    EXPECT_EQ(done.value(occurrence(1, today).key), today);
    EXPECT_EQ(done.value(occurrence(3, today).key), today);
    // Too old to fall due again: gone at the next writing.
    EXPECT_FALSE(done.contains(occurrence(2, today.addDays(-30)).key));
    // Who claimed what, and when.
    const QByteArray text = test::readAll(delivered::deliveredFilePath(data));
    // Each line holds the key, the day, the host and the claim time in UTC ISO form, ending in a
    // newline.
    EXPECT_TRUE(text.contains(occurrence(1, today).key.toLatin1() + " 2026-12-14 one " +
                              now.toUTC().toString(Qt::ISODate).toLatin1() + "\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(occurrence(3, today).key.toLatin1() + " 2026-12-14 two " +
                              now.addSecs(120).toUTC().toString(Qt::ISODate).toLatin1() + "\n"))
        << text.toStdString();

    // Nothing new: the file is left as it is.
    c = {{occurrence(3, today)}, {}};
    // Record 3 is already host two's, so host one gets nothing to deliver and no line is added.
    ASSERT_FALSE(delivered::claim(data, c, QStringLiteral("one"), now.addSecs(180), already));
    EXPECT_TRUE(c.deliver.isEmpty());
    EXPECT_EQ(test::readAll(delivered::deliveredFilePath(data)), text);
}

TEST(SchDelivered, ARecordThatCannotBeReadClaimsNothing)
{
    QTemporaryDir dir;
    // A folder in the file's place: neither read nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CorvidelSch.done")));
    QList<due::Occurrence> already;
    due::Check c{{occurrence(1, QDate(2026, 12, 14))}, {}};
    // The fault is returned, and the occurrence is left in deliver as it was.
    EXPECT_TRUE(delivered::claim(dir.path(), c, QStringLiteral("one"),
                                 QDateTime(QDate(2026, 12, 14), QTime(12, 0)), already));
    EXPECT_EQ(recNos(c.deliver), QList<int>{1});
}

} // namespace
