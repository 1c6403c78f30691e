/*
 * These tests check the settings accessors against a temporary data folder, with each shared value
 * in CorvidelSys.ini and the data path in a local Corvidel.ini. Each accessor takes a Station and
 * a mode string: "get" loads the file value into a Station field, and "set" writes the field back.
 * Some keys get a default that is written back to the file, values are cut to a maximum length,
 * and the password is kept as an argon2id hash. The tests read the files byte for byte with
 * readAll and compare them, so section order and CRLF line ends are part of what is checked.
 */
#include "TestSupport.h"
#include "platform/ScriptedMessageBox.h"
#include "settings/modCorvidel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::modCorvidel;
using corvidel::test::readAll;
using corvidel::test::writeAll;

namespace {

class SharedSettings : public ::testing::Test
{
protected:
    // Every shared accessor reads and writes CorvidelSys.ini in gsDataPath, so pointing it at the
    // empty temporary folder starts each test with no file.
    void SetUp() override { st.gsDataPath = dir.path(); }
    QString sysIni() const { return dir.filePath(QStringLiteral("CorvidelSys.ini")); }

    QTemporaryDir dir;
    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("ann"), QStringLiteral("pc1")}};
};

TEST_F(SharedSettings, NewDataFolderGetsEachDefaultWrittenBack)
{
    using Accessor = Fault (*)(Station &, const QString &);
    // Each row pairs an accessor with the Station field it fills, the INI text its default adds to
    // the file, and the default value itself.
    const struct
    {
        Accessor get;
        QString Station::*global;
        const char *line;
        const char *value;
    } cases[] = {
        {IniWinSockPort, &Station::gsPort, "[WinSock]\r\nPort=5891\r\n", "5891"},
        {IniProfileType, &Station::gsProfileType, "[Profile]\r\nType=login\r\n", "login"},
        {IniSignatureType, &Station::gsSignatureType, "[Signature]\r\nType=login\r\n", "login"},
        {IniShowRecent, &Station::gsShowRecent, "[Messages]\r\nShowRecent=false\r\n", "false"},
        {IniTimeFormat, &Station::gsTimeFormat, "[Time]\r\nFormat=12hr\r\n", "12hr"},
        {IniMsgRetention, &Station::gsRetentionDays, "[MsgRetention]\r\nDays=7\r\n", "7"},
    };
    // The file grows in call order, so after the second row it must hold exactly the WinSock block
    // followed by the Profile block.
    QByteArray expected;
    for (const auto &c : cases) {
        // The tests treat a false Fault as success.
        EXPECT_FALSE(c.get(st, QStringLiteral("get")));
        EXPECT_EQ(st.*c.global, QString::fromLatin1(c.value));
        expected += c.line;
        EXPECT_EQ(readAll(sysIni()), expected);
    }
}

TEST_F(SharedSettings, KeysWithoutDefaultStayEmptyAndUnwritten)
{
    // The stale value shows that a "get" with no default clears the field rather than keeping what
    // was there.
    st.gsSchedulerPc = QStringLiteral("stale");
    EXPECT_FALSE(IniSchedulerPc(st, QStringLiteral("get")));
    EXPECT_TRUE(st.gsSchedulerPc.isEmpty());
    EXPECT_FALSE(IniPassword(st, QStringLiteral("get")));
    EXPECT_TRUE(st.gsSysPassword.isEmpty());
    // Neither of these keys has a default, so nothing is written and the file is never created.
    EXPECT_TRUE(readAll(sysIni()).isEmpty());
}

TEST_F(SharedSettings, ValuesAreCutToTheLongestReadAndTheCountKept)
{
    // The port text is seven characters long and the PC name is far longer than the limit, so both
    // values must be cut.
    writeAll(sysIni(),
             "[WinSock]\r\nPort=1234567\r\n[Scheduler]\r\nPcName=Server-With-A-Very-Long-Name-Indeed\r\n");
    IniWinSockPort(st, QStringLiteral("get"));
    EXPECT_EQ(st.gsPort, QStringLiteral("123456"));
    // glRet holds the number of characters kept after the cut, 6 for the port, not the 7 that the
    // file held.
    EXPECT_EQ(st.glRet, 6);
    IniSchedulerPc(st, QStringLiteral("get"));
    // The kept prefix is 24 characters long.
    EXPECT_EQ(st.gsSchedulerPc, QStringLiteral("Server-With-A-Very-Long-"));
}

TEST_F(SharedSettings, SetWritesAndOtherModesDoNothing)
{
    st.gsTimeFormat = QStringLiteral("24hr");
    EXPECT_FALSE(IniTimeFormat(st, QStringLiteral("set")));
    EXPECT_EQ(readAll(sysIni()), QByteArray("[Time]\r\nFormat=24hr\r\n"));

    st.gsTimeFormat = QStringLiteral("12hr");
    // Mode matching is exact and case-sensitive, so each of these strings leaves both the field
    // and the file alone and still reports success.
    for (const char *mode : {"Get", "SET", "", "put"})
        EXPECT_FALSE(IniTimeFormat(st, QString::fromLatin1(mode)));
    EXPECT_EQ(st.gsTimeFormat, QStringLiteral("12hr"));
    EXPECT_EQ(readAll(sysIni()), QByteArray("[Time]\r\nFormat=24hr\r\n"));

    // An empty value is written as such; the next "get" restores the default.
    st.gsTimeFormat.clear();
    IniTimeFormat(st, QStringLiteral("set"));
    EXPECT_EQ(readAll(sysIni()), QByteArray("[Time]\r\nFormat=\r\n"));
    IniTimeFormat(st, QStringLiteral("get"));
    EXPECT_EQ(st.gsTimeFormat, QStringLiteral("12hr"));
}

