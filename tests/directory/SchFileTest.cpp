/*
 * Tests the schedule file, made of fixed 212-byte records numbered by a three-digit field. Entries
 * are expanded by schRecordsForEntry into one record per recipient and, for day schedules, per
 * chosen weekday. SchRecAdd places the records in free records first and then appends them, and
 * reports the record numbers taken. Deleting blanks a record but keeps its number, listing skips
 * free records, and updating rewrites one record under its own number. The expected bytes come
 * from RecordBytes.
 */
#include "directory/SchFile.h"
#include "RecordBytes.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::readAll;
using corvidel::test::schRecord;
using corvidel::test::writeAll;

namespace {

// Only the number is set, so every other field is blank, as a deleted record is.
QByteArray schFree(const QByteArray &number)
{
    return schRecord({.Number = number});
}

// A daily 09:00 record for user alice, sent by admin, as the editor writes it.
QByteArray daily(const QByteArray &number, const QByteArray &file)
{
    return schRecord({.Number = number,
                      .Schedule = "Daily",
                      .Time = "09:00 AM",
                      .Type = "Usr",
                      .RecipientNo = "01",
                      .SentBy = "admin",
                      .SendTo = "alice",
                      .MsgFile = file});
}

// The entry that daily() lays out. Recipients are supplied separately when the entry is expanded
// into records.
SchEntry dailyEntry(const QString &file)
{
    SchEntry e;
    e.kind = QStringLiteral("Daily");
    e.time = schTime(9, 0, QStringLiteral("AM"), true);
    e.type = QStringLiteral("Usr");
    e.sentBy = QStringLiteral("admin");
    e.msgFile = file;
    return e;
}

class SchFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = schFilePath(dir.path());

    // Expands the entry into records and adds them, returning the record numbers taken in order. A
    // fault fails the test.
    QList<int> add(const SchEntry &entry, const QList<SchRecipient> &to)
    {
        QList<int> recNos;
        const Fault fault = SchRecAdd(path, schRecordsForEntry(entry, to), recNos);
        EXPECT_FALSE(fault) << fault.description.toStdString();
        return recNos;
    }

    // Lists the records that are not free, with their record numbers.
    QList<SchRecEntry> list()
    {
        QList<SchRecEntry> entries;
        EXPECT_FALSE(SchRecLst(path, entries));
        return entries;
    }

    const QList<SchRecipient> alice{{1, QStringLiteral("alice")}};
};

TEST_F(SchFileTest, MissingAndEmptyFilesListNothingAndTheFirstAdditionIsRecordOne)
{
    // A missing file and an empty file behave the same: nothing is listed, and the first record is
    // written at offset 0 as "001".
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty file" : "missing file");
        QFile::remove(path);
        if (empty)
            writeAll(path, {});
        EXPECT_TRUE(list().isEmpty());
        EXPECT_EQ(add(dailyEntry(QStringLiteral("a.rtf")), alice), QList<int>{1});
        EXPECT_EQ(readAll(path), daily("001", "a.rtf"));
    }
}

TEST_F(SchFileTest, AFreedRecordIsTakenAgainAndTheFileNeverShrinks)
{
    writeAll(path, daily("001", "a.rtf") + daily("002", "b.rtf") + daily("003", "c.rtf"));
    // Deleting record 2 blanks its fields but keeps its number and the file's length.
    ASSERT_FALSE(SchRecDel(path, {2}));
    EXPECT_EQ(readAll(path), daily("001", "a.rtf") + schFree("002") + daily("003", "c.rtf"));
    ASSERT_EQ(list().size(), 2);
    // The listing skips the free record, so the second entry listed is record 3.
    EXPECT_EQ(list().at(1).recNo, 3);

    // The first addition reuses free record 2. The next finds no free record and appends as record
    // 4.
    EXPECT_EQ(add(dailyEntry(QStringLiteral("d.rtf")), alice), QList<int>{2});
    EXPECT_EQ(add(dailyEntry(QStringLiteral("e.rtf")), alice), QList<int>{4});
    // Numbers may be given in any order. The freed records at the end remain in the file as free
    // records.
    ASSERT_FALSE(SchRecDel(path, {4, 3}));
    EXPECT_EQ(readAll(path), daily("001", "a.rtf") + daily("002", "d.rtf") + schFree("003") + schFree("004"));
}

