/*
 * These tests cover station start-up: they find the local Corvidel.ini, resolve the data folder,
 * create its Messages subfolder and load the shared settings, which stops with a StartUpStop code
 * when something fatal goes wrong. The fixture writes a local INI that points at an empty data
 * folder, so each test changes only the files it cares about and calls run. Separate tests check
 * the helpers that start-up relies on: the list of places searched for the local INI, the
 * broadcast address parser and the port number parser.
 */
#include "settings/StartUp.h"
#include "TestSupport.h"
#include "platform/ScriptedMessageBox.h"
#include "settings/modCorvidel.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::readAll;
using corvidel::test::writeAll;

namespace {

class StartUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        ini = dir.filePath(QStringLiteral("Corvidel.ini"));
        writeAll(ini, "[DataPath]\r\nPath=" + data.toLocal8Bit() + "\r\n");
    }
    // The first path is the local INI to use. When it is empty, start-up searches the candidate
    // locations built from the second path, the program folder.
    StartUpOutcome run() { return loadStationSettings(st, {ini, dir.path()}); }

    QTemporaryDir dir;
    QString data;
    QString ini;
    ScriptedMessageBox box;
    // The mixed-case user and the PC name with a domain check how start-up normalises them: "Ann"
    // becomes "ann" and "PC07.lan" becomes "pc07".
    Station st{box, Identity{QStringLiteral("Ann"), QStringLiteral("PC07.lan")}};
};

TEST_F(StartUp, EmptyDataFolderGetsMessagesAndThePort)
{
    const StartUpOutcome out = run();
    EXPECT_EQ(out.stop, StartUpStop::None);
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/Messages")).isDir());
    EXPECT_EQ(st.gsMsgPath, data + QStringLiteral("/Messages"));
    // On an empty data folder only the port default is written to the shared file; the scheduler
    // PC has no default and stays empty.
    EXPECT_EQ(readAll(data + QStringLiteral("/CorvidelSys.ini")), QByteArray("[WinSock]\r\nPort=5891\r\n"));
    EXPECT_EQ(st.gsPort, QStringLiteral("5891"));
    EXPECT_EQ(st.gsWinUser, QStringLiteral("ann"));
    EXPECT_EQ(st.gsComputerName, QStringLiteral("pc07"));
    EXPECT_TRUE(st.gsSchedulerPc.isEmpty());
}