TEST_F(SharedSettings, PasswordIsStoredAsAHashNeverInTheClear)
{
    st.gsSysPassword = QStringLiteral("S3cret pass");
    ASSERT_FALSE(IniPassword(st, QStringLiteral("set")));
    const QByteArray file = readAll(sysIni());
    EXPECT_FALSE(file.contains("S3cret"));
    // The stored value starts with the argon2id marker, and the in-memory field is replaced by the
    // same hash after the save.
    EXPECT_TRUE(file.startsWith("[Main]\r\nPassword=$argon2id$"));
    EXPECT_TRUE(IsPasswordHash(st.gsSysPassword));

    // A second Station with no Identity reads the same folder, which shows that verification needs
    // only the stored hash and not the session that wrote it.
    Station other(box);
    other.gsDataPath = dir.path();
    IniPassword(other, QStringLiteral("get"));
    EXPECT_TRUE(PasswordMatches(other, QStringLiteral("S3cret pass")));
    // Matching is exact, so a trailing space or a change in letter case fails.
    EXPECT_FALSE(PasswordMatches(other, QStringLiteral("S3cret pass ")));
    EXPECT_FALSE(PasswordMatches(other, QStringLiteral("s3cret pass")));

    // Saving again keeps the hash as it is.
    const QString hash = other.gsSysPassword;
    IniPassword(other, QStringLiteral("set"));
    EXPECT_EQ(other.gsSysPassword, hash);

    // A typed password that looks like a hash is still only a password: it is hashed, and a
    // file holding it verbatim would let anyone in who knows the real password's hash.
    SetTypedPassword(other, hash);
    ASSERT_FALSE(IniPassword(other, QStringLiteral("set")));
    EXPECT_NE(other.gsSysPassword, hash);
    Station third(box);
    third.gsDataPath = dir.path();
    IniPassword(third, QStringLiteral("get"));
    // Only the hash string itself, used as a password, now matches, and the original password no
    // longer does.
    EXPECT_TRUE(PasswordMatches(third, hash));
    EXPECT_FALSE(PasswordMatches(third, QStringLiteral("S3cret pass")));
}

TEST_F(SharedSettings, OldScrambledPasswordIsStillAcceptedAndCutTo12)
{
    // "abc" scrambled is E1 E2 E3; a 15-character password reads as its first 12.
    writeAll(sysIni(), "[Main]\r\nPassword=\xe1\xe2\xe3\r\n");
    IniPassword(st, QStringLiteral("get"));
    EXPECT_EQ(st.gsSysPassword, QStringLiteral("abc"));
    EXPECT_TRUE(PasswordMatches(st, QStringLiteral("abc")));

    QByteArray fifteen;
    for (char c : QByteArray("abcdefghijklmno"))
        fifteen.append(char(c | 0x80));
    writeAll(sysIni(), "[Main]\r\nPassword=" + fifteen + "\r\n");
    IniPassword(st, QStringLiteral("get"));
    EXPECT_EQ(st.gsSysPassword, QStringLiteral("abcdefghijkl"));

    // The next save replaces the old form by a hash.
    IniPassword(st, QStringLiteral("set"));
    // After the save the file holds a hash, and the 12 characters that were kept are still the
    // password.
    EXPECT_TRUE(readAll(sysIni()).contains("$argon2id$"));
    EXPECT_TRUE(PasswordMatches(st, QStringLiteral("abcdefghijkl")));
}

TEST(LocalSettings, DataPathIsReadOnlyAndRelativeToItsFile)
{
    QTemporaryDir dir;
    ScriptedMessageBox box;
    Station st(box);
    st.gsLocalIni = dir.filePath(QStringLiteral("Corvidel.ini"));
    writeAll(st.gsLocalIni, "[DataPath]\r\nPath=shared/data\r\n");
    // A relative Path is resolved against the folder that holds the local INI file, not against
    // the working directory.
    IniDataPath(st, QStringLiteral("get"));
    EXPECT_EQ(st.gsDataPath, dir.filePath(QStringLiteral("shared/data")));

    writeAll(st.gsLocalIni, "[DataPath]\r\nPath=/srv/corvidel\r\n");
    // "set" neither writes this key nor changes gsDataPath, so the field keeps its earlier value
    // until the next "get" reads the file as edited outside.
    IniDataPath(st, QStringLiteral("set"));
    EXPECT_EQ(st.gsDataPath, dir.filePath(QStringLiteral("shared/data")));
    IniDataPath(st, QStringLiteral("get"));
    EXPECT_EQ(st.gsDataPath, QStringLiteral("/srv/corvidel"));
    EXPECT_EQ(readAll(st.gsLocalIni), QByteArray("[DataPath]\r\nPath=/srv/corvidel\r\n"));

    writeAll(st.gsLocalIni, "[Other]\r\nx=1\r\n");
    IniDataPath(st, QStringLiteral("get"));
    // With no DataPath section the path becomes empty rather than keeping the previous value.
    EXPECT_TRUE(st.gsDataPath.isEmpty());
}

} // namespace
