/*
 * Checks how modCorvidel::GetUserSettings fills a Station from the user records file and
 * CorvidelSys.ini, and how gsUserData with "set" writes a user's preferences back. The
 * StationProfile fixture gives each test a temporary data folder, a station for Windows user ann
 * on computer pc07, and writeRecord to put records into that folder's user file by record number.
 * Each test loads the station, then compares its gs fields or rereads the file byte for byte.
 */
#include "settings/UserProfile.h"
#include "TestSupport.h"
#include "directory/UsrFile.h"
#include "platform/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::readAll;
using corvidel::test::writeAll;

namespace {

class StationProfile : public ::testing::Test
{
protected:
    // Runs before each test. The station reads both the user file and CorvidelSys.ini from
    // gsDataPath, so every test starts with an empty folder and no ini.
    void SetUp() override
    {
        st.gsDataPath = dir.path();
        st.gsWinUser = QStringLiteral("ann");
        st.gsComputerName = QStringLiteral("pc07");
        path = usrFilePath(dir.path());
    }
    // A record with every field given; blank fields stand for the reader's defaults.
    void writeRecord(int recNo, const QString &login, const QString &mode, const QString &notify,
                     const QString &groups1, const QString &groups2, const QString &prefs = QString())
    {
        // Starts from the free record of that number, so fields not set here keep the free
        // record's values. SndList and FrmSiz are always y and s, which the set test later checks
        // survive a save.
        UsrRec r = UsrRec::freeRecord(recNo);
        r.Login = login;
        r.Mode = mode;
        r.Notify = notify;
        r.Groups1 = groups1;
        r.Groups2 = groups2;
        r.SndList = QStringLiteral("y");
        r.FrmSiz = QStringLiteral("s");
        // prefs must hold six comma-separated items in this order: sound type, wave file, font
        // size, font colour, bold, italic. An example is u,chime.wav,14,255,t,f.
        if (!prefs.isEmpty()) {
            const QStringList p = prefs.split(QLatin1Char(','));
            r.SndType = p[0];
            r.WavFile = p[1];
            r.FontSize = p[2];
            r.FontColor = p[3];
            r.Bold = p[4];
            r.Italic = p[5];
        }
        // A false result is a write that went through. An ASSERT in a helper only returns from the
        // helper, so a failed write still lets the calling test go on.
        ASSERT_FALSE(usrRecWrite(path, recNo, r));
    }

    // Members are built in declaration order, so box exists before st, which is constructed with a
    // reference to it.
    QTemporaryDir dir;
    QString path;
    ScriptedMessageBox box;
    Station st{box};
};

// Without a record the station gets client mode, group 1 only (one x and then 31 o, for 32 groups)
// and the default sound and font values. gsFrmSiz keeps what was set before the load.
TEST_F(StationProfile, NoRecordMakesAClientInGroupOneOnly)
{
    st.gsFrmSiz = QStringLiteral("s");
    ASSERT_FALSE(modCorvidel::GetUserSettings(st));
    EXPECT_EQ(st.gsUserName, QStringLiteral("ann"));
    EXPECT_EQ(st.gsUsrMode, QStringLiteral("c"));
    EXPECT_EQ(st.gsNotifyMode, QStringLiteral("p"));
    EXPECT_EQ(st.gsUsrGroups, QStringLiteral("x") + QString(31, QLatin1Char('o')));
    EXPECT_EQ(st.gsUsrSndType, QStringLiteral("n"));
    EXPECT_EQ(st.gsFrmSiz, QStringLiteral("s")); // unchanged
    EXPECT_EQ(st.gsUsrWavFile, QStringLiteral("Corvidel.wav"));
    EXPECT_EQ(st.gsUsrFontSize, QStringLiteral("10"));
    EXPECT_EQ(st.gsUsrFontColor, QStringLiteral("0"));
    EXPECT_EQ(st.gsUsrBold, QStringLiteral("f"));
    EXPECT_EQ(st.gsUsrItalic, QStringLiteral("f"));
    EXPECT_EQ(st.gsMsgFrom, QStringLiteral("ann"));
    EXPECT_EQ(modCorvidel::userLabelCaption(st), QStringLiteral(" User Name: ann "));
    // The first profile load writes the four defaults it reads.
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("CorvidelSys.ini"))),
              QByteArray(
                  "[Profile]\r\nType=login\r\n[Signature]\r\nType=login\r\n[Messages]\r\nShowRecent=false\r\n"
                  "[Time]\r\nFormat=12hr\r\n"));
}

