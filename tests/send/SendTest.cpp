/*
 * Drives corvidel-send and the read-receipt path from end to end. Most tests start a LanStation,
 * run the sender as a child process, and wait for the message to show in the station's rtfMsgIn
 * text and lvMsg list. Others compare the plain-text RTF writer with the document writer byte for
 * byte, find the document helper in build and install layouts, and check exit codes for bad input,
 * unsafe keys and missing receipts. The rest exercise the sent-messages file under a held lock and
 * under concurrent writers. Several tests create and then remove the user's default signing key
 * and sent-messages file, so those paths are shared between tests.
 */
#include "StationWindow.h"

#include "TestSupport.h"
#include "app/MessageStore.h"
#include "app/SentMessagesWindow.h"
#include "platform/FileLock.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/Signing.h"
#include "protocol/Endpoint.h"
#include "protocol/ReadReceipt.h"
#include "protocol/SentMessages.h"
#include "richtext/Rtf.h"
#include "send/PlainRtf.h"
#include "send/SendCommand.h"
#include "send/rich/MessageDocument.h"

#include <QAccessible>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace corvidel;
using namespace corvidel::test;

namespace {

// The sender built alongside the tests. Its exit codes are compared with the send:: constants.
const QString kSend = QStringLiteral(CORVIDEL_BIN_DIR "/corvidel-send");

// An exitCode of -1 means the program never started or did not finish in time. -2 means it did not
// exit normally.
struct SendRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs corvidel-send while the test's stations keep receiving.
SendRun runProgram(const QString &program, const QStringList &args, const QByteArray &input,
                   const QList<std::pair<QString, QString>> &extraEnv = {})
{
    // Extra variables are applied first, so the removals and the platform choice below win over
    // them.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : extraEnv)
        env.insert(name, value);
    // A hook has no display: none may be reached.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // With xcb forced and no display variable set, any attempt by the child to open the GUI
    // platform has no display to connect to.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    SendRun r;
    if (!p.waitForStarted(10000))
        return r;
    // Closing the write channel gives the child end of file, which programs reading standard input
    // wait for.
    p.write(input);
    p.closeWriteChannel();
    // waitFor keeps this process's event loop running, so the stations in the test keep receiving
    // and answering while the child runs. A blocking waitForFinished would stall them.
    if (!waitFor([&] { return p.state() == QProcess::NotRunning; }, 30000)) {
        // A hung child is killed and the result keeps exitCode -1 with no output.
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

SendRun runSend(const QStringList &args, const QByteArray &input = {})
{
    return runProgram(kSend, args, input);
}

// Hidden files are included too, so a leftover temporary file would also make the list non-empty.
QStringList messageFiles(const StationFolder &folder)
{
    return QDir(folder.data() + QStringLiteral("/Messages")).entryList(QDir::Files | QDir::Hidden);
}

// Walks every fragment of every block and compares the anchor target exactly.
bool hasLink(const QTextDocument &doc, const QString &href)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == href)
                return true;
    return false;
}

// Counts blocks that belong to any list, so two bullet items give 2.
int listedItems(const QTextDocument &doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        n += b.textList() ? 1 : 0;
    return n;
}

class SendProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test of this fixture gets its own station and data folder.
        ASSERT_EQ(lan.start(), 0);
        ini = lan.folder.ini();
    }

    LanStation lan{QStringLiteral("c"), QStringLiteral("p")};
    QString ini;
};

// Three forms of --to are tried. Each case has its own LanStation, so exactly one message file and
// one list item are expected.
TEST(SendToStation, TextToAUserOrAGroupPopsUpThere)
{
    struct Case
    {
        const char *to;
        const char *text;
    } const cases[] = {{"ann", "Disk full on db1"}, {"@All Users", "Backup finished"}, {"@1", "Door open"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
        ASSERT_EQ(lan.start(), 0);
        const SendRun r =
            runSend({QStringLiteral("--config"), lan.folder.ini(), QStringLiteral("--to"),
                     QString::fromUtf8(c.to), QStringLiteral("--text"), QString::fromUtf8(c.text)});
        ASSERT_EQ(r.exitCode, send::Sent) << r.err.toStdString();
        // The sender prints the new message file's name on standard output, and it must be the
        // only file in Messages.
        const QString file = r.out.trimmed();
        EXPECT_EQ(messageFiles(lan.folder), QStringList{file});
        frmCorvidel &w = *lan.window;
        ASSERT_TRUE(waitFor(
            [&] { return w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QString::fromUtf8(c.text)); }));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.rtfMsgIn->toPlainText().contains(QStringLiteral("From: ")));
        ASSERT_EQ(w.lvMsg->topLevelItemCount(), 1);
        // Column 1 of the message list shows the file name.
        EXPECT_EQ(w.lvMsg->topLevelItem(0)->text(1), file);
    }
}

