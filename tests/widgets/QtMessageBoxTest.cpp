/*
 * Tests the Qt-backed message box: the standard box for each icon, the custom box placed over a
 * registered owner window, how owners are kept, and which box the factory picks. Each modal test
 * hands onModal a callback that receives the widget that appears, checks it and presses a button.
 * The blocking call is made only after that, and its return value is then checked. LogCapture
 * stays alive across the call so the test can also confirm that the message text was written to
 * Qt's log, with "\r" turned into "\n".
 */
#include "widgets/QtMessageBox.h"

#include "platform/ScriptedMessageBox.h"
#include "settings/Station.h"

#include "ModalDriver.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvidel;
using corvidel::test::onModal;

namespace {

// Collects what goes through Qt's message handler while it lives (the handler is
// process-wide, hence the one instance pointer).
class LogCapture
{
public:
    // s_current is set before the handler is installed, so every message routed to handle finds
    // this instance. Only one capture should live at a time, because the static pointer holds just
    // one.
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        // The previous handler is restored before the pointer is cleared, so handle is not left
        // installed while s_current is null.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    // For example, "corvidel|System Message: Backup complete.\nThree files <copied>".
    QStringList lines; // "category|message"

private:
    // The message type is ignored, so debug and warning lines are collected alike.
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (s_current)
            s_current->lines.append(QString::fromUtf8(context.category) + QLatin1Char('|') + message);
    }

    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// One row per icon: name becomes the test-name suffix, icon is passed to standardBox, and shown is
// the QMessageBox icon expected in return, for example Exclamation becomes Warning.
struct StandardRow
{
    const char *name;
    MessageBox::Icon icon;
    QMessageBox::Icon shown;
};

class QtStandardBox : public testing::TestWithParam<StandardRow>
{
};

// The "<copied>" text must come back unchanged because the box is expected to use plain text, not
// rich text.
TEST_P(QtStandardBox, ShowsTextCaptionAndIconWithOneOkButton)
{
    const StandardRow &row = GetParam();
    QtMessageBox box;
    LogCapture log;
    onModal([&row](QWidget *w) {
        auto *mb = qobject_cast<QMessageBox *>(w);
        EXPECT_NE(mb, nullptr);
        // Closing whatever appeared lets the blocking call return, so a wrong widget fails the
        // test instead of hanging it.
        if (!mb) {
            w->close();
            return;
        }
        EXPECT_EQ(mb->windowTitle(), QStringLiteral("System Message"));
        EXPECT_EQ(mb->icon(), row.shown);
        EXPECT_EQ(mb->text(), QStringLiteral("Backup complete.\nThree files <copied>"));
        EXPECT_EQ(mb->textFormat(), Qt::PlainText);
        EXPECT_EQ(mb->buttons().size(), 1);
        EXPECT_EQ(mb->standardButtons(), QMessageBox::Ok);
        mb->button(QMessageBox::Ok)->click();
    });

    const int answer = box.standardBox(QStringLiteral("Backup complete.\rThree files <copied>"),
                                       QStringLiteral("System Message"), row.icon);

    EXPECT_EQ(answer, MessageBox::Ok);
    EXPECT_TRUE(
        log.lines.contains(QStringLiteral("corvidel|System Message: Backup complete.\nThree files <copied>")))
        << log.lines.join(QLatin1Char('\n')).toStdString();
}

// The last argument names each instance after its row, for example
// Icons/QtStandardBox.ShowsTextCaptionAndIconWithOneOkButton/exclamation.
INSTANTIATE_TEST_SUITE_P(
    Icons, QtStandardBox,
    testing::Values(StandardRow{"none", MessageBox::Icon::None, QMessageBox::NoIcon},
                    StandardRow{"information", MessageBox::Icon::Information, QMessageBox::Information},
                    StandardRow{"exclamation", MessageBox::Icon::Exclamation, QMessageBox::Warning},
                    StandardRow{"critical", MessageBox::Icon::Critical, QMessageBox::Critical},
                    StandardRow{"question", MessageBox::Icon::Question, QMessageBox::Question}),
    [](const auto &info) { return std::string(info.param.name); });

// The ScriptedMessageBox exists only because Station needs one.
TEST(QtOwnBox, IsPlacedOverTheRegisteredOwnerAndAnswers)
{
    QtMessageBox box;
    ScriptedMessageBox unused;
    Station st(unused, Identity{QStringLiteral("ann"), QStringLiteral("desk1")});
    box.setStation(&st);
    QWidget mainWindow;
    mainWindow.setGeometry(120, 80, 640, 420);
    mainWindow.show();
    // The window must be exposed before it is used, so that its frame geometry is real when the
    // dialog's centre is compared with it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    registerOwnerWindow(box, QStringLiteral("popup"), &mainWindow);
    EXPECT_EQ(box.ownerWindow(QStringLiteral("popup")), &mainWindow);

    MsgBoxBlock b;
    b.sOwner = QStringLiteral("popup");
    b.iIcon = msgicon::Question;
    b.sMsg = QStringLiteral("Delete this file?\rIt cannot be undone.");
    b.sBtn1 = QStringLiteral("&No");
    b.sBtn2 = QStringLiteral("&Yes");
    LogCapture log;
    onModal([&mainWindow](QWidget *w) {
        auto *own = qobject_cast<frmCorvidelMsgBox *>(w);
        EXPECT_NE(own, nullptr);
        if (!own) {
            w->close();
            return;
        }
        EXPECT_EQ(own->parentWidget(), &mainWindow);
        // Centres may differ by at most one pixel on each axis.
        const QPoint offset =
            test::doubleCentre(own->frameGeometry()) - test::doubleCentre(mainWindow.frameGeometry());
        EXPECT_LE(std::abs(offset.x()), 1);
        EXPECT_LE(std::abs(offset.y()), 1);
        own->cmdMsgBox[2]->click();
    });

    // Pressing button 2 makes ownBox return 2 and store it in iResult. It also clears the message,
    // the owner and the icon in the block.
    EXPECT_EQ(box.ownBox(b), 2);

    EXPECT_EQ(b.iResult, 2);
    EXPECT_TRUE(b.sMsg.isEmpty());
    EXPECT_TRUE(b.sOwner.isEmpty());
    EXPECT_EQ(b.iIcon, 0);
    EXPECT_TRUE(
        log.lines.contains(QStringLiteral("corvidel|Corvidel: Delete this file?\nIt cannot be undone.")))
        << log.lines.join(QLatin1Char('\n')).toStdString();
}

// After the widget is destroyed, looking up its owner name gives nullptr rather than a dangling
// pointer.
TEST(QtOwnBox, ForgetsAnOwnerThatWentAway)
{
    QtMessageBox box;
    auto w = std::make_unique<QWidget>();
    box.setOwnerWindow(QStringLiteral("schedule"), w.get());
    w.reset();
    EXPECT_EQ(box.ownerWindow(QStringLiteral("schedule")), nullptr);
}

// On the offscreen platform the factory returns a ConsoleMessageBox for both values of noDialogs.
TEST(CreateMessageBox, NobodyToAnswerMeansTheConsole)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    for (bool noDialogs : {true, false}) {
        std::unique_ptr<MessageBox> box = createMessageBox(noDialogs);
        EXPECT_NE(dynamic_cast<ConsoleMessageBox *>(box.get()), nullptr) << noDialogs;
        // Owners mean nothing to it, and registering one is harmless.
        QWidget owner;
        registerOwnerWindow(*box, QStringLiteral("popup"), &owner);
    }
}

} // namespace