TEST_F(StartUp, FatalConditions)
{
    const struct
    {
        const char *name;
        QByteArray localIni; // empty: no file at all
        QByteArray sysIni;
        StartUpStop stop;
    } cases[] = {
        {"no local ini", QByteArray(), QByteArray(), StartUpStop::MissingLocalIni},
        {"no DataPath section", "[Other]\r\nx=1\r\n", QByteArray(), StartUpStop::DataPathUndefined},
        {"blank path", "[DataPath]\r\nPath=   \r\n", QByteArray(), StartUpStop::DataPathUndefined},
        {"folder missing", "[DataPath]\r\nPath=/nonexistent/corvidel\r\n", QByteArray(),
         StartUpStop::DataFolderMissing},
        {"port with a letter", "", "[WinSock]\r\nPort=58a1\r\n", StartUpStop::PortInvalid},
        {"port out of range", "", "[WinSock]\r\nPort=70000\r\n", StartUpStop::PortInvalid},
        {"port seven digits", "", "[WinSock]\r\nPort=5891000\r\n", StartUpStop::PortInvalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed on every pass, so no case inherits a file from the row before it.
        QFile::remove(ini);
        QFile::remove(data + QStringLiteral("/CorvidelSys.ini"));
        // A default-constructed QByteArray is null, so no local INI is written. A "" literal is
        // empty but not null, so it writes the fixture's valid local INI, and those rows fail only
        // at the port check on their shared INI.
        if (c.localIni.isNull())
            ; // no file
        else if (!c.localIni.isEmpty())
            writeAll(ini, c.localIni);
        else
            writeAll(ini, "[DataPath]\r\nPath=" + data.toLocal8Bit() + "\r\n");
        if (!c.sysIni.isEmpty())
            writeAll(data + QStringLiteral("/CorvidelSys.ini"), c.sysIni);
        EXPECT_EQ(run().stop, c.stop);
    }
    EXPECT_EQ(startUpMessage(StartUpStop::MissingLocalIni),
              QStringLiteral("The local Corvidel.ini file is missing.  The program will exit."));
    EXPECT_EQ(
        startUpMessage(StartUpStop::DataPathUndefined),
        QStringLiteral("The local Corvidel.ini file DataPath entry is not defined, or contains an invalid "
                       "entry.  The program will exit."));
    EXPECT_EQ(
        startUpMessage(StartUpStop::PortInvalid),
        QStringLiteral("The Winsock port is not defined, or contains an invalid entry.  Check the Public "
                       "CorvidelSys.ini file.  The program will exit."));
    // A missing data folder has no message text, so it is reported by other means than
    // startUpMessage.
    EXPECT_TRUE(startUpMessage(StartUpStop::DataFolderMissing).isEmpty());
}

// When the Messages folder cannot be created, start-up stops with the port-invalid code and the
// message that goes with it.
TEST_F(StartUp, MessagesFolderThatCannotBeMadeIsThePortMessage)
{
    // A plain file where the folder should be.
    writeAll(data + QStringLiteral("/Messages"), "not a folder");
    const StartUpOutcome out = run();
    EXPECT_EQ(out.stop, StartUpStop::PortInvalid);
}

TEST_F(StartUp, LocalIniIsLookedUpInXdgFoldersThenTheProgramFolder)
{
    const QString appDir = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(appDir);
    writeAll(appDir + QStringLiteral("/Corvidel.wav"), "RIFF");
    const QStringList candidates = localIniCandidates(appDir + QLatin1Char('/'));
    // The XDG config-home location comes first and the program folder comes last, with at least
    // one location in between.
    ASSERT_GE(candidates.size(), 3);
    EXPECT_EQ(candidates.first(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/corvidel/Corvidel.ini"));
    EXPECT_EQ(candidates.last(), appDir + QStringLiteral("/Corvidel.ini"));

    // Nothing anywhere: missing, with every place named.
    StartUpOutcome out = loadStationSettings(st, {QString(), appDir});
    EXPECT_EQ(out.stop, StartUpStop::MissingLocalIni);
    // When nothing is found, the outcome lists every place searched, in the same order as
    // localIniCandidates.
    EXPECT_EQ(out.searched, candidates);

    // The program folder's file is found last in line.
    QFile::copy(ini, appDir + QStringLiteral("/Corvidel.ini"));
    out = loadStationSettings(st, {QString(), appDir});
    EXPECT_EQ(out.stop, StartUpStop::None);
    // Once a file exists only in the program folder, the search reaches it and gsLocalIni records
    // which file was used.
    EXPECT_EQ(st.gsLocalIni, appDir + QStringLiteral("/Corvidel.ini"));
}

TEST_F(StartUp, BroadcastListIsReadWithTheLimitedBroadcastAsDefault)
{
    ASSERT_EQ(run().stop, StartUpStop::None);
    EXPECT_EQ(st.broadcastAddresses, QList<quint32>{0xffffffffu});
    // Only read: the key is not written back like the port.
    EXPECT_FALSE(readAll(data + QStringLiteral("/CorvidelSys.ini")).contains("Broadcast"));

    writeAll(data + QStringLiteral("/CorvidelSys.ini"),
             "[WinSock]\r\nPort=5891\r\nBroadcast=10.1.255.255, 10.2.0.255,bogus\r\n");
    ASSERT_EQ(run().stop, StartUpStop::None);
    // The unparsable item is dropped and the other two are kept in the order written.
    EXPECT_EQ(st.broadcastAddresses, (QList<quint32>{0x0a01ffffu, 0x0a0200ffu}));

    // Nothing usable left: the default, never a station that sends nowhere.
    writeAll(data + QStringLiteral("/CorvidelSys.ini"), "[WinSock]\r\nPort=5891\r\nBroadcast=x, 0.0.0.0\r\n");
    ASSERT_EQ(run().stop, StartUpStop::None);
    EXPECT_EQ(st.broadcastAddresses, QList<quint32>{0xffffffffu});
}

TEST(BroadcastList, OnlyDottedIpv4AddressesThatCanBeHeard)
{
    const struct
    {
        const char *value;
        QList<quint32> addresses;
        QStringList refused;
    } cases[] = {
        {"", {}, {}},
        {"255.255.255.255", {0xffffffffu}, {}},
        {" 192.168.1.255 ,192.168.2.255,", {0xc0a801ffu, 0xc0a802ffu}, {}},
        // Twice is once: a station must not send each datagram twice to one subnet.
        {"10.0.0.255,10.0.0.255", {0x0a0000ffu}, {}},
        // Short, octal-looking and hex forms mean other hosts than they seem to: refused.
        {"10.1, 010.0.0.255, 0x0a.0.0.255, 10.0.0.256, 10.0.0.255/24",
         {},
         {"10.1", "010.0.0.255", "0x0a.0.0.255", "10.0.0.256", "10.0.0.255/24"}},
        // Nobody hears the unspecified address; multicast is not for this.
        {"0.0.0.0,239.1.2.3,::1,host.example", {}, {"0.0.0.0", "239.1.2.3", "::1", "host.example"}},
        {"1.2.3.\u0665", {}, {"1.2.3.\u0665"}},
    };
    for (const auto &c : cases) {
        QStringList refused;
        // The refused list collects each rejected item as written, after trimming and in input
        // order. Empty items, such as the one left by a trailing comma, are skipped without being
        // refused.
        EXPECT_EQ(modCorvidel::parseBroadcastList(QString::fromUtf8(c.value), &refused), c.addresses)
            << c.value;
        EXPECT_EQ(refused, c.refused) << c.value;
    }
}

TEST(PortNumber, OnlyWholeNumbersThatArePorts)
{
    EXPECT_EQ(portNumber(QStringLiteral("5891")), 5891);
    // Surrounding spaces are trimmed before parsing.
    EXPECT_EQ(portNumber(QStringLiteral(" 5891 ")), 5891);
    EXPECT_EQ(portNumber(QStringLiteral("65535")), 65535);
    // Digits of other scripts (Arabic-Indic, full-width) are digits to Unicode, not to a port.
    for (const char *bad : {"", "58a1", "0", "65536", "-1", "5.8", "&H10", "port", "\u0665",
                            "\u0665\u0668\u0669\u0661", "\uFF15\uFF18\uFF19\uFF11", "58\u00B2"})
        EXPECT_EQ(portNumber(QString::fromUtf8(bad)), 0) << bad;
}

} // namespace
