/*
 * Tests the user profile file, made of fixed 147-byte records numbered 1 to 999 by a three-digit
 * Id. Records are listed, found by login, added into the first free record or appended, updated
 * and deleted in place. Logins are matched after trimming blanks and ignoring case. Updates and
 * deletes first compare the record with the profile displayed earlier and report a UsrRecChange
 * instead of writing when it was freed, taken by another profile or edited. Damaged, overlong and
 * full files are covered, with the expected bytes built by RecordBytes.
 */
#include "directory/UsrFile.h"
#include "RecordBytes.h"
#include "TestSupport.h"
#include "platform/ErrorReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::padded;
using corvidel::test::readAll;
using corvidel::test::usrAdded;
using corvidel::test::usrFree;
using corvidel::test::usrRecord;
using corvidel::test::writeAll;

namespace {

// The description follows the trimmed login, so profile(" ALICE ") yields "Desc of ALICE". The
// default membership is group 1 alone.
UsrProfile profile(const QString &login, const QString &groups = usrMembership({}))
{
    return {QStringLiteral("c"),
            QStringLiteral("p"),
            QStringLiteral("y"),
            QStringLiteral("n"),
            login,
            QStringLiteral("Desc of ") + login.trimmed(),
            groups};
}

// Zero-pads to three digits, so 7 gives "007". 1000 gives four digits, which the limit test cuts
// with right(3).
QByteArray id(int n)
{
    return QByteArray::number(n).rightJustified(3, '0');
}

class UsrFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = usrFilePath(dir.path());

    // Adds a profile for `login` and returns the record number it went to. A fault fails the test.
    int add(const QString &login)
    {
        int recNo = -1;
        const Fault fault = UsrRecAdd(path, profile(login), recNo);
        EXPECT_FALSE(fault) << fault.description.toStdString();
        return recNo;
    }

    // Logins of the listed records in file order. Free records and blank logins are not listed.
    QStringList logins()
    {
        QList<UsrRecEntry> entries;
        EXPECT_FALSE(UsrRecLst(path, entries));
        QStringList out;
        for (const UsrRecEntry &e : entries)
            out << e.login;
        return out;
    }
};

TEST_F(UsrFileTest, MissingAndEmptyFilesListNothingAndTheFirstAdditionIsRecordOne)
{
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty file" : "missing file");
        QFile::remove(path);
        if (empty)
            writeAll(path, {});
        // count starts at -1, so a call that sets nothing would be caught.
        int count = -1;
        EXPECT_FALSE(usrRecCount(path, count));
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(logins().isEmpty());
        EXPECT_EQ(add(QStringLiteral("alice")), 1);
        // The first record goes at offset 0 with Id "001" and the console's fields.
        EXPECT_EQ(readAll(path), usrAdded("001", "alice"));
    }
}

TEST_F(UsrFileTest, AdditionWritesEveryFieldCutAndPaddedInWindows1252)
{
    const UsrProfile p{QStringLiteral("a"),
                       QStringLiteral("f"),
                       QStringLiteral("n"),
                       QStringLiteral("s"),
                       QStringLiteral("  \u00D6laf_with_a_very_long_login_name  "),
                       QStringLiteral(" Caf\u00E9 \u20AC ") + QString(40, QLatin1Char('x')),
                       usrMembership({1, 3, 16, 17, 32})};
    int recNo = 0;
    // The login is trimmed and cut to 24 bytes. The description loses its leading blank and is cut
    // to 40 bytes.
    ASSERT_FALSE(UsrRecAdd(path, p, recNo));
    EXPECT_EQ(recNo, 1);
    // The 32-flag membership splits into Groups1 (groups 1 to 16, here 1, 3 and 16) and Groups2
    // (groups 17 to 32, here 17 and 32). The description keeps 7 characters of text plus 33 x,
    // filling exactly 40 bytes.
    const QByteArray expected = usrRecord({.Id = "001",
                                           .Mode = "a",
                                           .Notify = "f",
                                           .Groups1 = "xoxoooooooooooox",
                                           .SndList = "n",
                                           .FrmSiz = "s",
                                           .Login = "\xD6laf_with_a_very_long_lo",
                                           .Desc = "Caf\xE9 \x80 " + QByteArray(33, 'x'),
                                           .Groups2 = "xoooooooooooooox"});
    EXPECT_EQ(readAll(path), expected);

    UsrRec rec;
    ASSERT_FALSE(UsrRecDsp(path, 1, rec));
    // Reading back decodes the stored bytes to the same characters.
    EXPECT_EQ(rec.login(), QStringLiteral("\u00D6laf_with_a_very_long_lo"));
    EXPECT_EQ(rec.Desc.trimmed(), QStringLiteral("Caf\u00E9 \u20AC ") + QString(33, QLatin1Char('x')));
    EXPECT_EQ(rec.groups(), usrMembership({1, 3, 16, 17, 32}));
}