TEST_F(SendProgram, StandardInputAndTheFromName)
{
    // Without --text the body is read from standard input. --from replaces the name on the From
    // line.
    const SendRun r = runSend({QStringLiteral("--config"), ini, QStringLiteral("--to"), QStringLiteral("ann"),
                               QStringLiteral("--from"), QStringLiteral("Monitoring")},
                              "Load high on web2\n");
    ASSERT_EQ(r.exitCode, send::Sent) << r.err.toStdString();
    frmCorvidel &w = *lan.window;
    ASSERT_TRUE(waitFor([&] {
        return w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QStringLiteral("Load high on web2"));
    }));
    EXPECT_TRUE(w.rtfMsgIn->toPlainText().contains(QStringLiteral("From: Monitoring, ")));
}

// Plain text is written without Qt Gui: the process never maps it, and its file is the file the
// document writer makes of the same text, so the stations show it alike.
TEST_F(SendProgram, PlainTextSendsWithoutQtGui)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    // --wait-read keeps the sender alive after sending, so its memory map can be read before it
    // exits.
    p.start(kSend, {QStringLiteral("--config"), ini, QStringLiteral("--to"), QStringLiteral("ann"),
                    QStringLiteral("--text"), QStringLiteral("Plain alert"), QStringLiteral("--wait-read"),
                    QStringLiteral("60")});
    // Waiting for receipts, after the file and the datagram: everything a send loads is loaded.
    ASSERT_TRUE(waitFor([&] { return p.canReadLine(); }, 20000));
    // Reads the child's map from /proc. The Core check proves the map belongs to the sender, so
    // the missing Gui library means it was never loaded.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Core")) << "not the program's map";
    EXPECT_FALSE(mapped.contains("libQt6Gui"));
    // The 60-second wait is not needed, so the sender is killed. The station must still show the
    // message.
    p.kill();
    p.waitForFinished();
    frmCorvidel &w = *lan.window;
    ASSERT_TRUE(waitFor(
        [&] { return w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QStringLiteral("Plain alert")); }));
}

TEST(PlainMessageRtf, TheSameBytesAsTheDocumentWriter)
{
    // The texts cover every kind of line break, RTF's special characters, non-Latin and astral
    // characters, Unicode line and paragraph separators, noncharacters, control characters, the
    // object replacement character, and leading and trailing blanks.
    const char16_t *const texts[] = {
        u"Disk full on db1",
        u"Two\nlines",
        u"CR LF\r\nand CR\rand LF\n",
        u"\n\nafter empty lines",
        u"a\ttab, {braces} and \\backslash\\",
        u"Gr\u00fc\u00dfe, 5 \u20ac, \u00a0no break, soft\u00adhyphen, non\u2011breaking",
        u"\u03a9 Greek, \u4e2d Chinese, \U0001F600 emoji",
        u"line\u2028separator, paragraph\u2029separator",
        u"frame\ufdd0mark\ufdd1s",
        u"controls \x01\x1f and \ufffc object",
        u"  leading and trailing blanks  ",
    };
    // One From line is plain. The other holds braces, a backslash and accented letters that RTF
    // must escape.
    for (const QString from : {QStringLiteral("From: Monitoring, 13/12/2026 10:00:00"),
                               QStringLiteral("From: J\u00f6rg {ops} \\ \u00e9quipe, 13/12/2026")}) {
        for (const char16_t *t : texts) {
            const QString text = QString::fromUtf16(t);
            SCOPED_TRACE(text.toStdString());
            QTextDocument doc;
            // A fixed default font keeps the document side independent of the machine's default
            // font.
            doc.setDefaultFont(QFont(QStringLiteral("Sans Serif"), 10));
            doc.setPlainText(text);
            QTextCursor end(&doc);
            end.movePosition(QTextCursor::End);
            // The From line takes the character format found at the end of the text, matching what
            // the document writer would produce.
            appendFromLine(doc, from, end.charFormat());
            // The two writers must give identical bytes, so both stations display the same file.
            EXPECT_EQ(send::plainMessageRtf(text, from), richtext::writeRtf(doc));
        }
    }
}

// The document helper is found beside the program in a build folder and in libexec/corvidel/
// of an installation, which answers for bin/ beside it.
TEST(SendProgramFolders, TheDocumentHelperBuiltOrInstalled)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("usr/bin"));
    const QString libexec = dir.filePath(QStringLiteral("usr/libexec/corvidel"));
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(libexec));
    const QString sender = bin + QStringLiteral("/corvidel-send");
    // Copying the binary into a fresh usr/bin gives an installation layout with no helper beside
    // it.
    ASSERT_TRUE(QFile::copy(kSend, sender));
    const QStringList markdown{QStringLiteral("--to"), QStringLiteral("ann"), QStringLiteral("--markdown"),
                               QStringLiteral("-")};

    // Without its helper the sender says so, and sends nothing.
    EXPECT_EQ(send::documentHelper(bin), QString());
    const SendRun alone = runProgram(sender, markdown, "# Alert\n");
    // Markdown needs the helper. Without it the sender fails and names the helper in its error.
    EXPECT_EQ(alone.exitCode, send::Failed);
    EXPECT_TRUE(alone.err.contains(QLatin1String(send::kDocumentHelper))) << alone.err.toStdString();

    // Installed, the helper takes over with the same command line and standard input.
    const QString installed = libexec + QLatin1Char('/') + QLatin1String(send::kDocumentHelper);
    writeAll(installed, "#!/bin/sh\necho \"$@\"\ncat\n");
    // writeAll leaves the file without execute permission, and documentHelper ignores such a file.
    EXPECT_EQ(send::documentHelper(bin), QString()) << "not executable";
    QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(send::documentHelper(bin), installed);
    const SendRun helped = runProgram(sender, markdown, "# Alert\n");
    EXPECT_EQ(helped.exitCode, 0) << helped.err.toStdString();
    // The exit code and the output are the script's: its arguments joined by spaces, then the
    // Markdown unchanged.
    EXPECT_EQ(helped.out, QStringLiteral("--to ann --markdown -\n# Alert\n"));

    // The helper reads settings and translations from the program's folder.
    EXPECT_EQ(send::programDir(libexec), QDir::cleanPath(bin));
    EXPECT_EQ(send::programDir(bin), bin);
    // In the build folder the helper sits beside the program.
    EXPECT_EQ(send::documentHelper(QStringLiteral(CORVIDEL_BIN_DIR)),
              QStringLiteral(CORVIDEL_BIN_DIR "/") + QLatin1String(send::kDocumentHelper));
}

