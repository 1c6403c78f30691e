// The password prompt in front of the console fails closed: whatever keeps it from knowing the
// stored password keeps the console shut.

#include "ConsoleFixture.h"

#include "TestSupport.h"
#include "dialogs/frmCorvidelPassword.h"
#include "platform/ProfileFile.h"
#include "settings/modCorvidel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>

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
    // The station below runs as another user, who may reach neither this test's temporary
    // folder nor a checkout only its owner may enter: it gets a copy of the data folder and
    // of this program where it may read them. The settings it may not.
    auto reachable = reachableTempDir();
    const QString data = reachable->filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Messages")));
    for (const QFileInfo &f : QDir(folder.data()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.filePath(), data + QLatin1Char('/') + f.fileName()));
    const QString program = reachable->filePath(QStringLiteral("admin_tests"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    for (const QString &path : {reachable->path(), data, data + QStringLiteral("/Messages")})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data + QStringLiteral("/CorvidelSys.ini")).constData(), 0), 0);
    // A home and temporary folder the other user may write.
    auto home = reachableTempDir();
    ASSERT_EQ(::chmod(QFile::encodeName(home->path()).constData(), 01777), 0);
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kUnreadableData), data);
    env.insert(QStringLiteral("HOME"), home->path());
    env.insert(QStringLiteral("TMPDIR"), home->path());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // Nor may it read the checkout's screen description or leak suppressions.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    static const QRegularExpression suppressions(QStringLiteral("suppressions=([^:]*)"));
    if (const QRegularExpressionMatch m = suppressions.match(lsan); m.hasMatch()) {
        const QString copy = reachable->filePath(QStringLiteral("lsan.supp"));
        if (QFile::copy(m.captured(1), copy))
            ::chmod(QFile::encodeName(copy).constData(), 0644);
        lsan.replace(m.capturedStart(1), m.capturedLength(1), copy);
        env.insert(QStringLiteral("LSAN_OPTIONS"), lsan);
    }
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.setChildProcessModifier([] {
        if (!dropPrivileges())
            ::_exit(125);
    });
    other.start(program, {QStringLiteral("--gtest_filter=PasswordPromptUnprivileged.*")});
    if (!other.waitForStarted(20000))
        GTEST_SKIP() << "another user cannot run a copy of this program in " << qPrintable(reachable->path())
                     << ": " << qPrintable(other.errorString());
    ASSERT_TRUE(other.waitForFinished(120000));
    if (other.exitStatus() == QProcess::NormalExit && other.exitCode() == 125)
        GTEST_SKIP() << "this process cannot become another user here";
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other.exitCode(), 0);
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