TEST_F(UsrFileTest, DeletedRecordIsFreeAndReusedWithoutGrowingTheFile)
{
    EXPECT_EQ(add(QStringLiteral("alice")), 1);
    EXPECT_EQ(add(QStringLiteral("bob")), 2);
    EXPECT_EQ(add(QStringLiteral("carol")), 3);

    UsrRec bob;
    ASSERT_FALSE(UsrRecDsp(path, 2, bob));
    // Delete is given the displayed record, which it checks before freeing record 2.
    ASSERT_FALSE(UsrRecDel(path, 2, bob));
    // Record 2 keeps its Id and has every other field blank.
    EXPECT_EQ(readAll(path), usrAdded("001", "alice") + usrFree("002") + usrAdded("003", "carol"));
    EXPECT_EQ(logins(), (QStringList{QStringLiteral("alice"), QStringLiteral("carol")}));

    // Dave takes free record 2, so the file stays at three records, 3 x 147 = 441 bytes.
    EXPECT_EQ(add(QStringLiteral("dave")), 2);
    EXPECT_EQ(readAll(path), usrAdded("001", "alice") + usrAdded("002", "dave") + usrAdded("003", "carol"));
    EXPECT_EQ(readAll(path).size(), 441);
}

TEST_F(UsrFileTest, ALoginAlreadyInTheFileIsNotAddedAgain)
{
    EXPECT_EQ(add(QStringLiteral("alice")), 1);
    const QByteArray before = readAll(path);
    // Trimmed and compared ignoring case, both spellings match alice. The result is no fault,
    // recNo 0, taken set and the file unchanged.
    for (const char *again : {"alice", " ALICE "}) {
        SCOPED_TRACE(again);
        int recNo = -1;
        bool taken = false;
        EXPECT_FALSE(UsrRecAdd(path, profile(QLatin1String(again)), recNo, &taken));
        EXPECT_EQ(recNo, 0);
        EXPECT_TRUE(taken);
        EXPECT_EQ(readAll(path), before);
    }
    bool taken = true;
    int recNo = 0;
    // A new login goes to record 2 and clears taken.
    EXPECT_FALSE(UsrRecAdd(path, profile(QStringLiteral("bob")), recNo, &taken));
    EXPECT_EQ(recNo, 2);
    EXPECT_FALSE(taken);
}