TEST_F(SendProgram, MarkdownArrivesWithItsListAndLink)
{
    const QString md = lan.folder.m_dir.filePath(QStringLiteral("alert.md"));
    // A heading, emphasis, a two-item list and a link, so the check below covers structure rather
    // than text alone.
    writeAll(md, "# Disk alert\n\nThe *data* volume is **full**:\n\n- db1 at 98%\n- db2 at 95%\n\n"
                 "See [the runbook](https://wiki.example.org/disk).\n");
    const SendRun r = runSend({QStringLiteral("--config"), ini, QStringLiteral("--to"), QStringLiteral("ann"),
                               QStringLiteral("--markdown"), md});
    ASSERT_EQ(r.exitCode, send::Sent) << r.err.toStdString();
    frmCorvidel &w = *lan.window;
    ASSERT_TRUE(waitFor(
        [&] { return w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QStringLiteral("db2 at 95%")); }));
    const QTextDocument &doc = *w.rtfMsgIn->document();
    EXPECT_EQ(listedItems(doc), 2);
    EXPECT_TRUE(hasLink(doc, QStringLiteral("https://wiki.example.org/disk")));
    // No Markdown markup characters remain in the text the station shows.
    EXPECT_FALSE(w.rtfMsgIn->toPlainText().contains(QLatin1Char('#')));
    EXPECT_FALSE(w.rtfMsgIn->toPlainText().contains(QLatin1Char('*')));
}

TEST_F(SendProgram, TheMonitoringHookSendsItsAlertAsMarkdownOnStandardInput)
{
    // Runs the example hook with the build folder first on PATH, so the script finds this
    // corvidel-send. The NOTIFICATIONTYPE and HOST variables supply the alert.
    const SendRun r = runProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral(CORVIDEL_SOURCE_DIR "/docs/examples/corvidel-notify-hook")}, {},
        {{QStringLiteral("PATH"), QStringLiteral(CORVIDEL_BIN_DIR ":") + qEnvironmentVariable("PATH")},
         {QStringLiteral("CORVIDEL_CONFIG"), ini},
         {QStringLiteral("CORVIDEL_TO"), QStringLiteral("ann")},
         {QStringLiteral("NOTIFICATIONTYPE"), QStringLiteral("PROBLEM")},
         {QStringLiteral("HOSTNAME"), QStringLiteral("db1")},
         {QStringLiteral("HOSTSTATE"), QStringLiteral("DOWN")},
         {QStringLiteral("HOSTOUTPUT"), QStringLiteral("PING CRITICAL - Packet loss = 100%")}});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    frmCorvidel &w = *lan.window;
    ASSERT_TRUE(waitFor(
        [&] { return w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QStringLiteral("PING CRITICAL")); }));
    const QString shown = w.rtfMsgIn->toPlainText();
    // The heading is rendered from the alert fields, and no "## " is left in the text.
    EXPECT_TRUE(shown.contains(QStringLiteral("PROBLEM: db1 is DOWN"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("## ")));
    EXPECT_EQ(listedItems(*w.rtfMsgIn->document()), 2);
    EXPECT_TRUE(shown.contains(QStringLiteral("From: Monitoring, ")));
}