namespace {

// A pool of one thread for the prompt's check, taken until released: the check started
// meanwhile waits, and the console built ahead is there while the prompt still checks. (Not the
// global pool: Qt's own painting runs work there and waits for it.)
class HeldPool : public QThreadPool
{
public:
    HeldPool()
    {
        setMaxThreadCount(1);
        start([this] {
            m_started.release();
            m_gate.acquire();
        });
        m_started.acquire();
    }
    ~HeldPool() override
    {
        release();
        waitForDone();
    }
    void release()
    {
        if (!m_released)
            m_gate.release();
        m_released = true;
    }

private:
    QSemaphore m_started;
    QSemaphore m_gate;
    bool m_released = false;
};

// Counts the prompt's paint events.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// While a stored password is checked the console is built on the window's thread; only the
// check's yes shows it. A wrong password, or the prompt closed before the check ends, leaves
// no trace: no console, no write, no datagram, no box, the message being composed kept.
TEST_F(PasswordPrompt, TheConsoleBuiltWhileTheCheckRunsOpensOnlyOnTheRightPassword)
{
    enum End { Checked, CancelButton, EscapeKey, AltF4, WindowClose };
    const struct
    {
        const char *name;
        const char *typed;
        End end;
        bool opens;
    } rows[] = {
        {"right password", "Raven7", Checked, true},
        {"wrong password", "raven7", Checked, false},
        {"Cancel while checking", "Raven7", CancelButton, false},
        {"Escape while checking", "Raven7", EscapeKey, false},
        {"Alt+F4 while checking", "Raven7", AltF4, false},
        {"window closed while checking", "Raven7", WindowClose, false},
    };
    storePassword(QStringLiteral("Raven7"));
    const QByteArray sysBefore = readAll(sysIni());
    ASSERT_FALSE(sysBefore.contains("ControlCode")) << "the load would write it: the sign of a load";
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        station->box.clear();
        heard.clear();
        station->st.gbUsrUpdate = false;
        station->window.rtfMsgOut->setPlainText(QStringLiteral("a message being composed"));
        frmCorvidelSystem *builtAhead = nullptr;
        frmCorvidelSystem *shown = nullptr;
        bool aheadHidden = false, checkingWhileBuilt = false, lblWrongShown = false;
        int rowsShown = -1, rowsBeforeAccept = -1;
        QString groupShown;
        int ticks = 0, paints = 0;
        {
            HeldPool pool;
            onModal([&](QWidget *w) {
                auto *prompt = qobject_cast<frmCorvidelPassword *>(w);
                ASSERT_NE(prompt, nullptr);
                // Whatever opens, as soon as it is up.
                QTimer watch;
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    ++ticks;
                    auto *console = station->window.findChild<frmCorvidelSystem *>();
                    if (console && console->isVisible() && QApplication::activeModalWidget() == console) {
                        shown = console;
                        rowsShown = console->lvUsr->topLevelItemCount();
                        groupShown = console->txtGrp[3]->text();
                        console->done(QDialog::Rejected);
                    }
                });
                watch.start(0);
                prompt->setCheckPool(&pool);
                // Built while the password is typed, but nothing read before Accept.
                EXPECT_TRUE(
                    waitFor([&] { return station->window.findChild<frmCorvidelSystem *>() != nullptr; }));
                if (auto *early = station->window.findChild<frmCorvidelSystem *>())
                    rowsBeforeAccept = early->lvUsr->topLevelItemCount();
                QTest::keyClicks(prompt->txtPassword, QLatin1String(r.typed));
                QTest::keyClick(prompt->txtPassword, Qt::Key_Return);
                EXPECT_TRUE(
                    waitFor([&] { return station->window.findChild<frmCorvidelSystem *>() != nullptr; }));
                builtAhead = station->window.findChild<frmCorvidelSystem *>();
                aheadHidden = builtAhead && !builtAhead->isVisible();
                checkingWhileBuilt = prompt->isChecking();
                // The prompt's own loop turns meanwhile: timers fire, a repaint is handled.
                PaintCounter counter;
                prompt->installEventFilter(&counter);
                ticks = 0;
                prompt->update();
                EXPECT_TRUE(waitFor([&] { return counter.paints > 0 && ticks > 1; }));
                paints = counter.paints;
                prompt->removeEventFilter(&counter);
                switch (r.end) {
                case Checked:
                    pool.release();
                    EXPECT_TRUE(waitFor([&] { return !prompt->isChecking(); }, 30000));
                    break;
                case CancelButton:
                    prompt->cmdCancel->click();
                    break;
                case EscapeKey:
                    QTest::keyClick(prompt->txtPassword, Qt::Key_Escape);
                    break;
                case AltF4:
                    QTest::keyClick(prompt->txtPassword, Qt::Key_F4, Qt::AltModifier);
                    break;
                case WindowClose:
                    prompt->close();
                    break;
                }
                if (r.end != Checked) {
                    EXPECT_FALSE(prompt->isVisible());
                    // Dropped at once, not when the check ends.
                    EXPECT_EQ(station->window.findChild<frmCorvidelSystem *>(), nullptr);
                }
                if (prompt->isVisible()) {
                    lblWrongShown = prompt->lblWrong->isVisible();
                    prompt->cmdCancel->click();
                }
            });
            QTest::keyClick(station->window.rtfMsgOut, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        }
        // The check ran out after the prompt had gone, or was answered.
        QCoreApplication::processEvents();
        EXPECT_NE(builtAhead, nullptr);
        EXPECT_TRUE(aheadHidden);
        EXPECT_TRUE(checkingWhileBuilt);
        EXPECT_EQ(rowsBeforeAccept, 0);
        EXPECT_GT(paints, 0);
        EXPECT_EQ(station->window.findChild<frmCorvidelSystem *>(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        if (r.opens) {
            EXPECT_EQ(shown, builtAhead) << "the console built ahead is the one that opens";
            EXPECT_EQ(rowsShown, 3);
            EXPECT_EQ(groupShown, QStringLiteral("Sales"));
            EXPECT_TRUE(station->st.gbUsrUpdate);
            EXPECT_TRUE(station->window.rtfMsgOut->toPlainText().isEmpty());
            EXPECT_TRUE(readAll(sysIni()).contains("ControlCode"));
            writeAll(sysIni(), sysBefore);
            continue;
        }
        EXPECT_EQ(shown, nullptr);
        EXPECT_EQ(lblWrongShown, r.end == Checked);
        EXPECT_FALSE(station->st.gbUsrUpdate);
        EXPECT_EQ(station->window.rtfMsgOut->toPlainText(), QStringLiteral("a message being composed"));
        EXPECT_TRUE(station->box.shown().isEmpty());
        EXPECT_EQ(readAll(sysIni()), sysBefore);
        EXPECT_EQ(usrBytes(), initialUsr);
        EXPECT_EQ(grpBytes(), initialGrp);
        EXPECT_TRUE(takeHeard().isEmpty());
    }
}

// Lists the console cannot read ahead are read when it opens, as a console built then reads
// them: a group file still to be made is made only then, and a profile file that cannot be read
// is reported only then; a wrong password meanwhile shows and makes nothing.
TEST_F(PasswordPrompt, ListsNotReadAheadAreReadAndReportedOnlyWhenTheConsoleOpens)
{
    const struct
    {
        const char *name;
        std::function<void(PasswordPrompt &)> plant;
        int boxes; // shown once the console opens
    } rows[] = {
        {"no group file yet", [](PasswordPrompt &t) { QFile::remove(t.grpPath()); }, 0},
        {"a FIFO for the profile file",
         [](PasswordPrompt &t) {
             QFile::remove(t.usrPath());
             ASSERT_EQ(::mkfifo(QFile::encodeName(t.usrPath()).constData(), 0600), 0);
         },
         1},
    };
    storePassword(QStringLiteral("Raven7"));
    for (const auto &r : rows) {
        for (const QString &typed : {QStringLiteral("raven7"), QStringLiteral("Raven7")}) {
            SCOPED_TRACE(std::string(r.name) + ", typed " + typed.toStdString());
            writeAll(usrPath(), initialUsr);
            writeAll(grpPath(), initialGrp);
            r.plant(*this);
            station->box.clear();
            int boxesWhileChecking = -1;
            bool builtAhead = false, opened = false;
            {
                HeldPool pool;
                onModal([&](QWidget *w) {
                    auto *prompt = qobject_cast<frmCorvidelPassword *>(w);
                    ASSERT_NE(prompt, nullptr);
                    QTimer watch;
                    QObject::connect(&watch, &QTimer::timeout, [&] {
                        auto *console = station->window.findChild<frmCorvidelSystem *>();
                        if (console && console->isVisible() && QApplication::activeModalWidget() == console) {
                            opened = true;
                            console->done(QDialog::Rejected);
                        }
                    });
                    watch.start(0);
                    prompt->setCheckPool(&pool);
                    QTest::keyClicks(prompt->txtPassword, typed);
                    QTest::keyClick(prompt->txtPassword, Qt::Key_Return);
                    builtAhead = waitFor([&] { return station->window.findChild<frmCorvidelSystem *>(); });
                    // The lists are read ahead once the loop turns after Accept.
                    int turns = 0;
                    QTimer turn;
                    QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
                    turn.start(0);
                    EXPECT_TRUE(waitFor([&] { return turns > 2; }));
                    EXPECT_TRUE(prompt->isChecking());
                    boxesWhileChecking = int(station->box.shown().size());
                    pool.release();
                    EXPECT_TRUE(waitFor([&] { return !prompt->isChecking(); }, 30000));
                    if (prompt->isVisible())
                        prompt->cmdCancel->click();
                });
                QTest::keyClick(station->window.rtfMsgOut, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
            }
            const bool right = typed == QStringLiteral("Raven7");
            EXPECT_TRUE(builtAhead);
            EXPECT_EQ(boxesWhileChecking, 0);
            EXPECT_EQ(opened, right);
            ASSERT_EQ(station->box.shown().size(), right ? r.boxes : 0);
            if (r.boxes && right)
                EXPECT_TRUE(station->box.shown()[0].text.startsWith(
                    QLatin1String("frmCorvidelSystem UsrRecLst Error # ")));
            // Made by the console that opened, and by nothing else.
            EXPECT_EQ(QFileInfo(grpPath()).size() > 0, right || r.boxes);
            QFile::remove(usrPath());
        }
    }
}