TEST_F(UsrFileTest, UpdateRewritesOnlyItsRecordAndKeepsTheDisplayedPreferences)
{
    // Neighbours a rewrite would change: odd C1 bytes, no carriage return at the end.
    QByteArray first = usrRecord({.Id = "001", .Mode = "a", .Login = "alice", .Desc = "\x80\x8A\x9F legacy"});
    QByteArray third = usrAdded("003", "carol");
    // Offset 146 holds the carriage return. Replacing it lets the test see whether record 3 is
    // rewritten.
    third[146] = '!';
    // Record 2 carries the user's own sound, font, Groups2 and reserved bytes, none of which the
    // console's update sets.
    const QByteArray second = usrRecord({.Id = "002",
                                         .Mode = "c",
                                         .Notify = "p",
                                         .Groups1 = "xooooooooooooooo",
                                         .SndList = "y",
                                         .FrmSiz = "n",
                                         .Login = "bob",
                                         .Desc = "Bob",
                                         .SndType = "u",
                                         .WavFile = "Chime.wav",
                                         .FontSize = "14",
                                         .FontColor = "255",
                                         .Bold = "t",
                                         .Italic = "f",
                                         .Groups2 = "oooxoooooooooooo",
                                         .Reserved = "kept"});
    writeAll(path, first + second + third);

    UsrRec displayed;
    ASSERT_FALSE(UsrRecDsp(path, 2, displayed));
    // The console's edit: new flags, a padded login and description, and membership in groups 2
    // and 20.
    const UsrProfile edited{QStringLiteral("a"),   QStringLiteral("f"),        QStringLiteral("n"),
                            QStringLiteral("s"),   QStringLiteral(" Robert "), QStringLiteral(" Bob R. "),
                            usrMembership({2, 20})};
    // The update is checked against `displayed`, and then record 2 alone is written.
    ASSERT_FALSE(UsrRecUpd(path, 2, edited, displayed));

    // The administrator's fields come from the edit: login and description trimmed, group 2 in
    // Groups1 and group 20 in Groups2. Sound, font and reserved bytes are as they were.
    const QByteArray updated = usrRecord({.Id = "002",
                                          .Mode = "a",
                                          .Notify = "f",
                                          .Groups1 = "oxoooooooooooooo",
                                          .SndList = "n",
                                          .FrmSiz = "s",
                                          .Login = "Robert",
                                          .Desc = "Bob R.",
                                          .SndType = "u",
                                          .WavFile = "Chime.wav",
                                          .FontSize = "14",
                                          .FontColor = "255",
                                          .Bold = "t",
                                          .Italic = "f",
                                          .Groups2 = "oooxoooooooooooo",
                                          .Reserved = "kept"});
    // Records 1 and 3, with their odd bytes and missing carriage return, come back byte for byte.
    EXPECT_EQ(readAll(path), first + updated + third);
}