TEST_F(SendProgram, FailuresGiveTheirCodeAndLeaveNoFile)
{
    // A second settings file whose data folder is gone.
    const QString gone = lan.folder.m_dir.filePath(QStringLiteral("gone.ini"));
    // A settings file whose data path does not exist.
    writeAll(gone, "[DataPath]\r\nPath=/nonexistent/corvidel-data\r\n");
    const QString notRtf = lan.folder.m_dir.filePath(QStringLiteral("plain.rtf"));
    // A file with an .rtf name but plain text content, refused both as --file and alongside
    // --text.
    writeAll(notRtf, "just text");
    struct Case
    {
        QStringList args;
        int code;
    } const cases[] = {
        {{QStringLiteral("--config"), ini, QStringLiteral("--to"), QStringLiteral("nobody"),
          QStringLiteral("--text"), QStringLiteral("x")},
         send::NoSuchRecipient},
        {{QStringLiteral("--config"), ini, QStringLiteral("--to"), QStringLiteral("ann"),
          QStringLiteral("--to"), QStringLiteral("@No Such Group"), QStringLiteral("--text"),
          QStringLiteral("x")},
         send::NoSuchRecipient},
        {{QStringLiteral("--config"), gone, QStringLiteral("--to"), QStringLiteral("ann"),
          QStringLiteral("--text"), QStringLiteral("x")},
         send::DataFolderUnreachable},
        {{QStringLiteral("--config"), ini, QStringLiteral("--text"), QStringLiteral("x")},
         send::BadArguments},
        {{QStringLiteral("--config"), ini, QStringLiteral("--to"), QStringLiteral("ann"),
          QStringLiteral("--text"), QStringLiteral("x"), QStringLiteral("--markdown"), notRtf},
         send::BadArguments},
        {{QStringLiteral("--config"), ini, QStringLiteral("--to"), QStringLiteral("ann"),
          QStringLiteral("--file"), notRtf},
         send::BadArguments},
        {{QStringLiteral("--config"), ini, QStringLiteral("--to"), QStringLiteral("ann"),
          QStringLiteral("--text"), QStringLiteral("   ")},
         send::BadArguments},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const SendRun r = runSend(c.args);
        EXPECT_EQ(r.exitCode, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("corvidel-send: "))) << r.err.toStdString();
        // After every failure the Messages folder is still empty, so no partial file is left.
        EXPECT_TRUE(messageFiles(lan.folder).isEmpty());
    }
    // The sender must not create a missing data folder.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent/corvidel-data")));
    // The window may never have been built, since nothing arrived. Either way it lists no message.
    EXPECT_EQ(lan.window->isWindowBuilt() ? lan.window->lvMsg->topLevelItemCount() : 0, 0);
}

TEST_F(SendProgram, SignedWithTheUsersKeyOrRefusedWhenTheKeyIsUnsafe)
{
    // The running station is dropped before the key is created and trusted, and then started again
    // afterwards.
    lan.window.reset();
    signing::KeyPair key;
    const QString keyPath = signing::defaultKeyPath();
    QFile::remove(keyPath);
    // createKeyFile returns false on success, as all the tests here take it.
    ASSERT_FALSE(signing::createKeyFile(keyPath, true, key));
    // Trusts the new key in the trusted-keys file that belongs to this settings file.
    writeAll(signing::trustedKeysPath(ini),
             signing::publicLine(key, QStringLiteral("hook@pc0")).toUtf8() + "\n");
    ASSERT_EQ(lan.start(), 0);

    const SendRun r = runSend({QStringLiteral("--config"), ini, QStringLiteral("--to"), QStringLiteral("ann"),
                               QStringLiteral("--text"), QStringLiteral("Signed alert")});
    ASSERT_EQ(r.exitCode, send::Sent) << r.err.toStdString();
    frmCorvidel &w = *lan.window;
    ASSERT_TRUE(waitFor(
        [&] { return w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QStringLiteral("Signed alert")); }));
    // Column 2's unverified flag is false, so the station verified the signature.
    EXPECT_FALSE(w.lvMsg->topLevelItem(0)->data(2, MessageStore::UnverifiedRole).toBool());

    // A key others may read is refused, and nothing is sent.
    QFile::setPermissions(keyPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QStringList before = messageFiles(lan.folder);
    const SendRun refused = runSend({QStringLiteral("--config"), ini, QStringLiteral("--to"),
                                     QStringLiteral("ann"), QStringLiteral("--text"), QStringLiteral("x")});
    EXPECT_EQ(refused.exitCode, send::KeyRefused);
    EXPECT_EQ(messageFiles(lan.folder), before);
    // The default key path is shared with the other tests, so it is removed here.
    QFile::remove(keyPath);
}

// The user's signing key, trusted by the stations of `folder` (and by the sender, which reads
// the same trusted-keys file): receipts and messages are then signed and verified.
signing::KeyPair trustOwnKey(const StationFolder &folder)
{
    // Removing any old key first makes createKeyFile write a fresh one.
    signing::KeyPair key;
    QFile::remove(signing::defaultKeyPath());
    EXPECT_FALSE(signing::createKeyFile(signing::defaultKeyPath(), true, key));
    writeAll(signing::trustedKeysPath(folder.ini()),
             signing::publicLine(key, QStringLiteral("me@pc0")).toUtf8() + "\n");
    return key;
}

