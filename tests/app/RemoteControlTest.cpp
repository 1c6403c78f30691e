// Control datagrams against a running station, through the real socket: only a fresh command
// signed by a trusted key acts; everything else leaves the station as it was and a line in the
// journal.

#include "StationWindow.h"

#include "TestSupport.h"
#include "app/MessageStore.h"
#include "app/StationTray.h"
#include "platform/Signing.h"
#include "protocol/Endpoint.h"
#include "protocol/Outgoing.h"
#include "widgets/QtMessageBox.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

constexpr quint16 kPort = 47391; // what StationFolder writes into CorvidelSys.ini

// The real detached box; the blocking ones only record, so that a report cannot stop a test.
class RecordingBox : public QtMessageBox
{
public:
    int standardBox(const QString &text, const QString &, Icon) override
    {
        reports << text;
        return Ok;
    }
    int ownBox(MsgBoxBlock &block) override
    {
        reports << block.sMsg;
        block.iResult = firstMsgBoxButton(block);
        clearMsgBoxBlock(block);
        return block.iResult;
    }
    QStringList reports;
};

QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_log << text;
}

QList<QMessageBox *> systemMessages()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible() && box->windowTitle() == QLatin1String("System Message"))
            boxes << box;
    }
    return boxes;
}

// A station of user "ann" in group 1 that trusts the administrator's key, and a peer socket
// on the shared port that plays the administrator's station.
struct Controlled : ::testing::Test
{
    StationFolder folder;
    RecordingBox box;
    Station st{box, Identity{QStringLiteral("ann"), QStringLiteral("pc1")}};
    std::unique_ptr<frmCorvidel> window;
    Endpoint peer;
    QList<QByteArray> heard;
    signing::KeyPair admin, stranger;
    QtMessageHandler previousHandler = nullptr;

    void SetUp() override
    {
        const QString keys = folder.m_dir.filePath(QStringLiteral("keys"));
        ASSERT_FALSE(signing::createKeyFile(keys + QStringLiteral("/admin.key"), false, admin));
        ASSERT_FALSE(signing::createKeyFile(keys + QStringLiteral("/stranger.key"), false, stranger));
        writeAll(signing::trustedKeysPath(folder.ini()),
                 "# the site's administrators\n" +
                     signing::publicLine(admin, QStringLiteral("admin@pc0")).toUtf8() + "\n");
        folder.addProfile(QStringLiteral("ann"), QStringLiteral("c"));
        QDir().mkpath(folder.data() + QStringLiteral("/Messages"));
        ASSERT_TRUE(peer.bind(kPort));
        QObject::connect(&peer, &Endpoint::datagramReceived,
                         [this](const QByteArray &b) { heard.append(b); });
        g_log.clear();
        previousHandler = qInstallMessageHandler(captureLog);
        window = std::make_unique<frmCorvidel>(st, StartUpOptions{folder.ini(), QString()});
        window->trayIcon()->setAvailability([] { return true; });
        ASSERT_EQ(window->Form_Load(), 0);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        for (QMessageBox *b : systemMessages())
            b->close();
        QCoreApplication::processEvents();
    }

    static qint64 now() { return QDateTime::currentSecsSinceEpoch(); }
    QString signedBy(const signing::KeyPair &key, const QString &text, qint64 at = now())
    {
        return signing::sign(text, key, at);
    }
    // Sends a datagram and waits until the station has handled it (the peer hears it too).
    void send(const QString &text)
    {
        const qsizetype before = heard.size();
        ASSERT_TRUE(peer.send(text));
        ASSERT_TRUE(waitFor([&] { return heard.size() > before; }));
        QCoreApplication::processEvents();
    }
    int refusals() const
    {
        return int(std::count_if(g_log.cbegin(), g_log.cend(),
                                 [](const QString &l) { return l.contains(QLatin1String("refused")); }));
    }
};