TEST_F(StationProfile, BlankFieldsTakeTheirDefaults)
{
    // The stored login "  ANN " still matches the Windows user ann. Surrounding spaces and letter
    // case are ignored, and every other field is blank.
    writeRecord(1, QStringLiteral("  ANN "), QString(), QString(), QString(), QString());
    ASSERT_FALSE(modCorvidel::GetUserSettings(st));
    EXPECT_EQ(st.gsUsrMode, QStringLiteral("a"));
    EXPECT_EQ(st.gsNotifyMode, QStringLiteral("f"));
    // Blank Groups1 and Groups2 give 32 o, which is no group at all, unlike the group 1 given when
    // there is no record.
    EXPECT_EQ(st.gsUsrGroups, QString(32, QLatin1Char('o')));
    EXPECT_EQ(st.gsUsrSndType, QStringLiteral("g"));
    EXPECT_EQ(st.gsFrmSiz, QStringLiteral("s"));
    EXPECT_EQ(st.gsUsrWavFile, QStringLiteral("Corvidel.wav"));
    EXPECT_EQ(st.gsUsrFontSize, QStringLiteral("10"));
    EXPECT_EQ(st.gsUsrBold, QStringLiteral("n"));
    EXPECT_EQ(st.gsUsrItalic, QStringLiteral("n"));
}

// Records 2 and 3 both match ann. Record 2, the first of them, is used, as its mode c and its
// preferences show.
TEST_F(StationProfile, GroupFlagsAndTheFirstOfTwoRecords)
{
    const QString g2 = QStringLiteral("oooxoooooooooooo"); // group 20
    writeRecord(1, QStringLiteral("bob"), QStringLiteral("a"), QStringLiteral("p"),
                QString(16, QLatin1Char('o')), g2);
    writeRecord(2, QStringLiteral("Ann"), QStringLiteral("c"), QStringLiteral("p"),
                QStringLiteral("xoxooooooooooooo"), g2, QStringLiteral("u,chime.wav,14,255,t,f"));
    writeRecord(3, QStringLiteral("ann"), QStringLiteral("a"), QStringLiteral("f"),
                QString(16, QLatin1Char('x')), g2);
    ASSERT_FALSE(modCorvidel::GetUserSettings(st));
    EXPECT_EQ(st.gsUsrMode, QStringLiteral("c"));
    EXPECT_EQ(st.gsUsrGroups, QStringLiteral("xoxooooooooooooo") + g2);
    // Groups1 fills places 0 to 15 and Groups2 places 16 to 31. The x at place 3 of g2 is
    // therefore place 19, which is group 20.
    EXPECT_EQ(st.gsUsrGroups.at(19), QLatin1Char('x'));
    EXPECT_EQ(st.gsUsrWavFile, QStringLiteral("chime.wav"));
    EXPECT_EQ(st.gsUsrFontSize, QStringLiteral("14"));
    EXPECT_EQ(st.gsUsrFontColor, QStringLiteral("255"));
    EXPECT_EQ(st.gsUsrBold, QStringLiteral("t"));

    // A Groups2 with anything but x and o counts as no group of 17 to 32.
    writeRecord(2, QStringLiteral("Ann"), QStringLiteral("c"), QStringLiteral("p"),
                QStringLiteral("xoxooooooooooooo"), QStringLiteral("xxxx?ooooooooooo"));
    ASSERT_FALSE(modCorvidel::GetUserSettings(st));
    EXPECT_EQ(st.gsUsrGroups, QStringLiteral("xoxooooooooooooo") + QString(16, QLatin1Char('o')));
}

// With Profile Type=computer the record is looked up by computer name, so pc07 matches PC07.
// Signature Type=login still signs with the Windows user.
TEST_F(StationProfile, ComputerProfilesAndSignatures)
{
    writeAll(dir.filePath(QStringLiteral("CorvidelSys.ini")),
             "[Profile]\r\nType=computer\r\n[Signature]\r\nType=login\r\n");
    writeRecord(1, QStringLiteral("PC07"), QStringLiteral("a"), QStringLiteral("p"),
                QString(16, QLatin1Char('x')), QString(16, QLatin1Char('o')));
    ASSERT_FALSE(modCorvidel::GetUserSettings(st));
    EXPECT_EQ(st.gsUserName, QStringLiteral("pc07"));
    EXPECT_EQ(st.gsSignature, QStringLiteral("ann"));
    EXPECT_EQ(st.gsUsrMode, QStringLiteral("a"));
}