TEST(ReadReceipts, WaitReadEndsWhenEveryAddressedUserHasSeenTheMessage)
{
    // For a single user and for a group that contains ann.
    for (const char *to : {"ann", "@All Users"}) {
        SCOPED_TRACE(to);
        LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
        trustOwnKey(lan.folder);
        ASSERT_EQ(lan.start(), 0);
        // Ann comes to the window once the message is on it: that is reading it.
        QTimer reader;
        // Every 50 ms, once the message is in the window, the window is activated. The station
        // counts that as ann reading it.
        QObject::connect(&reader, &QTimer::timeout, [&] {
            frmCorvidel &w = *lan.window;
            if (w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QStringLiteral("Read me")) && !w.isActiveWindow())
                w.activateWindow();
        });
        reader.start(50);
        const SendRun r = runSend({QStringLiteral("--config"), lan.folder.ini(), QStringLiteral("--to"),
                                   QString::fromUtf8(to), QStringLiteral("--text"), QStringLiteral("Read me"),
                                   QStringLiteral("--wait-read"), QStringLiteral("20")});
        EXPECT_EQ(r.exitCode, send::Sent) << r.err.toStdString();
        // With the receipt in, the sender reports who read it and when.
        EXPECT_TRUE(r.out.contains(QStringLiteral("ann read it at "))) << r.out.toStdString();
        // The receipt went out once, signed.
        int receipts = 0;
        // heard holds the datagrams the LanStation saw. Exactly one receipt means it went out
        // once.
        for (const QByteArray &d : std::as_const(lan.heard))
            receipts += d.startsWith("rcp|") ? 1 : 0;
        EXPECT_EQ(receipts, 1);
    }
    QFile::remove(signing::defaultKeyPath());
}