TEST_F(Controlled, ASignedMessageBoxStandsWhileMessagesKeepArriving)
{
    send(signedBy(admin, QStringLiteral("ctu|ann|msgbox|1Hello")));
    ASSERT_EQ(systemMessages().size(), 1);
    const QMessageBox *shown = systemMessages().first();
    EXPECT_EQ(shown->text(), QStringLiteral("Hello"));
    EXPECT_EQ(shown->icon(), QMessageBox::Warning);
    EXPECT_EQ(shown->standardButtons(), QMessageBox::Ok);

    // Nobody answers; reception goes on.
    writeAll(folder.data() + QStringLiteral("/Messages/20261213101010.rtf"), "{\\rtf1\\ansi Hi\\par}");
    send(QStringLiteral("usr|ann|admin|20261213101010.rtf"));
    ASSERT_TRUE(window->isWindowBuilt());
    EXPECT_EQ(window->lvMsg->topLevelItemCount(), 1);
    // The station trusts keys and the message was not signed: listed, and marked where it is
    // read, in words and with a warning icon.
    EXPECT_TRUE(window->lvMsg->topLevelItem(0)->data(2, MessageStore::UnverifiedRole).toBool());
    const auto *frame = window->findChild<QGroupBox *>(QStringLiteral("fraIncMsg"));
    const auto *warning = window->findChild<QLabel *>(QStringLiteral("lblUnverified"));
    const auto *icon = window->findChild<QLabel *>(QStringLiteral("imgUnverified"));
    const auto *text = window->findChild<QWidget *>(QStringLiteral("rtfMsgIn"));
    ASSERT_TRUE(frame && warning && icon && text);
    EXPECT_TRUE(frame->title().endsWith(QStringLiteral(" - sender not verified")))
        << frame->title().toStdString();
    EXPECT_EQ(text->accessibleName(), frame->title());
    EXPECT_TRUE(warning->isVisibleTo(window.get()));
    EXPECT_TRUE(warning->text().startsWith(QStringLiteral("The sender could not be verified")));
    EXPECT_FALSE(icon->pixmap().isNull());

    // A signed message carries no mark; a second box may stand beside the first.
    writeAll(folder.data() + QStringLiteral("/Messages/20261213101011.rtf"), "{\\rtf1\\ansi Hi\\par}");
    send(signedBy(admin, QStringLiteral("usr|ann|admin|20261213101011.rtf")));
    ASSERT_EQ(window->lvMsg->topLevelItemCount(), 2);
    EXPECT_FALSE(window->lvMsg->topLevelItem(1)->data(2, MessageStore::UnverifiedRole).toBool());
    window->lvMsg->setCurrentItem(window->lvMsg->topLevelItem(1));
    window->messageStore().LoadMsgFile();
    EXPECT_FALSE(frame->title().contains(QStringLiteral("not verified"))) << frame->title().toStdString();
    EXPECT_FALSE(warning->isVisibleTo(window.get()));
    send(signedBy(admin, QStringLiteral("ctu|ann|msgbox|0Lunch is ready")));
    EXPECT_EQ(systemMessages().size(), 2);
    EXPECT_TRUE(box.reports.isEmpty());
}