TEST_F(SchFileTest, ADaySchedulePerWeekdayAndRecipientFillsFreeRecordsThenAppends)
{
    writeAll(path, schFree("001") + daily("002", "keep.rtf") + schFree("003"));
    SchEntry e;
    e.kind = QStringLiteral("Day");
    e.time = schTime(7, 5, QStringLiteral("PM"), true);
    e.type = QStringLiteral("Usr");
    e.sentBy = QStringLiteral("admin");
    e.msgFile = QStringLiteral("20261213101500.rtf");
    e.days[1] = e.days[5] = true; // Monday and Friday
    // A profile number above 99 keeps its first two digits.
    EXPECT_EQ(add(e, {{7, QStringLiteral("bob")}, {123, QStringLiteral("carol")}}), (QList<int>{1, 3, 4, 5}));
    // Builds one expected Day record from a weekday, a two-digit recipient number and a login.
    const auto rec = [](const QByteArray &n, const QByteArray &day, const QByteArray &no,
                        const QByteArray &to) {
        return schRecord({.Number = n,
                          .Schedule = "Day",
                          .Day = day,
                          .Time = "07:05 PM",
                          .Type = "Usr",
                          .RecipientNo = no,
                          .SentBy = "admin",
                          .SendTo = to,
                          .MsgFile = "20261213101500.rtf"});
    };
    // Records go out recipient by recipient and, within each, weekday by weekday. Bob's Monday and
    // Friday fill free records 1 and 3, and carol's two are appended as 4 and 5. Carol's profile
    // number 123 is written as "12", while record 2 is left as it was.
    EXPECT_EQ(readAll(path), rec("001", "Mon", "07", "bob") + daily("002", "keep.rtf") +
                                 rec("003", "Fri", "07", "bob") + rec("004", "Mon", "12", "carol") +
                                 rec("005", "Fri", "12", "carol"));
}

TEST_F(SchFileTest, TimesInBothFormatsAndAOnceRecordCarriesItsWeekday)
{
    // Without AM/PM the time is written in 24-hour form. With the marker it is 12-hour, as in
    // "07:05 PM" above.
    EXPECT_EQ(schTime(19, 5, {}, false), QStringLiteral("19:05"));
    SchEntry e;
    e.kind = QStringLiteral("Once");
    e.date = QStringLiteral("12/13/2026"); // a Sunday
    e.time = schTime(19, 5, {}, false);
    e.type = QStringLiteral("Grp");
    e.sentBy = QStringLiteral("admin");
    e.msgFile = QStringLiteral("x.rtf");
    // A group recipient's number is zero-padded to two digits, so 3 becomes "03". The Once record
    // also gets its weekday in the Day field.
    add(e, {{3, QStringLiteral("Fire wardens")}});
    EXPECT_EQ(readAll(path), schRecord({.Number = "001",
                                        .Schedule = "Once",
                                        .Date = "12/13/2026",
                                        .Day = "Sun",
                                        .Time = "19:05",
                                        .Type = "Grp",
                                        .RecipientNo = "03",
                                        .SentBy = "admin",
                                        .SendTo = "Fire wardens",
                                        .MsgFile = "x.rtf"}));
    const QList<SchRecEntry> entries = list();
    ASSERT_EQ(entries.size(), 1);
    // Read back, the fields come without their padding blanks.
    EXPECT_EQ(entries.at(0).rec.Time, QStringLiteral("19:05"));
    EXPECT_EQ(entries.at(0).rec.SendTo, QStringLiteral("Fire wardens"));
}

TEST_F(SchFileTest, UpdateRewritesTheWholeRecordUnderItsOwnNumber)
{
    writeAll(path, daily("001", "a.rtf") + daily("002", "b.rtf"));
    SchRec rec;
    // SchRecDsp reads a single record by number.
    ASSERT_FALSE(SchRecDsp(path, 2, rec));
    EXPECT_EQ(rec.messageFile(), QStringLiteral("b.rtf"));
    // A fresh record built for recipient 2, bob.
    rec = schRecordsForEntry(dailyEntry(QStringLiteral("new.rtf")), {{2, QStringLiteral("bob")}}).at(0);
    rec.Number = QStringLiteral("999"); // the number written is the record's own
    // SchRecUpd writes at record 2 and puts "002" in the number field in place of "999".
    ASSERT_FALSE(SchRecUpd(path, 2, rec));
    EXPECT_EQ(readAll(path), daily("001", "a.rtf") + schRecord({.Number = "002",
                                                                .Schedule = "Daily",
                                                                .Time = "09:00 AM",
                                                                .Type = "Usr",
                                                                .RecipientNo = "02",
                                                                .SentBy = "admin",
                                                                .SendTo = "bob",
                                                                .MsgFile = "new.rtf"}));
}

TEST_F(SchFileTest, AFileHeldByAFolderIsReportedAndNothingIsWritten)
{
    // The fixture's path is now a folder, so it can be neither read nor written as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CorvidelSch.dat")));
    QList<SchRecEntry> entries;
    EXPECT_TRUE(SchRecLst(path, entries));
    QList<int> recNos;
    // The addition faults and reports no record numbers.
    EXPECT_TRUE(SchRecAdd(path, schRecordsForEntry(dailyEntry(QStringLiteral("a.rtf")), alice), recNos));
    EXPECT_TRUE(recNos.isEmpty());
}

} // namespace
