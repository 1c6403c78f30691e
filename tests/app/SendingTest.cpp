/*
 * Runs an administrator station (ann) and a user station (bob) in one process, with a listener
 * that records every datagram sent to the shared port. SetUp starts both stations and throws away
 * their start-up datagrams, so each test counts only its own traffic. compose types formatted text
 * into the administrator's editor. answerDialog arms a timer that drives the send dialog, so it
 * must be called before cmdSend_Click opens that dialog. The tests then check three things: the
 * datagrams on the wire, the sender's flags and frame title, and what the receiving window shows,
 * including the refusals for blank, cancelled and repeated sends.
 */
#include "StationWindow.h"

#include "TestSupport.h"
#include "app/StationTray.h"
#include "directory/UsrFile.h"
#include "platform/ProfileFile.h"
#include "protocol/Endpoint.h"
#include "recipients/frmCorvidelSndMsg.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

// The port the listener binds to hear both stations' datagrams.
constexpr quint16 kPort = 47391;

// Two stations of one LAN in one process: an administrator and a user, each with its own
// identity, runtime folder and endpoint on the shared port, and a listener on that port.
class TwoStations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only bob is started, but carl, dora and eve also get profiles so the send dialog has
        // more users to list.
        folder.addProfile(QStringLiteral("ann"), QStringLiteral("a"));
        for (const char *login : {"bob", "carl", "dora", "eve"})
            folder.addProfile(QString::fromLatin1(login), QStringLiteral("c"));
        // The listener is bound and connected before either station starts, so the start-up
        // datagrams counted below are caught.
        listener.bind(kPort);
        QObject::connect(&listener, &Endpoint::datagramReceived,
                         [this](const QByteArray &b) { heard.append(b); });
        admin = start(QStringLiteral("ann"), adminBox, adminSt);
        user = start(QStringLiteral("bob"), userBox, userSt);
        // Each start-up's own zero-length datagram first.
        ASSERT_TRUE(waitFor([this] { return heard.size() >= 2; }));
        heard.clear();
    }

    // XDG_RUNTIME_DIR is process-wide, so it is set to a per-login folder just before each Station
    // is built, keeping the two stations' runtime files apart.
    std::unique_ptr<frmCorvidel> start(const QString &login, ScriptedMessageBox &box, std::unique_ptr<Station> &st)
    {
        const QString runtime = folder.m_dir.filePath(QStringLiteral("run-") + login);
        QDir().mkpath(runtime);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        st = std::make_unique<Station>(box, Identity{login, QStringLiteral("pc-") + login});
        auto w = std::make_unique<frmCorvidel>(*st, StartUpOptions{folder.ini(), QString()});
        // The tray reports itself available, so the tray path is used even under a test display.
        w->trayIcon()->setAvailability([] { return true; });
        // EXPECT rather than ASSERT, because a fatal assertion cannot return the window from a
        // function that has a return value.
        EXPECT_EQ(w->Form_Load(), 0);
        return w;
    }

    // Types a bold, red word and plain text into the administrator's editor.
    void compose()
    {
        // The window must be active before setFocus, or the typing would not reach the editor. An
        // ASSERT failure here leaves compose only; the test goes on.
        admin->trayIcon_Click();
        admin->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(admin.get()));
        QTextEdit *out = admin->rtfMsgOut;
        out->setFocus();
        QTextCharFormat strong;
        strong.setFontWeight(QFont::Bold);
        strong.setForeground(QColor(255, 0, 0));
        QTextCursor cursor = out->textCursor();
        // "Urgent" covers positions 0 to 5 in bold red, and the empty format leaves the rest
        // plain. So position 2 reads bold and position 10 reads plain in the test.
        cursor.insertText(QStringLiteral("Urgent"), strong);
        cursor.insertText(QStringLiteral(" meeting at noon"), QTextCharFormat());
    }

    // Answers the send dialog when it comes up: ticks these rows, then Send (or Cancel).
    void answerDialog(const QStringList &rows, bool send = true)
    {
        // Polls every 20 ms so it can act on a dialog that the later send click opens.
        auto *poll = new QTimer(admin.get());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, rows, send] {
            auto *dlg = admin->findChild<frmCorvidelSndMsg *>();
            if (!dlg || !dlg->isVisible())
                return;
            // Stopped at the first visible dialog so it acts only once. Deletion is deferred
            // because this code runs inside the timer's own timeout.
            poll->deleteLater();
            poll->stop();
            dlg->optSndType[1]->click(); // the users' list
            QTreeWidget *list = dlg->lvSend;
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = list->topLevelItem(i);
                // The Ctrl-click adds each matching row to the selection instead of replacing it.
                // Names missing from column 0 are skipped.
                if (rows.contains(item->text(0)))
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                      list->visualItemRect(item).center());
            }
            // Falls back to reject when Send is disabled, so a dialog is never left open to stall
            // the test.
            if (send && dlg->cmdSend->isEnabled())
                QTest::mouseClick(dlg->cmdSend, Qt::LeftButton);
            else
                dlg->reject();
        });
        poll->start();
    }

    QList<QByteArray> messagesHeard() const
    {
        QList<QByteArray> out;
        for (const QByteArray &b : heard) {
            // Only usr| and grp| messages are kept; zero-length and other datagrams are dropped.
            if (b.startsWith("usr|") || b.startsWith("grp|"))
                out.append(b);
        }
        return out;
    }

    StationFolder folder;
    Endpoint listener;
    QList<QByteArray> heard;
    ScriptedMessageBox adminBox, userBox;
    std::unique_ptr<Station> adminSt, userSt;
    std::unique_ptr<frmCorvidel> admin, user;
};