TEST_F(Controlled, ForgedReplayedStaleOrUnsignedCommandsChangeNothing)
{
    const QString valid = signedBy(admin, QStringLiteral("ctu|ann|msgbox|2Valid"));
    send(valid);
    ASSERT_EQ(systemMessages().size(), 1);

    QString changed = signedBy(admin, QStringLiteral("ctu|ann|msgbox|2Forged"), now() - 1);
    changed.replace(QStringLiteral("Forged"), QStringLiteral("Forgex"));
    const struct
    {
        const char *name;
        QString datagram;
    } cases[] = {
        {"replayed", valid},
        {"ten minutes old", signedBy(admin, QStringLiteral("ctu|ann|msgbox|2Old"), now() - 600)},
        {"an untrusted key", signedBy(stranger, QStringLiteral("ctu|ann|msgbox|2Stranger"))},
        {"one byte changed", changed},
        {"unsigned", QStringLiteral("ctu|ann|msgbox|2Unsigned")},
        {"unsigned program end", QStringLiteral("ctu|ann|dwnapp|")},
        // Too short as well: refused for its signature before its fields are counted, so
        // that no error box comes up either.
        {"short and unsigned", QStringLiteral("ctu|ann")},
        {"short program run, unsigned", QStringLiteral("ctu|ann|shella")},
        {"short group command, badly signed", signedBy(stranger, QStringLiteral("ctg|x"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = refusals();
        send(c.datagram);
        EXPECT_EQ(systemMessages().size(), 1);
        EXPECT_EQ(refusals(), before + 1);
    }
    EXPECT_TRUE(window->winSock().isBound());
    EXPECT_TRUE(box.reports.isEmpty());
}

TEST_F(Controlled, GroupCommandsReachMembersOnlyAndTheStationsOwnAreKnownByTheirBytes)
{
    const QString group5 = QStringLiteral("oooox") + QString(27, QLatin1Char('o'));
    const QString group1 = QStringLiteral("x") + QString(31, QLatin1Char('o'));
    send(signedBy(admin, QStringLiteral("ctg|%1|msgbox|1Not for you").arg(group5)));
    EXPECT_TRUE(systemMessages().isEmpty());

    // This station sends a command it is not to carry out itself; before its own echo comes
    // back, an unsigned datagram and another administrator's command arrive.
    st.signingKey = admin;
    st.gbCtlIgnore = true;
    const QString own = signControlForSending(st, QStringLiteral("ctg|%1|msgbox|1Own echo").arg(group1));
    st.gbCtlIgnore = false;
    send(QStringLiteral("ctg|%1|msgbox|1Flood").arg(group1));
    send(signedBy(admin, QStringLiteral("ctg|%1|msgbox|1For the group").arg(group1)));
    send(own);
    ASSERT_EQ(systemMessages().size(), 1);
    EXPECT_EQ(systemMessages().first()->text(), QStringLiteral("For the group"));
    EXPECT_EQ(
        std::count_if(g_log.cbegin(), g_log.cend(),
                      [](const QString &l) { return l.contains(QLatin1String("own control command")); }),
        1);

    // Another station's name, and a box type that is no digit 0 to 3, show nothing.
    send(signedBy(admin, QStringLiteral("ctu|bob|msgbox|1Hi")));
    send(signedBy(admin, QStringLiteral("ctu|ann|msgbox|7Hi")));
    EXPECT_EQ(systemMessages().size(), 1);
}

TEST_F(Controlled, TrustedKeysAreReadAgainWhenChangedAndRefusedWhenOthersCanWriteThem)
{
    const QString trusted = signing::trustedKeysPath(folder.ini());
    const QByteArray native = QFile::encodeName(trusted);
    const auto lines = [](const char *what) {
        return std::count_if(g_log.cbegin(), g_log.cend(),
                             [what](const QString &l) { return l.contains(QLatin1String(what)); });
    };

    // Anyone may write the file: whoever did could run programs here, so no key is trusted.
    ASSERT_EQ(::chmod(native.constData(), 0666), 0);
    send(signedBy(admin, QStringLiteral("ctu|ann|msgbox|1While open")));
    EXPECT_TRUE(systemMessages().isEmpty());
    EXPECT_EQ(lines("mode 0666 lets others write it"), 1);
    ASSERT_EQ(::chmod(native.constData(), 0644), 0);
    send(signedBy(admin, QStringLiteral("ctu|ann|msgbox|1Closed again")));
    ASSERT_EQ(systemMessages().size(), 1);

    // The administrator's key restricted to messages: its messages stay verified, its
    // program runs are refused.
    writeAll(trusted,
             "messages-only " + signing::publicLine(admin, QStringLiteral("scheduler")).toUtf8() + "\n");
    const QString script = folder.m_dir.filePath(QStringLiteral("ran.sh"));
    writeAll(script, "#!/bin/sh\ntouch \"$0.out\"\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const int before = refusals();
    send(signedBy(admin, QStringLiteral("ctu|ann|shella|%1").arg(script)));
    send(signedBy(admin, QStringLiteral("ctu|ann|reboot|")));
    EXPECT_EQ(refusals(), before + 2);
    EXPECT_EQ(lines("trusted for messages only"), 2);
    writeAll(folder.data() + QStringLiteral("/Messages/20261213101012.rtf"), "{\\rtf1\\ansi Hi\\par}");
    send(signedBy(admin, QStringLiteral("usr|ann|admin|20261213101012.rtf")));
    ASSERT_TRUE(window->isWindowBuilt());
    ASSERT_EQ(window->lvMsg->topLevelItemCount(), 1);
    EXPECT_FALSE(window->lvMsg->topLevelItem(0)->data(2, MessageStore::UnverifiedRole).toBool());

    // Revoked: the key's next command is refused at once, without a restart.
    writeAll(trusted, signing::publicLine(stranger, QStringLiteral("new admin")).toUtf8() + "\n");
    send(signedBy(admin, QStringLiteral("ctu|ann|msgbox|1Revoked")));
    send(signedBy(stranger, QStringLiteral("ctu|ann|msgbox|1New admin")));
    ASSERT_EQ(systemMessages().size(), 2);
    QTest::qWait(100);
    EXPECT_FALSE(QFile::exists(script + QStringLiteral(".out")));
    EXPECT_TRUE(box.reports.isEmpty());
}

TEST_F(Controlled, ShellaStartsTheProgramWithExactlyItsArguments)
{
    const QString script = folder.m_dir.filePath(QStringLiteral("print args.sh"));
    writeAll(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.out\"\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The program's own name holds a blank, one argument a blank, one a quote.
    send(signedBy(
        admin,
        QStringLiteral("ctu|ann|shella|\"%1\" \"two words\" \"say \"\"\"hi\"\"\"\" $HOME;x").arg(script)));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(script + QStringLiteral(".out")); }));
    QFile f(script + QStringLiteral(".out"));
    ASSERT_TRUE(waitFor([&] { return f.size() > 0; }));
    f.open(QIODevice::ReadOnly);
    // No shell: "$HOME" and ";" reach the program as they were written.
    EXPECT_EQ(f.readAll(), QByteArray("[two words]\n[say \"hi\"]\n[$HOME;x]\n"));

    // A program that does not exist is reported after the read, and the station goes on.
    send(signedBy(admin, QStringLiteral("ctu|ann|shella|/nonexistent/program")));
    ASSERT_TRUE(waitFor([&] { return !box.reports.isEmpty(); }));
    EXPECT_TRUE(box.reports.first().startsWith(QStringLiteral("frmCorvidel DataArrival Error # ")));
}

TEST_F(Controlled, MagentBringsUpAnInstalledCharacterAndAnUnknownOneChangesNothing)
{
    // The site's own characters folder holds a copy of the program's character.
    const QString own = QStringLiteral(CORVIDEL_SOURCE_DIR "/data/program/agents/corvid");
    const QString site = folder.m_dir.filePath(QStringLiteral("share"));
    QDir().mkpath(site + QStringLiteral("/corvidel/agents/Crow"));
    for (const QString &f : QDir(own).entryList(QDir::Files))
        QFile::copy(own + QLatin1Char('/') + f, site + QStringLiteral("/corvidel/agents/Crow/") + f);
    const QByteArray saved = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", site.toUtf8());
    const auto character = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("agentCharacter"))
                return w;
        return static_cast<QWidget *>(nullptr);
    };
    const auto lines = [](const char *what) {
        return std::count_if(g_log.cbegin(), g_log.cend(),
                             [what](const QString &l) { return l.contains(QLatin1String(what)); });
    };

    send(signedBy(admin, QStringLiteral("ctu|ann|magent|Merlin|1|Hello")));
    QTest::qWait(100);
    EXPECT_FALSE(character());
    EXPECT_EQ(lines("No character named \"Merlin\""), 1);

    send(signedBy(admin, QStringLiteral("ctu|ann|magent|crow|1|  Back up your files  ")));
    ASSERT_TRUE(waitFor([&] { return character() && character()->isVisible(); }));
    QWidget *w = character();
    const QLabel *balloon = w->findChild<QLabel *>(QStringLiteral("balloon"));
    ASSERT_TRUE(balloon);
    ASSERT_TRUE(waitFor([&] { return balloon->text() == QLatin1String("Back up your files"); }, 20000));
    ASSERT_TRUE(waitFor([&] { return !character(); }, 20000));
    qputenv("XDG_DATA_DIRS", saved);
    EXPECT_TRUE(box.reports.isEmpty());

    // Fewer fields than the action reads: reported as any other control datagram.
    send(signedBy(admin, QStringLiteral("ctu|ann|magent|crow|1")));
    ASSERT_TRUE(waitFor([&] { return !box.reports.isEmpty(); }));
    EXPECT_TRUE(box.reports.first().startsWith(QStringLiteral("frmCorvidel DataArrival Error # ")));
    EXPECT_FALSE(character());
}