TEST(ReadReceipts, NoReceiptWhileTheMessageIsNotShownOrTheSiteTurnedThemOff)
{
    struct Case
    {
        const char *notify;
        QByteArray sysIni;
    } const cases[] = {
        {"f", {}}, // flashing in the task bar: listed, never shown
        {"p", "[WinSock]\r\nPort=47391\r\n[Messages]\r\nReadReceipts=false\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notify);
        LanStation lan(QStringLiteral("c"), QString::fromLatin1(c.notify));
        trustOwnKey(lan.folder);
        if (!c.sysIni.isEmpty())
            writeAll(lan.folder.data() + QStringLiteral("/CorvidelSys.ini"), c.sysIni);
        ASSERT_EQ(lan.start(), 0);
        const SendRun r = runSend({QStringLiteral("--config"), lan.folder.ini(), QStringLiteral("--to"),
                                   QStringLiteral("ann"), QStringLiteral("--text"), QStringLiteral("Read me"),
                                   QStringLiteral("--wait-read"), QStringLiteral("2")});
        // With no receipt within 2 seconds the sender ends with ReceiptsIncomplete and names ann
        // on stderr.
        EXPECT_EQ(r.exitCode, send::ReceiptsIncomplete) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Not read by: ann"))) << r.err.toStdString();
        // The message was still delivered in both cases.
        EXPECT_EQ(lan.window->lvMsg->topLevelItemCount(), 1);
    }
    QFile::remove(signing::defaultKeyPath());
}

TEST(ReadReceipts, ForgedReplayedOrUnsignedReceiptsDoNotMarkRead)
{
    // With notify "f" the station never shows the message, so it sends no real receipt of its own.
    LanStation lan(QStringLiteral("c"), QStringLiteral("f"));
    const signing::KeyPair trusted = trustOwnKey(lan.folder);
    signing::KeyPair stranger;
    // The stranger's key goes in the temporary folder and is never trusted.
    ASSERT_FALSE(
        signing::createKeyFile(lan.folder.m_dir.filePath(QStringLiteral("stranger.key")), false, stranger));
    ASSERT_EQ(lan.start(), 0);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(kSend, {QStringLiteral("--config"), lan.folder.ini(), QStringLiteral("--to"),
                    QStringLiteral("ann"), QStringLiteral("--text"), QStringLiteral("Read me"),
                    QStringLiteral("--wait-read"), QStringLiteral("4")});
    ASSERT_TRUE(waitFor([&] { return p.canReadLine(); }, 20000));
    // The sender prints the file name first, then keeps waiting for receipts.
    const QString file = QString::fromUtf8(p.readLine()).trimmed();
    ASSERT_TRUE(waitFor([&] { return lan.window->lvMsg && lan.window->lvMsg->topLevelItemCount() == 1; }));
    // Column 2 is the sender's name as the station recorded it. The forged receipts address it.
    const QString from = lan.window->lvMsg->topLevelItem(0)->text(2);
    const QString receipt = receipt::build(from, QStringLiteral("ann"), file).text;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // In order: unsigned; signed by an untrusted key; signed ten minutes ago; and bob's signed
    // receipt with the name changed, so its signature no longer matches.
    const QStringList forged{
        receipt,                                        // unsigned
        signing::sign(receipt, stranger, now),          // a key nobody trusts
        signing::sign(receipt, trusted, now - 10 * 60), // an old one played again
        signing::sign(receipt::build(from, QStringLiteral("bob"), file).text, trusted, now)
            .replace(QStringLiteral("|bob|"), QStringLiteral("|ann|")), // another reader's, edited
    };
    for (const QString &d : forged)
        lan.send(d);
    ASSERT_TRUE(waitFor([&] { return p.state() == QProcess::NotRunning; }, 20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // None of the four marks ann as read. The sender reports ann's receipt as unverified.
    EXPECT_EQ(p.exitCode(), send::ReceiptsIncomplete) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("ann: unverified receipt"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("read it at")));
    QFile::remove(signing::defaultKeyPath());
}

// Receipts wait for the sent-messages file's lock away from the window's thread. While another
// writer holds it, a flood of forged receipts and the true ones come, then a message: it is
// listed at once, and the true receipts are kept once the lock is let go.
TEST(ReadReceipts, KeptAwayFromTheWindowWhileAnotherWriterHoldsTheFile)
{
    LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
    const signing::KeyPair key = trustOwnKey(lan.folder);
    ASSERT_EQ(lan.start(), 0);
    // Removed so the file holds only the message recorded below.
    const QString path = SentMessages::defaultPath();
    QFile::remove(path);
    const QString sent = QStringLiteral("20261213100000.rtf");
    ASSERT_FALSE(
        SentMessages::recordSent(path, sent, QDateTime::currentDateTime(),
                                 {QStringLiteral("bob"), QStringLiteral("carl"), QStringLiteral("dan")}));
    // A message file for the usr datagram sent after the receipts.
    writeAll(lan.folder.data() + QStringLiteral("/Messages/20261213100500.rtf"), "{\\rtf1 Still heard\\par}");
    // Returns an empty map if the file fails to load or does not hold exactly one message, so a
    // comparison fails instead of crashing.
    const auto readers = [&] {
        QMap<QString, SentMessages::ReadState> states;
        SentMessages file(path);
        if (file.load() || file.messages().size() != 1)
            return states;
        for (const SentMessages::Reader &r : file.messages().at(0).readers)
            states.insert(r.login, r.state);
        return states;
    };

    // Opened without O_CREAT, so the lock file must already exist after recordSent. Holding its
    // lock makes every other writer wait.
    const int fd = ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto holder = std::make_unique<FileLock>();
    ASSERT_FALSE(holder->acquire(fd, path));

    const QString me = lan.st.gsUserName;
    // 300 receipts for files never recorded. They must not keep the window's thread busy.
    for (int i = 0; i < 300; ++i) // for messages never sent
        lan.send(receipt::build(me, QStringLiteral("eve"),
                                QStringLiteral("2026121311%1.rtf").arg(i, 4, 10, QLatin1Char('0')))
                     .text);
    // Bob's unsigned receipt comes before his signed one, and carl's is unsigned only.
    lan.send(receipt::build(me, QStringLiteral("bob"), sent).text); // unsigned
    lan.send(signing::sign(receipt::build(me, QStringLiteral("bob"), sent).text, key,
                           QDateTime::currentSecsSinceEpoch()));
    lan.send(receipt::build(me, QStringLiteral("carl"), sent).text); // unsigned
    lan.send(QStringLiteral("usr|ann|admin|20261213100500.rtf"));
    ASSERT_TRUE(lan.window->isWindowBuilt());
    // The message is listed while the lock is still held, so the receipts did not block the
    // window.
    EXPECT_EQ(lan.window->lvMsg->topLevelItemCount(), 1);
    using S = SentMessages::ReadState;
    const QMap<QString, S> unread{{QStringLiteral("bob"), S::Unread},
                                  {QStringLiteral("carl"), S::Unread},
                                  {QStringLiteral("dan"), S::Unread}};
    // Nothing reached the file while the lock was held.
    EXPECT_EQ(readers(), unread) << "written past the lock";

    holder.reset();
    ::close(fd);
    // After the lock is released, bob's signed receipt wins over his unsigned one, carl's stays
    // unverified, and dan sent none.
    const QMap<QString, S> kept{{QStringLiteral("bob"), S::Read},
                                {QStringLiteral("carl"), S::Unverified},
                                {QStringLiteral("dan"), S::Unread}};
    EXPECT_TRUE(waitFor([&] { return readers() == kept; }, 20000));
    // The station is dropped before the files are removed, so it cannot write them again.
    lan.window.reset();
    QFile::remove(path);
    QFile::remove(signing::defaultKeyPath());
}

TEST(ReadReceipts, TheReceiptDatagram)
{
    EXPECT_EQ(
        receipt::build(QStringLiteral("admin"), QStringLiteral("ann"), QStringLiteral("20261213100000.rtf"))
            .text,
        QStringLiteral("rcp|admin|ann|20261213100000.rtf"));
    // A pipe in a name would shift the fields, so the build reports a fault.
    EXPECT_TRUE(
        receipt::build(QStringLiteral("ad|min"), QStringLiteral("ann"), QStringLiteral("x.rtf")).fault);
    const auto r =
        receipt::parse(ParsedDatagram::parse(QStringLiteral("rcp| Admin |ANN|20261213100000.rtf|123 sig")));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sender, QStringLiteral("admin"));
    EXPECT_EQ(r->reader, QStringLiteral("ann"));
    EXPECT_EQ(r->file, QStringLiteral("20261213100000.rtf"));
    for (const char *bad :
         {"rcp|admin|ann", "rcp|admin|ann|../x.rtf", "rcp||ann|x.rtf", "usr|admin|ann|x.rtf"})
        EXPECT_FALSE(receipt::parse(ParsedDatagram::parse(QString::fromLatin1(bad)))) << bad;
    // A station of the old format ignores the keyword: nothing it knows.
    EXPECT_EQ(ParsedDatagram::parse(QStringLiteral("rcp|admin|ann|x.rtf")).command(), Command::Unknown);
}

// Reads a cell's text through the accessibility interface. The result is empty if any step is
// unavailable.
QString cellName(QAbstractItemView *view, int row, int column)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface *table = face ? face->tableInterface() : nullptr;
    QAccessibleInterface *cell = table ? table->cellAt(row, column) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QString();
}

