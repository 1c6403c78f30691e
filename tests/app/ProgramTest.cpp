#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using corvidel::test::readAll;
using corvidel::test::writeAll;

namespace {

const QString kStation = QStringLiteral(CORVIDEL_BIN_DIR "/corvidel");

// Starts the station offscreen with its own runtime folder, without waiting for it.
void startStation(QProcess &p, const QStringList &args, const QString &runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    p.setProcessEnvironment(env);
    p.start(kStation, args);
}

struct StationRun
{
    int exitCode = -1;
    bool stillRunning = false;
    QString stderrText;
};

// Starts the station offscreen with its own runtime folder; a station that is still running
// after `settleMs` has started and is ended.
StationRun runStation(const QStringList &args, const QString &runtimeDir, int settleMs)
{
    QProcess p;
    startStation(p, args, runtimeDir);
    StationRun r;
    if (!p.waitForStarted(10000))
        return r;
    if (p.waitForFinished(settleMs)) {
        r.exitCode = p.exitCode();
    } else {
        r.stillRunning = true;
        p.terminate();
        p.waitForFinished(10000);
    }
    r.stderrText = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

class Program : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime = dir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        ini = dir.filePath(QStringLiteral("Corvidel.ini"));
        writeAll(ini, "[DataPath]\r\nPath=" + data.toLocal8Bit() + "\r\n");
    }
    QTemporaryDir dir;
    QString runtime, data, ini;
};

TEST_F(Program, StartsOnAnEmptyDataFolder)
{
    QProcess p;
    startStation(p, {QStringLiteral("--config"), ini}, runtime);
    ASSERT_TRUE(p.waitForStarted(10000));
    const QString sysIni = data + QStringLiteral("/CorvidelSys.ini");
    // The start-up writes the default port, then the profile read writes its own defaults; the
    // file is complete once the last of them, the time format, is there. Checked whole, so the
    // port line must come first and be exactly the default.
    const QByteArray settled = "[WinSock]\r\nPort=5891\r\n"
                               "[Profile]\r\nType=login\r\n"
                               "[Signature]\r\nType=login\r\n"
                               "[Messages]\r\nShowRecent=false\r\n"
                               "[Time]\r\nFormat=12hr\r\n";
    EXPECT_TRUE(corvidel::test::waitFor([&] { return readAll(sysIni).endsWith("[Time]\r\nFormat=12hr\r\n"); },
                                        30000));
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/Messages")).isDir());
    EXPECT_EQ(readAll(sysIni), settled);
    EXPECT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
    p.terminate();
    p.waitForFinished(10000);
}

// `corvidel -platform xcb` as the desktop entries start it: the toolkit's options wherever they
// stand do not end the station.
TEST_F(Program, StartsWithTheToolkitsOwnOptions)
{
    const StationRun r = runStation({QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                     QStringLiteral("--config"), ini, QStringLiteral("-session"),
                                     QStringLiteral("10abc")},
                                    runtime, 3000);
    EXPECT_TRUE(r.stillRunning) << r.exitCode << r.stderrText.toStdString();
}

TEST_F(Program, EndsWithItsMessageAndStatus)
{
    // No Corvidel.ini anywhere: XDG folders of this test are empty and the program folder has none.
    StationRun r = runStation({}, runtime, 20000);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.stderrText.contains(
        QStringLiteral("The local Corvidel.ini file is missing.  The program will exit.")))
        << r.stderrText.toStdString();

    writeAll(data + QStringLiteral("/CorvidelSys.ini"), "[WinSock]\r\nPort=5a91\r\n");
    r = runStation({QStringLiteral("--config"), ini}, runtime, 20000);
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_TRUE(r.stderrText.contains(QStringLiteral("The Winsock port is not defined")));

    writeAll(ini, "[DataPath]\r\nPath=/nonexistent/corvidel\r\n");
    r = runStation({QStringLiteral("--config"), ini}, runtime, 20000);
    EXPECT_EQ(r.exitCode, 3);
}

TEST_F(Program, ASecondCopyForTheSameUserIsRefused)
{
    QProcess first;
    startStation(first, {QStringLiteral("--config"), ini}, runtime);
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(corvidel::test::waitFor(
        [&] { return QFileInfo::exists(runtime + QStringLiteral("/corvidel.lock")); }, 20000));

    const StationRun second = runStation({QStringLiteral("--config"), ini}, runtime, 20000);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.stderrText.contains(QStringLiteral("Corvidel is already loaded...")));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    first.waitForFinished(10000);
}