// Log-off, restart and shutdown reach logind on the system bus: a mock logind on a private bus
// (see with-logind.py), whose record of calls is read back here.
QStringList logindCalls(const QString &path)
{
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), path,
                                                      QStringLiteral("org.freedesktop.DBus.Mock"),
                                                      QStringLiteral("GetCalls"));
    const QDBusMessage reply = QDBusConnection::systemBus().call(get);
    QStringList calls;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("no mock: ") + reply.errorMessage()};
    const QDBusArgument arg = reply.arguments().value(0).value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        quint64 stamp = 0;
        QString method;
        QVariantList args;
        arg.beginStructure();
        arg >> stamp >> method >> args;
        arg.endStructure();
        calls << method;
    }
    arg.endArray();
    return calls;
}

using Logind = Controlled;

TEST_F(Logind, SignedSessionCommandsReachLogindAndNothingElseDoes)
{
    const QString manager = QStringLiteral("/org/freedesktop/login1");
    const QString session = QStringLiteral("/org/freedesktop/login1/session/c7");
    ASSERT_TRUE(logindCalls(manager).isEmpty()) << logindCalls(manager).join(u',').toStdString();

    for (const char *action : {"logoff", "reboot", "shtdwn"})
        send(QStringLiteral("ctu|ann|%1|").arg(QLatin1String(action)));
    send(signedBy(stranger, QStringLiteral("ctu|ann|shtdwn|")));
    QTest::qWait(300);
    EXPECT_TRUE(logindCalls(manager).isEmpty());
    EXPECT_TRUE(logindCalls(session).isEmpty());

    send(signedBy(admin, QStringLiteral("ctu|ann|logoff|")));
    ASSERT_TRUE(waitFor([&] { return !logindCalls(session).isEmpty(); })) << g_log.join(u'\n').toStdString();
    EXPECT_EQ(logindCalls(session), QStringList{QStringLiteral("Terminate")});
    send(signedBy(admin, QStringLiteral("ctu|ann|reboot|")));
    send(signedBy(admin, QStringLiteral("ctu|ann|shtdwn|")));
    ASSERT_TRUE(waitFor([&] { return logindCalls(manager).size() >= 3; }));
    EXPECT_EQ(logindCalls(manager),
              (QStringList{QStringLiteral("GetUser"), QStringLiteral("Reboot"), QStringLiteral("Halt")}));
    EXPECT_TRUE(box.reports.isEmpty());
}