TEST_F(UsrFileTest, UpdateAndDeleteGoOnOnlyWhileTheRecordHoldsTheDisplayedProfile)
{
    using Kind = UsrRecChange::Kind;
    // The record as the console displays it, before the file is changed underneath.
    const QByteArray bob = usrRecord({.Id = "002",
                                      .Mode = "c",
                                      .Notify = "p",
                                      .Groups1 = "xooooooooooooooo",
                                      .SndList = "y",
                                      .FrmSiz = "n",
                                      .Login = "bob",
                                      .Desc = "Bob",
                                      .SndType = "n",
                                      .WavFile = "None",
                                      .FontSize = "10"});
    // One row for each way record 2 may change between display and write. Each row gives the
    // expected change kind for an update and for a delete, and the login the change reports. In
    // these rows a delete goes on while the login still matches ignoring case, even when other
    // fields differ, whereas an update stops.
    struct Case
    {
        const char *name;
        QByteArray meanwhile; // record 2 when the console writes
        Kind update;
        Kind del;
        QString login;
    } cases[] = {
        {"unchanged", bob, Kind::None, Kind::None, QString()},
        {"freed", usrFree("002"), Kind::Freed, Kind::Freed, QString()},
        {"another_profile", usrAdded("002", "carol"), Kind::OtherProfile, Kind::OtherProfile,
         QStringLiteral("carol")},
        {"login_in_other_case", usrRecord({.Id = "002", .Login = "BOB"}), Kind::Edited, Kind::None,
         QStringLiteral("BOB")},
        {"description_changed",
         usrRecord({.Id = "002",
                    .Mode = "c",
                    .Notify = "p",
                    .Groups1 = "xooooooooooooooo",
                    .SndList = "y",
                    .FrmSiz = "n",
                    .Login = "bob",
                    .Desc = "Robert",
                    .SndType = "n",
                    .WavFile = "None",
                    .FontSize = "10"}),
         Kind::Edited, Kind::None, QStringLiteral("bob")},
        // The station saved the user's own sound and font: not what the console shows.
        {"own_preferences_saved",
         usrRecord({.Id = "002",
                    .Mode = "c",
                    .Notify = "p",
                    .Groups1 = "xooooooooooooooo",
                    .SndList = "y",
                    .FrmSiz = "n",
                    .Login = "bob",
                    .Desc = "Bob",
                    .SndType = "u",
                    .WavFile = "Chime.wav",
                    .FontSize = "14"}),
         Kind::None, Kind::None, QString()},
    };
    const QByteArray alice = usrAdded("001", "alice");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs once as an update and once as a delete, each from a fresh file.
        for (bool del : {false, true}) {
            writeAll(path, alice + bob);
            UsrRec displayed;
            ASSERT_FALSE(UsrRecDsp(path, 2, displayed));
            // Record 2 is replaced after it was displayed, as another console or station would
            // replace it.
            writeAll(path, alice + c.meanwhile);
            UsrRecChange change;
            const Fault fault = del ? UsrRecDel(path, 2, displayed, &change)
                                    : UsrRecUpd(path, 2, profile(QStringLiteral("bob")), displayed, &change);
            ASSERT_FALSE(fault) << fault.description.toStdString();
            const Kind expected = del ? c.del : c.update;
            EXPECT_EQ(change.kind, expected) << (del ? "delete" : "update");
            // A reported change means nothing was written. The login reported is the one now in
            // the record, empty for a freed record.
            if (expected != Kind::None) {
                EXPECT_EQ(change.login, c.login);
                EXPECT_EQ(readAll(path), alice + c.meanwhile) << "nothing written";
                continue;
            }
            // When the write went on, a delete leaves record 2 free, while an update writes the
            // console's fields but keeps the own preferences now stored.
            UsrRec now;
            ASSERT_FALSE(usrRecRead(path, 2, now));
            if (del) {
                EXPECT_TRUE(now.isFree());
            } else {
                EXPECT_EQ(modGeneral::TrimNulls(now.Desc), QStringLiteral("Desc of bob"));
                // fromBytes parses the replacement record, giving the preferences the update must
                // keep.
                const UsrRec before = UsrRec::fromBytes(c.meanwhile);
                EXPECT_EQ(now.SndType, before.SndType) << "the user's own preferences stay as they are now";
                EXPECT_EQ(now.WavFile, before.WavFile);
                EXPECT_EQ(now.FontSize, before.FontSize);
            }
        }
    }
}