// On a desktop's session bus: a copy started again (from the menu, say) hands over to the
// running station and ends; one of another runtime folder runs on without the name.
TEST_F(Program, OnTheSessionBusTheRunningStationHoldsTheName)
{
    const QString bus = dir.filePath(QStringLiteral("bus"));
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                  QStringLiteral("--address=unix:path=") + bus});
    ASSERT_TRUE(daemon.waitForStarted(10000));
    ASSERT_TRUE(corvidel::test::waitFor([&] { return QFileInfo::exists(bus); }, 10000));
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(bus));
    const auto nameHasOwner = [] {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:org.corvidel.Corvidel")});
        ask.waitForFinished(10000);
        return ask.readAllStandardOutput().contains("boolean true");
    };

    QProcess first;
    startStation(first, {QStringLiteral("--config"), ini}, runtime);
    ASSERT_TRUE(first.waitForStarted(10000));
    EXPECT_TRUE(corvidel::test::waitFor(nameHasOwner, 20000));

    const StationRun again = runStation({QStringLiteral("--config"), ini}, runtime, 20000);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.stderrText.contains(QStringLiteral("its window was brought up")))
        << again.stderrText.toStdString();

    const QString otherRuntime = dir.filePath(QStringLiteral("run2"));
    QDir().mkpath(otherRuntime);
    const StationRun other = runStation({QStringLiteral("--config"), ini}, otherRuntime, 3000);
    EXPECT_TRUE(other.stillRunning);
    EXPECT_TRUE(other.stderrText.contains(QStringLiteral("Could not take the name org.corvidel.Corvidel")))
        << other.stderrText.toStdString();

    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    first.waitForFinished(10000);
    daemon.terminate();
    daemon.waitForFinished(10000);
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
}

TEST_F(Program, MakesAndPrintsTheSigningKeyWithoutADisplay)
{
    const QString config = dir.filePath(QStringLiteral("config"));
    const QString keyFile = config + QStringLiteral("/corvidel/signing.key");
    const auto run = [&](const QStringList &args, QByteArray &out) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(kStation, args);
        if (!p.waitForFinished(20000))
            return -1;
        out = p.readAllStandardOutput();
        return p.exitCode();
    };
    QByteArray made, again, refused, shown;
    ASSERT_EQ(run({QStringLiteral("--new-signing-key")}, made), 0);
    EXPECT_TRUE(made.startsWith("ed25519 ")) << made.toStdString();
    EXPECT_EQ(QFileInfo(keyFile).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_EQ(run({QStringLiteral("--public-key")}, shown), 0);
    EXPECT_EQ(shown, made);
    // An existing key is replaced only when asked.
    EXPECT_EQ(run({QStringLiteral("--new-signing-key")}, refused), 1);
    EXPECT_EQ(run({QStringLiteral("--public-key")}, shown), 0);
    EXPECT_EQ(shown, made);
    ASSERT_EQ(run({QStringLiteral("--new-signing-key"), QStringLiteral("--force")}, again), 0);
    EXPECT_NE(again, made);
}

// Help, version and a mistaken option are answered over ssh too, where no display is.
TEST(Station, AnswersHelpAndVersionWithoutADisplay)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        QByteArray inOutput;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "--no-dialogs"},
        {{QStringLiteral("-h")}, 0, "--config"},
        {{QStringLiteral("--version")}, 0, "corvidel "},
        {{QStringLiteral("--no-such-option")}, 1, "no-such-option"},
        // The toolkit's own options, as desktop entries and session managers pass them.
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--version")}, 0, "corvidel "},
        {{QStringLiteral("--help"), QStringLiteral("--style"), QStringLiteral("fusion")}, 0, "--config"},
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-x")}, 1, "Unknown option 'x'"},
    };
    for (const Case &c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(kStation, c.args);
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.args.join(u' ').toStdString();
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.args.join(u' ').toStdString();
        const QByteArray all = p.readAllStandardOutput() + p.readAllStandardError();
        EXPECT_TRUE(all.contains(c.inOutput)) << all.toStdString();
    }
}

TEST(Scheduler, AnswersHelp)
{
    QProcess p;
    p.start(QStringLiteral(CORVIDEL_BIN_DIR "/corvidel-scheduler"), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().contains("--config"));
}

} // namespace