TEST(RemoteProgram, ASignedProgramEndEndsTheStationWithStatusZero)
{
    StationFolder folder;
    signing::KeyPair admin;
    ASSERT_FALSE(signing::createKeyFile(folder.m_dir.filePath(QStringLiteral("admin.key")), false, admin));
    writeAll(signing::trustedKeysPath(folder.ini()), signing::publicLine(admin, QString()).toUtf8() + "\n");
    // The station's identity is this process's login name.
    const QString login = Identity::fromSystem().login.toLower();
    folder.addProfile(login, QStringLiteral("c"));

    QProcess station;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    station.setProcessEnvironment(env);
    station.start(QStringLiteral(CORVIDEL_BIN_DIR "/corvidel"), {QStringLiteral("--config"), folder.ini()});
    ASSERT_TRUE(station.waitForStarted(10000));

    Endpoint peer;
    ASSERT_TRUE(peer.bind(kPort));
    // Sent until the station, once listening, ends: each a fresh signature, as a replay would
    // be refused.
    qint64 at = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < 100 && station.state() == QProcess::Running; ++i) {
        peer.send(signing::sign(QStringLiteral("ctu|%1|dwnapp|").arg(login), admin, at - i));
        station.waitForFinished(200);
    }
    ASSERT_EQ(station.state(), QProcess::NotRunning) << station.readAllStandardError().toStdString();
    EXPECT_EQ(station.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station.exitCode(), 0) << station.readAllStandardError().toStdString();
}