TEST(SentMessagesWindow, TheAdministratorsStationListsWhoHasReadWhatTheUserSent)
{
    QFile::remove(SentMessages::defaultPath());
    LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
    trustOwnKey(lan.folder);
    // Bob has a profile but no running station, so his receipt never comes from one.
    lan.folder.addProfile(QStringLiteral("bob"), QStringLiteral("c"));
    // This user's own administrator station, on the same share.
    const QString me = Identity::fromSystem().login.toLower();
    // An administrator profile for this user's own login, lowercased to match the identity.
    lan.folder.addProfile(me, QStringLiteral("a"));
    ASSERT_EQ(lan.start(), 0);
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    ScriptedMessageBox box;
    Station adminSt(box, Identity{me, QStringLiteral("pc0")});
    // A second window for the same user on the same share, which shows the sent-messages list.
    frmCorvidel admin(adminSt, {lan.folder.ini(), QString()});
    ASSERT_EQ(admin.Form_Load(), 0);

    // To ann, whose station shows it, and bob, who has no station running.
    const SendRun r =
        runSend({QStringLiteral("--config"), lan.folder.ini(), QStringLiteral("--to"), QStringLiteral("ann"),
                 QStringLiteral("--to"), QStringLiteral("bob"), QStringLiteral("--text"),
                 QStringLiteral("Fire drill at 3"), QStringLiteral("--wait-read"), QStringLiteral("3")});
    // Bob cannot read it, so the send ends incomplete. The first output line is still the file
    // name.
    ASSERT_EQ(r.exitCode, send::ReceiptsIncomplete) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("ann read it at")));
    const QString file = r.out.section(QLatin1Char('\n'), 0, 0).trimmed();

    auto *item = admin.findChild<QAction *>(QStringLiteral("mnuFileSent"));
    ASSERT_TRUE(item);
    item->trigger();
    auto *window = admin.findChild<SentMessagesWindow *>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // One row per addressed reader, each for the same file. Column 2 is the reader and column 3
    // the state.
    ASSERT_EQ(window->lvSent->topLevelItemCount(), 2);
    QMap<QString, QString> read;
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(cellName(window->lvSent, row, 0), file);
        read.insert(cellName(window->lvSent, row, 2), cellName(window->lvSent, row, 3));
    }
    EXPECT_TRUE(read.value(QStringLiteral("ann")).startsWith(QStringLiteral("Read ")))
        << read.value("ann").toStdString();
    EXPECT_EQ(read.value(QStringLiteral("bob")), QStringLiteral("Not read"));

    // Bob's receipt, unsigned, comes while the window is open: shown, but as unverified.
    lan.send(receipt::build(me, QStringLiteral("bob"), file).text);
    ASSERT_TRUE(waitFor([&] {
        return window->lvSent->topLevelItemCount() == 2 &&
               (window->lvSent->topLevelItem(0)->text(3).startsWith(QStringLiteral("Unverified")) ||
                window->lvSent->topLevelItem(1)->text(3).startsWith(QStringLiteral("Unverified")));
    }));
    QFile::remove(signing::defaultKeyPath());
    QFile::remove(SentMessages::defaultPath());
}

TEST(SentMessagesWindow, OnlyAFreshFirstSeenTrustedReceiptMarksRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sent-messages"));
    ScriptedMessageBox box;
    Station st(box, Identity{QStringLiteral("boss"), QStringLiteral("pc0")});
    st.gsUserName = QStringLiteral("boss");
    using S = SentMessages::ReadState;
    struct Case
    {
        signing::Check check;
        const char *sender;
        S expected;
    } const cases[] = {
        {signing::Check::Verified, "boss", S::Read},     {signing::Check::Unsigned, "boss", S::Unverified},
        {signing::Check::BadKey, "boss", S::Unverified}, {signing::Check::Stale, "boss", S::Unread},
        {signing::Check::Replayed, "boss", S::Unread},   {signing::Check::Verified, "someone", S::Unread},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(signing::describe(c.check).toStdString() + " " + c.sender);
        // Recording the same file again leaves one message with ann unread, so each case starts
        // afresh.
        ASSERT_FALSE(SentMessages::recordSent(path, QStringLiteral("20261213100000.rtf"), st.now(),
                                              {QStringLiteral("ann")}));
        receipt::record(
            st, {QString::fromLatin1(c.sender), QStringLiteral("ann"), QStringLiteral("20261213100000.rtf")},
            c.check, path);
        SentMessages sent(path);
        ASSERT_FALSE(sent.load());
        ASSERT_EQ(sent.messages().size(), 1);
        EXPECT_EQ(sent.messages().at(0).readers.at(0).state, c.expected);
    }
    // An unverified receipt after a verified one leaves it read; one for a reader not addressed
    // or a message not sent changes nothing.
    receipt::record(st, {QStringLiteral("boss"), QStringLiteral("ann"), QStringLiteral("20261213100000.rtf")},
                    signing::Check::Verified, path);
    EXPECT_FALSE(receipt::record(
        st, {QStringLiteral("boss"), QStringLiteral("ann"), QStringLiteral("20261213100000.rtf")},
        signing::Check::Unsigned, path));
    EXPECT_FALSE(receipt::record(
        st, {QStringLiteral("boss"), QStringLiteral("eve"), QStringLiteral("20261213100000.rtf")},
        signing::Check::Verified, path));
    EXPECT_FALSE(receipt::record(
        st, {QStringLiteral("boss"), QStringLiteral("ann"), QStringLiteral("20261213100001.rtf")},
        signing::Check::Verified, path));
    // The file stays bounded.
    for (int i = 0; i < SentMessages::MaxMessages + 20; ++i)
        SentMessages::recordSent(path, QStringLiteral("m%1.rtf").arg(i), st.now(), {QStringLiteral("ann")});
    // After MaxMessages+20 more sends only MaxMessages remain. The newest comes first, so index 0
    // is the last one recorded.
    SentMessages sent(path);
    ASSERT_FALSE(sent.load());
    EXPECT_EQ(sent.messages().size(), SentMessages::MaxMessages);
    EXPECT_EQ(sent.messages().at(0).file, QStringLiteral("m%1.rtf").arg(SentMessages::MaxMessages + 19));
}