TEST_F(TwoStations, AFormattedMessageGoesFromTheAdministratorToTheUser)
{
    // Only the administrator's datagrams are counted here: bob's read receipt stays off.
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("Messages"), QStringLiteral("ReadReceipts"),
                                           QStringLiteral("false"), folder.data() + QStringLiteral("/CorvidelSys.ini")));
    compose();
    answerDialog({QStringLiteral("bob"), QStringLiteral("carl"), QStringLiteral("eve")});
    admin->cmdSend_Click();
    // After the three messages arrive, pending events are processed so any extra datagram is
    // counted before the exact total of 4 is checked.
    ASSERT_TRUE(waitFor([&] { return messagesHeard().size() == 3; }));
    QCoreApplication::processEvents();

    // One zero-length datagram of the set-up, then one datagram per chosen user.
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_TRUE(heard.first().isEmpty());
    EXPECT_EQ(heard.size(), 4) << QByteArrayList(heard).join(" / ").toStdString();
    const QList<QByteArray> sent = messagesHeard();
    // The fields are recipient, then sender, in the order of the rows ticked.
    EXPECT_TRUE(sent[0].startsWith("usr|bob|ann|"));
    EXPECT_TRUE(sent[1].startsWith("usr|carl|ann|"));
    EXPECT_TRUE(sent[2].startsWith("usr|eve|ann|"));
    EXPECT_FALSE(adminSt->gbSendReady);
    EXPECT_EQ(admin->fraOutMsg->title(), QStringLiteral("Outgoing Message - Sent"));

    // The user lists it and shows the same formatted text.
    ASSERT_TRUE(waitFor([&] { return user->rtfMsgIn->toPlainText().startsWith(QStringLiteral("Urgent")); }));
    EXPECT_EQ(user->lvMsg->topLevelItemCount(), 1);
    // Column 2 of the receiver's list holds the sender's login.
    EXPECT_EQ(user->lvMsg->topLevelItem(0)->text(2), QStringLiteral("ann"));
    QTextCursor c(user->rtfMsgIn->document());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
    c.setPosition(10);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(user->rtfMsgIn->toPlainText().contains(QStringLiteral("From: ann")));
    EXPECT_TRUE(user->isVisible());

    // The same message cannot be sent twice.
    admin->cmdSend_Click();
    // The repeated send is refused through the message box, owned by "popup", and nothing is
    // queued.
    ASSERT_EQ(adminBox.shown().size(), 1);
    EXPECT_EQ(adminBox.shown()[0].text, QStringLiteral("The current message has been already sent..."));
    EXPECT_EQ(adminBox.shown()[0].owner, QStringLiteral("popup"));
}

TEST_F(TwoStations, NothingIsSentForBlanksOrACancelledDialog)
{
    admin->trayIcon_Click();
    admin->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(admin.get()));
    // Three spaces count as no text, so the send is refused before any dialog opens.
    QTest::keyClicks(admin->rtfMsgOut, QStringLiteral("   "));
    admin->cmdSend_Click();
    ASSERT_EQ(adminBox.shown().size(), 1);
    EXPECT_EQ(adminBox.shown()[0].text, QStringLiteral("There is no message text to send..."));

    compose();
    answerDialog({QStringLiteral("bob")}, false);
    admin->cmdSend_Click();
    // Nothing is being waited for here, so a fixed 200 ms pause gives a stray datagram time to
    // show up.
    QTest::qWait(200);
    EXPECT_TRUE(messagesHeard().isEmpty());
    // Cancelling keeps the message marked unsent.
    EXPECT_TRUE(adminSt->gbMsgUnsent);
    EXPECT_FALSE(user->isWindowBuilt()); // nothing arrived
}

} // namespace
