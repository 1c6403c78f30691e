#include "StationWindow.h"

#include "TestSupport.h"
#include "app/MessageStore.h"
#include "platform/Signing.h"
#include "send/SendCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

const QString kSend = QStringLiteral(CORVIDEL_BIN_DIR "/corvidel-send");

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
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : extraEnv)
        env.insert(name, value);
    // A hook has no display: none may be reached.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    SendRun r;
    if (!p.waitForStarted(10000))
        return r;
    p.write(input);
    p.closeWriteChannel();
    if (!waitFor([&] { return p.state() == QProcess::NotRunning; }, 30000)) {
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

QStringList messageFiles(const StationFolder &folder)
{
    return QDir(folder.data() + QStringLiteral("/Messages")).entryList(QDir::Files | QDir::Hidden);
}

bool hasLink(const QTextDocument &doc, const QString &href)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == href)
                return true;
    return false;
}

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
        ASSERT_EQ(lan.start(), 0);
        ini = lan.folder.ini();
    }

    LanStation lan{QStringLiteral("c"), QStringLiteral("p")};
    QString ini;
};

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
        const QString file = r.out.trimmed();
        EXPECT_EQ(messageFiles(lan.folder), QStringList{file});
        frmCorvidel &w = *lan.window;
        ASSERT_TRUE(waitFor(
            [&] { return w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QString::fromUtf8(c.text)); }));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.rtfMsgIn->toPlainText().contains(QStringLiteral("From: ")));
        ASSERT_EQ(w.lvMsg->topLevelItemCount(), 1);
        EXPECT_EQ(w.lvMsg->topLevelItem(0)->text(1), file);
    }
}

TEST_F(SendProgram, StandardInputAndTheFromName)
{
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

TEST_F(SendProgram, MarkdownArrivesWithItsListAndLink)
{
    const QString md = lan.folder.m_dir.filePath(QStringLiteral("alert.md"));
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
    EXPECT_FALSE(w.rtfMsgIn->toPlainText().contains(QLatin1Char('#')));
    EXPECT_FALSE(w.rtfMsgIn->toPlainText().contains(QLatin1Char('*')));
}

TEST_F(SendProgram, TheMonitoringHookSendsItsAlertAsMarkdownOnStandardInput)
{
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
    EXPECT_TRUE(shown.contains(QStringLiteral("PROBLEM: db1 is DOWN"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("## ")));
    EXPECT_EQ(listedItems(*w.rtfMsgIn->document()), 2);
    EXPECT_TRUE(shown.contains(QStringLiteral("From: Monitoring, ")));
}

TEST_F(SendProgram, FailuresGiveTheirCodeAndLeaveNoFile)
{
    // A second settings file whose data folder is gone.
    const QString gone = lan.folder.m_dir.filePath(QStringLiteral("gone.ini"));
    writeAll(gone, "[DataPath]\r\nPath=/nonexistent/corvidel-data\r\n");
    const QString notRtf = lan.folder.m_dir.filePath(QStringLiteral("plain.rtf"));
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
        EXPECT_TRUE(messageFiles(lan.folder).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent/corvidel-data")));
    EXPECT_EQ(lan.window->isWindowBuilt() ? lan.window->lvMsg->topLevelItemCount() : 0, 0);
}

TEST_F(SendProgram, SignedWithTheUsersKeyOrRefusedWhenTheKeyIsUnsafe)
{
    lan.window.reset();
    signing::KeyPair key;
    const QString keyPath = signing::defaultKeyPath();
    QFile::remove(keyPath);
    ASSERT_FALSE(signing::createKeyFile(keyPath, true, key));
    writeAll(signing::trustedKeysPath(ini),
             signing::publicLine(key, QStringLiteral("hook@pc0")).toUtf8() + "\n");
    ASSERT_EQ(lan.start(), 0);

    const SendRun r = runSend({QStringLiteral("--config"), ini, QStringLiteral("--to"), QStringLiteral("ann"),
                               QStringLiteral("--text"), QStringLiteral("Signed alert")});
    ASSERT_EQ(r.exitCode, send::Sent) << r.err.toStdString();
    frmCorvidel &w = *lan.window;
    ASSERT_TRUE(waitFor(
        [&] { return w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QStringLiteral("Signed alert")); }));
    EXPECT_FALSE(w.lvMsg->topLevelItem(0)->data(2, MessageStore::UnverifiedRole).toBool());

    // A key others may read is refused, and nothing is sent.
    QFile::setPermissions(keyPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QStringList before = messageFiles(lan.folder);
    const SendRun refused = runSend({QStringLiteral("--config"), ini, QStringLiteral("--to"),
                                     QStringLiteral("ann"), QStringLiteral("--text"), QStringLiteral("x")});
    EXPECT_EQ(refused.exitCode, send::KeyRefused);
    EXPECT_EQ(messageFiles(lan.folder), before);
    QFile::remove(keyPath);
}

TEST(SendArguments, HelpAndMistakes)
{
    send::Request req;
    QString error;
    QString shown;
    EXPECT_TRUE(
        send::parseArguments({QStringLiteral("corvidel-send"), QStringLiteral("--help")}, req, error, shown));
    EXPECT_TRUE(shown.contains(QStringLiteral("--wait-read")));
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