TEST_F(StationProfile, SetWritesOnlyTheUsersOwnPreferences)
{
    writeRecord(1, QStringLiteral("someone"), QStringLiteral("a"), QStringLiteral("p"),
                QString(16, QLatin1Char('o')), QString(16, QLatin1Char('o')));
    writeRecord(2, QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("p"),
                QStringLiteral("xoxooooooooooooo"), QStringLiteral("oooxoooooooooooo"),
                QStringLiteral("g,Corvidel.wav,10,0,f,f"));
    ASSERT_FALSE(modCorvidel::GetUserSettings(st));
    const QByteArray before = readAll(path);
    const QString groups = st.gsUsrGroups;

    st.gsUsrWavFile = QStringLiteral("None");
    st.gsUsrFontSize = QStringLiteral("18");
    st.gsUsrBold = QStringLiteral("t");
    st.gsFrmSiz = QStringLiteral("n"); // not the user's to change
    // ann's record 2 gets back only the preferences the user may change. gsFrmSiz, changed here to
    // n, is not one of them.
    ASSERT_FALSE(modCorvidel::gsUserData(st, QStringLiteral("set")));
    const QByteArray after = readAll(path);
    ASSERT_EQ(after.size(), before.size());
    // The first UsrRec::Size bytes are record 1, so an identical prefix shows the save touched
    // only record 2.
    EXPECT_EQ(after.left(UsrRec::Size), before.left(UsrRec::Size)); // the other record
    UsrRec r;
    ASSERT_FALSE(usrRecRead(path, 2, r));
    EXPECT_EQ(r.WavFile.trimmed(), QStringLiteral("None"));
    EXPECT_EQ(r.FontSize, QStringLiteral("18"));
    EXPECT_EQ(r.Bold, QStringLiteral("t"));
    EXPECT_EQ(r.FrmSiz, QStringLiteral("s"));
    EXPECT_EQ(r.SndList, QStringLiteral("y"));
    // The user's own save keeps the memberships the administrator gave.
    EXPECT_EQ(r.Groups1, QStringLiteral("xoxooooooooooooo"));
    EXPECT_EQ(r.Groups2, QStringLiteral("oooxoooooooooooo"));
    EXPECT_EQ(st.gsUsrGroups, groups);

    // A station without a record writes nothing.
    st.gsUserName = QStringLiteral("nobody");
    ASSERT_FALSE(modCorvidel::gsUserData(st, QStringLiteral("set")));
    EXPECT_EQ(readAll(path), after);
}

TEST_F(StationProfile, AnUnreadableProfileFileIsAFaultThatLeavesTheStationAsItWas)
{
    writeRecord(1, QStringLiteral("ann"), QStringLiteral("a"), QStringLiteral("f"),
                QStringLiteral("xoxooooooooooooo"), QString(16, QLatin1Char('o')));
    ASSERT_FALSE(modCorvidel::GetUserSettings(st));
    const QString name = st.gsUserName, groups = st.gsUsrGroups, mode = st.gsUsrMode;

    // Reloaded after the administrator switched the identity to computer names, with the
    // profile file now unreadable.
    writeAll(dir.filePath(QStringLiteral("CorvidelSys.ini")), "[Profile]\r\nType=computer\r\n");
    QFile::remove(path);
    // A directory at the file's path makes the profile file exist but be unreadable. The failed
    // load must keep the earlier name, groups and mode.
    QDir().mkpath(path); // a folder where the file should be
    EXPECT_TRUE(modCorvidel::GetUserSettings(st).isError());
    EXPECT_EQ(st.gsUserName, name);
    EXPECT_EQ(st.gsUsrGroups, groups);
    EXPECT_EQ(st.gsUsrMode, mode);
    EXPECT_TRUE(modCorvidel::gsUserData(st, QStringLiteral("get")).isError());
    EXPECT_EQ(st.gsUsrGroups, groups);
}

} // namespace