TEST_F(UsrFileTest, OwnPreferencesKeepTheKeyAndTheAdministratorsFields)
{
    const QByteArray first = usrAdded("001", "alice");
    const QByteArray third = usrAdded("003", "carol");
    // Record 2 holds administrator fields and reserved bytes, with no notify flag, sound or font.
    writeAll(path, first +
                       usrRecord({.Id = "002",
                                  .Mode = "a",
                                  .Groups1 = "xooooooooooooooo",
                                  .SndList = "y",
                                  .FrmSiz = "s",
                                  .Login = "Bob",
                                  .Desc = "Bob B.",
                                  .Reserved = "legacy bytes"}) +
                       third);
    const UsrOwnPreferences own{QStringLiteral("c"),
                                QStringLiteral("f"),
                                usrMembership({1, 20}),
                                QStringLiteral("u"),
                                QStringLiteral("A very long sound name.wav"),
                                QStringLiteral("18"),
                                QStringLiteral("16711680"),
                                QStringLiteral("t"),
                                QStringLiteral("f")};
    // usrRecWriteOwn rewrites record 2 with the user's own choices.
    ASSERT_FALSE(usrRecWriteOwn(path, 2, own));
    // Mode, Notify, sound, font and Groups2 (group 20 from the membership) come from `own`, with
    // the sound name cut to 16 bytes. Id, login, description, SndList and FrmSiz stay as they
    // were, and records 1 and 3 are untouched.
    EXPECT_EQ(readAll(path), first +
                                 usrRecord({.Id = "002",
                                            .Mode = "c",
                                            .Notify = "f",
                                            .Groups1 = "xooooooooooooooo",
                                            .SndList = "y",
                                            .FrmSiz = "s",
                                            .Login = "Bob",
                                            .Desc = "Bob B.",
                                            .SndType = "u",
                                            .WavFile = "A very long soun",
                                            .FontSize = "18",
                                            .FontColor = "16711680",
                                            .Bold = "t",
                                            .Italic = "f",
                                            .Groups2 = "oooxoooooooooooo"}) +
                                 third);
}

// A login key and the record it should find, 0 when none matches.
struct FindCase
{
    const char *key;
    int recNo;
};

class UsrFind : public UsrFileTest, public ::testing::WithParamInterface<FindCase>
{
};

TEST_P(UsrFind, MatchesTrimmedCaseInsensitiveFirstLogin)
{
    // Records: 1 "Alice", 2 free, 3 "  Bob" with leading blanks, 4 "bob", and 5 a login whose
    // first letter is a non-ASCII character stored as one byte.
    writeAll(path, usrRecord({.Id = "001", .Login = "Alice"}) + usrFree("002") +
                       usrRecord({.Id = "003", .Login = "  Bob"}) + usrRecord({.Id = "004", .Login = "bob"}) +
                       usrRecord({.Id = "005", .Login = "\xC4rger"}));
    const FindCase &c = GetParam();
    const QString key = QString::fromUtf8(c.key);
    int recNo = -1;
    UsrRec rec;
    // usrRecFind sets 0 when nothing matches, and on a match also fills rec.
    ASSERT_FALSE(usrRecFind(path, key, recNo, &rec));
    EXPECT_EQ(recNo, c.recNo);
    if (c.recNo != 0) {
        // The record read back carries that record's three-digit Id.
        EXPECT_EQ(rec.Id, QString::fromLatin1(id(c.recNo)));
    }
    bool exists = false;
    // UsrRecChkExist agrees with the find: the login exists exactly when recNo is not 0.
    ASSERT_FALSE(UsrRecChkExist(path, key, exists));
    EXPECT_EQ(exists, c.recNo != 0);
}

// Keys are trimmed of blanks and compared ignoring case, so "ALICE " finds 1 and "BOB" finds
// record 3 before 4. The UTF-8 key matches record 5. A prefix, an unknown name or a blank key
// finds nothing.
INSTANTIATE_TEST_SUITE_P(Cases, UsrFind,
                         ::testing::Values(FindCase{"alice", 1}, FindCase{"ALICE ", 1}, FindCase{" bob ", 3},
                                           FindCase{"BOB", 3}, FindCase{"\xC3\xA4rger", 5},
                                           FindCase{"ali", 0}, FindCase{"carol", 0}, FindCase{"", 0},
                                           FindCase{"   ", 0},
                                           // Only blanks pad a field; a tab or line end is part of the name.
                                           FindCase{"\tbob", 0}, FindCase{"bob\r", 0}));

struct BlankCase
{
    const char *name;
    const char *login;
};

class UsrBlankLogin : public UsrFileTest, public ::testing::WithParamInterface<BlankCase>
{
};