TEST(SendArguments, HelpAndMistakes)
{
    send::Request req;
    QString error;
    QString shown;
    // --help succeeds and puts the help text in shown.
    EXPECT_TRUE(
        send::parseArguments({QStringLiteral("corvidel-send"), QStringLiteral("--help")}, req, error, shown));
    EXPECT_TRUE(shown.contains(QStringLiteral("--wait-read")));
    send::Request twice;
    ASSERT_TRUE(
        send::parseArguments({QStringLiteral("corvidel-send"), QStringLiteral("--to"), QStringLiteral("ann"),
                              QStringLiteral("--to"), QStringLiteral("ANN"), QStringLiteral("--to"),
                              QStringLiteral("@Ops"), QStringLiteral("--to"), QStringLiteral("@ops")},
                             twice, error, shown));
    // Repeated --to values are merged case-insensitively, and the first spelling is kept. Groups
    // lose their leading @.
    EXPECT_EQ(twice.users, QStringList{QStringLiteral("ann")});
    EXPECT_EQ(twice.groups, QStringList{QStringLiteral("Ops")});
    for (const QStringList &bad :
         {QStringList{QStringLiteral("--to"), QStringLiteral("@")},
          QStringList{QStringLiteral("--to"), QStringLiteral("a|b")},
          QStringList{QStringLiteral("--to"), QStringLiteral("ann"), QStringLiteral("stray")},
          QStringList{QStringLiteral("--to"), QStringLiteral("ann"), QStringLiteral("--wait-read"),
                      QStringLiteral("soon")},
          QStringList{QStringLiteral("--bogus")}}) {
        send::Request r;
        error.clear();
        EXPECT_FALSE(
            send::parseArguments(QStringList{QStringLiteral("corvidel-send")} + bad, r, error, shown))
            << bad.join(u' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace

// A station noting receipts and corvidel-send recording its sends at the same moment, as
// separate writers of one file: every send and every receipt stays.
TEST(SentMessagesFile, WritersAtOnceLoseNothing)
{
    // Four threads each record 30 sends while a fifth notes a receipt for the message recorded
    // first. All of them write the same file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("state/sent-messages"));
    const QDateTime at = QDateTime::currentDateTime();
    ASSERT_FALSE(SentMessages::recordSent(path, QStringLiteral("first.rtf"), at, {QStringLiteral("ann")}));
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        // w is captured by value, so each thread keeps its own number after the loop moves on.
        writers.emplace_back([&, w] {
            for (int n = 0; n < 30; ++n) {
                const QString file = QStringLiteral("w%1-%2.rtf").arg(w).arg(n);
                EXPECT_FALSE(SentMessages::recordSent(path, file, at, {QStringLiteral("ann")}));
            }
        });
    }
    writers.emplace_back([&] {
        bool changed = false;
        EXPECT_FALSE(SentMessages::update(
            path,
            [&](SentMessages &s) {
                return s.noteReceipt(QStringLiteral("first.rtf"), QStringLiteral("ann"), at, true);
            },
            &changed));
        // The update reports a change, because ann was unread before the receipt.
        EXPECT_TRUE(changed);
    });
    for (std::thread &t : writers)
        t.join();
    SentMessages sent(path);
    ASSERT_FALSE(sent.load());
    // 4 × 30 sends plus the first, so no writer's entry was lost.
    EXPECT_EQ(sent.messages().size(), 4 * 30 + 1);
    const auto first =
        std::find_if(sent.messages().cbegin(), sent.messages().cend(),
                     [](const SentMessages::Message &m) { return m.file == QLatin1String("first.rtf"); });
    ASSERT_NE(first, sent.messages().cend());
    // value(0) gives a default reader if the list is empty, so a lost reader fails the comparison
    // instead of crashing.
    EXPECT_EQ(first->readers.value(0).state, SentMessages::ReadState::Read);
}
