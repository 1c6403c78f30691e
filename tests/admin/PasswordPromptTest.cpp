// The password prompt in front of the console fails closed: whatever keeps it from knowing the
// stored password keeps the console shut.

#include "ConsoleFixture.h"

#include "TestSupport.h"
#include "dialogs/frmCorvidelPassword.h"
#include "platform/ProfileFile.h"
#include "settings/modCorvidel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

const char kUnreadableData[] = "CORVIDEL_UNREADABLE_SETTINGS_DATA";

class PasswordPrompt : public ::testing::Test, public ConsoleFixture
{
public:
    QString sysIni() const { return folder.data() + QStringLiteral("/CorvidelSys.ini"); }
};

} // namespace

// The station of the test below, run as a user who may not read CorvidelSys.ini; skipped
// when not started by it.
TEST(PasswordPromptUnprivileged, TheConsoleStaysShutAndTheReadErrorIsReported)
{
    const QString dataPath = qEnvironmentVariable(kUnreadableData);
    if (dataPath.isEmpty())
        GTEST_SKIP()
            << "only run as the unprivileged station of PasswordPrompt.ASettingsFileThatCannotBeRead...";
    StationFolder own;
    ASSERT_TRUE(own.m_dir.isValid());
    writeAll(own.ini(), "[DataPath]\r\nPath=" + QFile::encodeName(dataPath) + "\r\n");
    StartedStation station(own, QStringLiteral("ann"));
    ASSERT_EQ(station.st.gsDataPath, dataPath);
    station.st.unsignedNoticeShown = true;
    station.window.ensureWindow();
    station.box.clear();
    // An empty entry, which opens a console that has no password stored.
    EXPECT_FALSE(openConsole(station, [](frmCorvidelSystem &) {}));
    bool reported = false;
    for (const ScriptedMessageBox::Shown &shown : station.box.shown())
        reported =
            reported || shown.text.startsWith(QStringLiteral("frmCorvidelPassword cmdAccept_Click Error # "));
    EXPECT_TRUE(reported);
}

TEST_F(PasswordPrompt, ASettingsFileThatCannotBeReadKeepsTheConsoleShut)
{
    // The station below runs as another user: the folders must let it in, the settings not.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.m_dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.data()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(sysIni()).constData(), 0), 0);
    // A home and temporary folder the other user may write.
    auto home = reachableTempDir();
    ASSERT_EQ(::chmod(QFile::encodeName(home->path()).constData(), 01777), 0);
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kUnreadableData), folder.data());
    env.insert(QStringLiteral("HOME"), home->path());
    env.insert(QStringLiteral("TMPDIR"), home->path());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.setChildProcessModifier([] {
        if (!dropPrivileges())
            ::_exit(125);
    });
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PasswordPromptUnprivileged.*")});
    ASSERT_TRUE(other.waitForFinished(120000));
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other.exitCode(), 0);
    ::chmod(QFile::encodeName(sysIni()).constData(), 0644);
}

TEST_F(PasswordPrompt, AByteOrderMarkBeforeTheSettingsIsSkipped)
{
    storePassword(QStringLiteral("Raven7"));
    QString hash;
    getPrivateProfileString(QStringLiteral("Main"), QStringLiteral("Password"), QString(), hash, 256,
                            sysIni());
    ASSERT_TRUE(modCorvidel::IsPasswordHash(hash));
    // The mark is read as part of the first line, which is the password's section.
    writeAll(sysIni(),
             "\xEF\xBB\xBF[Main]\r\nPassword=" + hash.toLatin1() + "\r\n[WinSock]\r\nPort=47391\r\n");
    EXPECT_FALSE(withConsole([](frmCorvidelSystem &) {})) << "an empty entry";
    EXPECT_TRUE(withConsole([](frmCorvidelSystem &) {}, QStringLiteral("Raven7")));
}

TEST_F(PasswordPrompt, AStoredHashBeyondTheBoundsIsDamagedAndNeverComputed)
{
    const char *damaged[] = {
        // 1 GiB and 20 passes: checking it would hold the station for many seconds a try.
        "$argon2id$v=19$m=1048576,t=20,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
        "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g",
        "$argon2id$v=19$m=19456,t=11,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g",
        "$argon2id$v=19$m=262145,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g",
        "$argon2id$v=19$m=19456,t=2$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g",
        "$argon2id$garbage",
    };
    for (const char *hash : damaged) {
        SCOPED_TRACE(hash);
        EXPECT_FALSE(modCorvidel::HashCostsSane(QLatin1String(hash)));
        writeAll(sysIni(), QByteArray("[WinSock]\r\nPort=47391\r\n[Main]\r\nPassword=") + hash + "\r\n");
        station->box.clear();
        QElapsedTimer took;
        took.start();
        for (const QString &typed : {QString(), QStringLiteral("anything")})
            EXPECT_FALSE(withConsole([](frmCorvidelSystem &) {}, typed));
        EXPECT_LT(took.elapsed(), 20000);
        ASSERT_EQ(station->box.shown().size(), 2);
        EXPECT_TRUE(station->box.shown()[0].text.startsWith(
            QStringLiteral("The system password stored in CorvidelSys.ini is damaged")));
    }
    EXPECT_TRUE(
        modCorvidel::HashCostsSane(QStringLiteral("$argon2id$v=19$m=262144,t=10,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
                                                  "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g")));
}

TEST_F(PasswordPrompt, AStoredHashIsCheckedWhileThePromptStaysLive)
{
    storePassword(QStringLiteral("Raven7"));
    for (const QString &typed : {QStringLiteral("wrong"), QStringLiteral("Raven7")}) {
        SCOPED_TRACE(typed.toStdString());
        bool checkingAfterReturn = false;
        int ticksWhileChecking = 0;
        bool opened = false;
        onModal([&](QWidget *w) {
            auto *prompt = qobject_cast<frmCorvidelPassword *>(w);
            ASSERT_NE(prompt, nullptr);
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                ticksWhileChecking += prompt->isChecking();
                auto *console = station->window.findChild<frmCorvidelSystem *>();
                if (console && console->isVisible() && QApplication::activeModalWidget() == console) {
                    opened = true;
                    console->close();
                }
            });
            tick.start(0);
            prompt->txtPassword->setText(typed);
            QTest::keyClick(prompt->txtPassword, Qt::Key_Return);
            checkingAfterReturn = prompt->isChecking();
            if (checkingAfterReturn) {
                EXPECT_TRUE(prompt->txtPassword->isReadOnly());
                EXPECT_FALSE(prompt->cmdAccept->isEnabled());
            }
            EXPECT_TRUE(waitFor([&] { return !prompt->isChecking(); }, 30000));
            tick.stop();
            if (prompt->isVisible())
                prompt->cmdCancel->click();
        });
        QTest::keyClick(station->window.rtfMsgOut, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(checkingAfterReturn) << "checked on the window's thread";
        EXPECT_GT(ticksWhileChecking, 0) << "the window's events went on";
        EXPECT_EQ(opened, typed == QStringLiteral("Raven7"));
    }
}