TEST_P(UsrBlankLogin, IsNeverAddedMatchedOrWritten)
{
    const QByteArray before = usrAdded("001", "alice") + usrFree("002");
    writeAll(path, before);
    const QString blank = QString::fromLatin1(GetParam().login);

    int recNo = -1;
    // A blank login is not added: no fault is returned and recNo is 0.
    EXPECT_FALSE(UsrRecAdd(path, profile(blank), recNo));
    EXPECT_EQ(recNo, 0);
    // The update with a blank login also returns no fault and leaves the file as it was.
    EXPECT_FALSE(UsrRecUpd(path, 1, profile(blank), UsrRec{}));
    EXPECT_EQ(readAll(path), before);

    // The free record's blank login must not pass for a match.
    int found = -1;
    EXPECT_FALSE(usrRecFind(path, blank, found));
    EXPECT_EQ(found, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UsrBlankLogin,
                         ::testing::Values(BlankCase{"empty", ""}, BlankCase{"spaces", "    "}),
                         [](const auto &info) { return std::string(info.param.name); });

// What Groups2 holds in the file, and the 16 flags it must read as.
struct Groups2Case
{
    const char *name;
    QByteArray stored;
    QByteArray read;
};

class UsrGroups2 : public UsrFileTest, public ::testing::WithParamInterface<Groups2Case>
{
};

TEST_P(UsrGroups2, CountsOnlyWhenEveryFlagIsXOrO)
{
    const Groups2Case &c = GetParam();
    writeAll(path,
             usrRecord({.Id = "001", .Groups1 = "xoooooooooooooox", .Login = "alice", .Groups2 = c.stored}));
    UsrRec rec;
    ASSERT_FALSE(UsrRecDsp(path, 1, rec));
    // Groups1 is valid, so the membership reads as Groups1 followed by Groups2 as read.
    EXPECT_EQ(rec.groups(), QStringLiteral("xoooooooooooooox") + QString::fromLatin1(c.read));

    // Saving the displayed membership writes what was read.
    ASSERT_FALSE(UsrRecUpd(path, 1, profile(QStringLiteral("alice"), rec.groups()), rec));
    // Offsets 5 and 116 are Groups1 and Groups2 in the 147-byte layout.
    EXPECT_EQ(readAll(path).mid(5, 16), QByteArray("xoooooooooooooox"));
    EXPECT_EQ(readAll(path).mid(116, 16), c.read);
}

// Only a full field of lower-case x and o counts. A blank field, an upper-case X or a single other
// character makes all 16 flags read as o.
INSTANTIATE_TEST_SUITE_P(Cases, UsrGroups2,
                         ::testing::Values(Groups2Case{"valid", "oooxooooooooooox", "oooxooooooooooox"},
                                           Groups2Case{"blank", "", "oooooooooooooooo"},
                                           Groups2Case{"upper_case", "ooooXooooooooooo", "oooooooooooooooo"},
                                           Groups2Case{"one_stray", "xxxxxxxxxxxxxxx-", "oooooooooooooooo"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UsrMembership, MarksTheMemberGroupsOrGroupOneAlone)
{
    // With no group given, the membership is group 1 alone followed by 31 o.
    EXPECT_EQ(usrMembership({}), QStringLiteral("x") + QString(31, QLatin1Char('o')));
    // Groups 2 and 20 put an x at places 2 and 20 of the 32.
    EXPECT_EQ(usrMembership({2, 20}), QStringLiteral("ox") + QString(17, QLatin1Char('o')) +
                                          QStringLiteral("x") + QString(12, QLatin1Char('o')));
    // 0 and 33 are out of range and dropped. Group 32 alone does not bring group 1 in.
    EXPECT_EQ(usrMembership({0, 33, 32}), QString(31, QLatin1Char('o')) + QStringLiteral("x"));
}

TEST_F(UsrFileTest, SendListShowsOnlyLowerCaseYWithALogin)
{
    // The SndList values are y, Y, blank, y with a blank login, n, and the default y.
    writeAll(path, usrAdded("001", "alice", "xooooooooooooooo", "y") +
                       usrAdded("002", "bob", "xooooooooooooooo", "Y") +
                       usrAdded("003", "carol", "xooooooooooooooo", "") +
                       usrRecord({.Id = "004", .SndList = "y", .Login = "   "}) +
                       usrAdded("005", "dave", "xooooooooooooooo", "n") + usrAdded("006", "erin"));
    QList<UsrRecEntry> entries;
    ASSERT_FALSE(UsrRecLst(path, entries, UsrRecFilter::SendList));
    // Only a lower-case y with a login passes the SendList filter, so alice and erin remain. Each
    // entry holds the login, description, Id, record number, mode and 32-flag membership.
    EXPECT_EQ(entries, (QList<UsrRecEntry>{
                           {QStringLiteral("alice"), QStringLiteral("Desc of alice"), QStringLiteral("001"),
                            1, QStringLiteral("c"), QStringLiteral("xooooooooooooooooooooooooooooooo")},
                           {QStringLiteral("erin"), QStringLiteral("Desc of erin"), QStringLiteral("006"), 6,
                            QStringLiteral("c"), QStringLiteral("xooooooooooooooooooooooooooooooo")}}));
    // Without the filter every record with a login is listed. Record 4's blank login leaves it
    // out.
    EXPECT_EQ(logins(), (QStringList{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol"),
                                     QStringLiteral("dave"), QStringLiteral("erin")}));
}

// A damaged file that ends inside record 3: the records before it are kept, whatever survives of
// record 3 is read, and nothing is written over a surviving login or past the end with a gap.
struct PartialCase
{
    const char *name;
    int kept;           // bytes of record 3 in the file
    QStringList listed; // logins listed
    int added;          // record the next addition goes to
    QByteArray after;   // the bytes from record 3 on, after that addition
};

class UsrPartialRecord : public UsrFileTest, public ::testing::WithParamInterface<PartialCase>
{
};

TEST_P(UsrPartialRecord, KeepsWholeRecordsAndNeverLosesASurvivingLogin)
{
    const PartialCase &c = GetParam();
    const QByteArray whole = usrAdded("001", "alice") + usrAdded("002", "bob");
    // Record 3 is cut to c.kept bytes.
    writeAll(path, whole + usrAdded("003", "carol").left(c.kept));

    int count = 0;
    ASSERT_FALSE(usrRecCount(path, count));
    // The partial record counts as one record: 2 whole records plus 1.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(logins(), c.listed);
    EXPECT_EQ(add(QStringLiteral("dave")), c.added);
    EXPECT_EQ(readAll(path), whole + c.after);
}

QByteArray carol()
{
    return usrAdded("003", "carol");
}

// Record 3's login starts at offset 23 and is 24 bytes long. So 20 kept bytes leave none of it, 26
// leave "car", 100 leave the whole login and description, and 146 leave all but the carriage
// return. When any of the login survives, the record is filled out with a free record's blanks and
// dave goes to record 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsrPartialRecord,
    ::testing::Values(
        // Only Id and flags survive: a record without a login is free and is reused.
        PartialCase{"no_login_left", 20, {"alice", "bob"}, 3, usrAdded("003", "dave")},
        // Some of the login survives: the record is kept and completed before the addition.
        PartialCase{"part_of_login",
                    26,
                    {"alice", "bob", "car"},
                    4,
                    carol().left(26) + usrFree("003").mid(26) + usrAdded("004", "dave")},
        PartialCase{"login_and_more",
                    100,
                    {"alice", "bob", "carol"},
                    4,
                    carol().left(100) + usrFree("003").mid(100) + usrAdded("004", "dave")},
        PartialCase{
            "carriage_return_only", 146, {"alice", "bob", "carol"}, 4, carol() + usrAdded("004", "dave")}),
    [](const auto &info) { return std::string(info.param.name); });

// The Id has three digits: the file never gets a record it cannot number.
struct LimitCase
{
    const char *name;
    int records;
    int freeRecord; // 0: none
    int added;      // 0: refused
};

class UsrRecordLimit : public UsrFileTest, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(UsrRecordLimit, RefusesAnAdditionBeyondRecord999)
{
    const LimitCase &c = GetParam();
    QByteArray before;
    for (int n = 1; n <= c.records; ++n) {
        // Record n gets Id id(n).right(3), so record 1000's Id is "000".
        before += n == c.freeRecord ? usrFree(id(n).right(3))
                                    : usrAdded(id(n).right(3), "user" + QByteArray::number(n));
    }
    writeAll(path, before);

    int recNo = -1;
    const Fault fault = UsrRecAdd(path, profile(QStringLiteral("newcomer")), recNo);
    EXPECT_EQ(recNo, c.added);
    if (c.added == 0) {
        // The refusal reports BadRecordNumber, says the file is full and is reported under
        // UsrRecAdd. Nothing is written.
        EXPECT_EQ(fault.number, BadRecordNumber);
        EXPECT_TRUE(fault.description.contains(QStringLiteral("full"))) << fault.description.toStdString();
        EXPECT_TRUE(errorReportText(UsrRecAddWhere, fault.number, fault.description)
                        .startsWith(QStringLiteral(
                            "frmCorvidelSystem UsrRecAdd Error #  63\rThe user profile file is full")));
        EXPECT_EQ(readAll(path), before);
    } else {
        EXPECT_FALSE(fault) << fault.description.toStdString();
        // The new record sits at offset (added - 1) x 147. For example, record 500 starts at 499 x
        // 147 = 73353.
        EXPECT_EQ(readAll(path).mid((c.added - 1) * 147, 147), usrAdded(id(c.added), "newcomer"));
    }
}

// 998 records leave room for record 999, and 999 full records refuse an addition. A free record
// 500 is reused, but a free record 1000 lies past the limit and does not count.
INSTANTIATE_TEST_SUITE_P(Cases, UsrRecordLimit,
                         ::testing::Values(LimitCase{"room_for_the_last", 998, 0, 999},
                                           LimitCase{"full", 999, 0, 0},
                                           LimitCase{"free_record_reused_when_full", 999, 500, 500},
                                           LimitCase{"only_record_1000_free", 1000, 1000, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UsrFileTest, RecordNumbersOutsideOneTo999AreRefused)
{
    // Writes and deletes at 0, -1 and 1000 are refused, and the file is never created.
    for (int recNo : {0, -1, 1000}) {
        SCOPED_TRACE(recNo);
        EXPECT_EQ(usrRecWrite(path, recNo, UsrRec::freeRecord(1)).number, BadRecordNumber);
        EXPECT_EQ(UsrRecDel(path, recNo, UsrRec{}).number, BadRecordNumber);
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(UsrFileTest, FileErrorsAreReportedUnderTheProcedureName)
{
    // A folder named like the user file sits at `path`.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CorvidelUsr.dat")));
    QList<UsrRecEntry> entries;
    const Fault listFault = UsrRecLst(path, entries);
    ASSERT_TRUE(listFault);
    // The report names the form and the procedure, then gives the fault number followed by a
    // carriage return.
    EXPECT_TRUE(
        errorReportText(UsrRecLstWhere, listFault.number, listFault.description)
            .startsWith(QStringLiteral("frmCorvidelSystem UsrRecLst Error #  %1\r").arg(listFault.number)));
    int recNo = -1;
    // A path inside a folder that does not exist: the addition faults and sets recNo to 0.
    EXPECT_TRUE(UsrRecAdd(usrFilePath(dir.filePath(QStringLiteral("no-such-folder"))),
                          profile(QStringLiteral("alice")), recNo));
    EXPECT_EQ(recNo, 0);
}

} // namespace