// A station program under test, reading its journal as it runs.
struct StationProcess
{
    explicit StationProcess(const QString &ini)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(CORVIDEL_BIN_DIR "/corvidel"), {QStringLiteral("--config"), ini});
    }
    ~StationProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool says(const char *text, int ms = 10000)
    {
        return waitFor(
            [&] {
                process.waitForReadyRead(50);
                journal += process.readAllStandardError();
                return journal.contains(text);
            },
            ms);
    }
    QProcess process;
    QByteArray journal;
};

TEST(RemoteProgram, ACommandCarriedOutBeforeARestartIsNotCarriedOutAgain)
{
    StationFolder folder;
    signing::KeyPair admin;
    ASSERT_FALSE(signing::createKeyFile(folder.m_dir.filePath(QStringLiteral("admin.key")), false, admin));
    writeAll(signing::trustedKeysPath(folder.ini()), signing::publicLine(admin, QString()).toUtf8() + "\n");
    const QString login = Identity::fromSystem().login.toLower();
    folder.addProfile(login, QStringLiteral("c"));
    Endpoint peer;
    ASSERT_TRUE(peer.bind(kPort));
    // Addressed in capitals: bytes of their own, whatever other tests signed this second.
    const QString end = signing::sign(QStringLiteral("ctu|%1|dwnapp|").arg(login.toUpper()), admin,
                                      QDateTime::currentSecsSinceEpoch());
    {
        StationProcess first(folder.ini());
        ASSERT_TRUE(first.says("Listening on UDP port")) << first.journal.toStdString();
        peer.send(end);
        ASSERT_TRUE(first.process.waitForFinished(10000)) << first.journal.toStdString();
        EXPECT_EQ(first.process.exitCode(), 0);
    }
    // Started again within the five minutes, it hears the same command once more: refused.
    StationProcess second(folder.ini());
    ASSERT_TRUE(second.says("Listening on UDP port")) << second.journal.toStdString();
    peer.send(end);
    ASSERT_TRUE(second.says("refused: replayed")) << second.journal.toStdString();
    EXPECT_EQ(second.process.state(), QProcess::Running);
    // A new one is carried out.
    peer.send(signing::sign(QStringLiteral("ctu| %1|dwnapp|").arg(login.toUpper()), admin,
                            QDateTime::currentSecsSinceEpoch()));
    ASSERT_TRUE(second.process.waitForFinished(10000)) << second.journal.toStdString();
    EXPECT_EQ(second.process.exitCode(), 0);
}

} // namespace
