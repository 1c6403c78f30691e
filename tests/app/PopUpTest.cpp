// A message comes up beside the user's work: shown above it without taking the keyboard, kept
// above until the user comes to it, marked as read only when the user acts on it; where no tray
// is, a notification that stays carries it and its "Open" brings the window.

#include "StationWindow.h"

#include "TestSupport.h"
#include "app/ArrivalNotice.h"
#include "app/StationTray.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

qsizetype receipts(const LanStation &lan)
{
    qsizetype n = 0;
    for (const QByteArray &d : lan.heard)
        n += d.startsWith("rcp|") ? 1 : 0;
    return n;
}

bool keptAbove(QWidget &w)
{
    return w.windowHandle() && w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// The user typing in a window of another program; null when it did not get the keyboard.
std::unique_ptr<QLineEdit> userAtWork()
{
    auto work = std::make_unique<QLineEdit>();
    work->show();
    work->activateWindow();
    if (!QTest::qWaitForWindowActive(work.get()))
        return nullptr;
    return work;
}

void arrive(LanStation &lan, const QByteArray &rtf)
{
    writeAll(lan.folder.data() + QStringLiteral("/Messages/20261212101010.rtf"), rtf);
    lan.send(QStringLiteral("usr|ann|admin|20261212101010.rtf"));
}

} // namespace

TEST(PopUp, ShownAboveTheUsersWorkWithoutTheKeyboardAndReadOnlyWhenTheUserActs)
{
    // The user types in a window of another program.
    const auto work = userAtWork();
    ASSERT_TRUE(work);
    LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
    ASSERT_EQ(lan.start(), 0);
    frmCorvidel &w = *lan.window;
    arrive(lan, "{\\rtf1 Fire drill at ten\\par}");
    ASSERT_TRUE(waitFor([&] { return w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QStringLiteral("Fire")); }));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(keptAbove(w));
    EXPECT_EQ(QApplication::activeWindow(), work.get());
    // Shown is not read.
    QTest::qWait(300);
    EXPECT_EQ(receipts(lan), 0);

    // The user scrolls the message: read, once.
    QWheelEvent wheel(QPointF(10, 10), w.rtfMsgIn->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.rtfMsgIn->viewport(), &wheel);
    EXPECT_TRUE(waitFor([&] { return receipts(lan) == 1; }));
    // Coming to the window: no longer held above the others, and no second receipt.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_FALSE(keptAbove(w));
    QTest::qWait(200);
    EXPECT_EQ(receipts(lan), 1);
}

TEST(PopUp, ComingToTheWindowIsReadingIt)
{
    LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
    ASSERT_EQ(lan.start(), 0);
    frmCorvidel &w = *lan.window;
    const auto work = userAtWork();
    ASSERT_TRUE(work);
    arrive(lan, "{\\rtf1 Lunch is served\\par}");
    ASSERT_TRUE(waitFor([&] { return w.rtfMsgIn && w.rtfMsgIn->toPlainText().contains(QStringLiteral("Lunch")); }));
    QTest::qWait(200);
    EXPECT_EQ(receipts(lan), 0);
    // The tray's "Open Corvidel": the window takes the keyboard.
    w.trayIcon_Click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(waitFor([&] { return receipts(lan) == 1; }));
}

TEST(ArrivalNotice, FirstLinesOfTheText)
{
    const struct
    {
        QString text;
        QString body;
    } cases[] = {
        {QStringLiteral("From: admin\n\n  Fire drill at ten  \nLeave by the stairs\nTake nothing\nMore\nMore"),
         QStringLiteral("From: admin\nFire drill at ten\nLeave by the stairs\nTake nothing")},
        {QString(), QString()},
        {QString(400, QLatin1Char('x')), QString(299, QLatin1Char('x')) + QChar(0x2026)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArrivalNotice::firstLines(c.text), c.body);
}

// Run by with-notifications.py, which gives this process a session bus with a notification
// server (python3-dbusmock's notification_daemon) and nothing else.
class Notifications : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().interface() ||
            !QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.Notifications")))
            GTEST_SKIP() << "only run by with-notifications.py";
    }

    static QDBusMessage mockCall(const QString &method, const QVariantList &args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.DBus.Mock"), method);
        m.setArguments(args);
        return QDBusConnection::sessionBus().call(m);
    }

    // The arguments of each Notify call the server received.
    static QList<QVariantList> notifyCalls()
    {
        QList<QVariantList> calls;
        const QDBusMessage reply = mockCall(QStringLiteral("GetMethodCalls"), {QStringLiteral("Notify")});
        if (reply.arguments().isEmpty())
            return calls;
        const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            qulonglong stamp = 0;
            QVariantList args;
            arg.beginStructure();
            arg >> stamp >> args;
            arg.endStructure();
            QVariantList plain;
            for (const QVariant &v : args)
                plain << (v.canConvert<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v);
            calls << plain;
        }
        arg.endArray();
        return calls;
    }
};

TEST_F(Notifications, WithoutATrayAMessageIsCarriedByANotificationThatStaysAndOpensTheWindow)
{
    const auto work = userAtWork();
    ASSERT_TRUE(work);
    LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
    lan.window = std::make_unique<frmCorvidel>(lan.st, StartUpOptions{lan.folder.ini(), QString()});
    lan.window->trayIcon()->setAvailability([] { return false; });
    ASSERT_EQ(lan.window->Form_Load(), 0);
    frmCorvidel &w = *lan.window;
    mockCall(QStringLiteral("ClearCalls"));
    arrive(lan, "{\\rtf1 Fire drill at ten\\par Leave by the <stairs>\\par}");
    QList<QVariantList> calls;
    ASSERT_TRUE(waitFor([&] { return !(calls = notifyCalls()).isEmpty(); }));
    ASSERT_EQ(calls.size(), 1);
    const QVariantList &n = calls.front();
    ASSERT_EQ(n.size(), 8);
    EXPECT_EQ(n[3].toString(), QStringLiteral("New message from admin"));
    // The message's own lines, escaped for servers that read markup; not the file's name.
    EXPECT_TRUE(n[4].toString().contains(QStringLiteral("Fire drill at ten"))) << n[4].toString().toStdString();
    EXPECT_TRUE(n[4].toString().contains(QStringLiteral("&lt;stairs&gt;"))) << n[4].toString().toStdString();
    EXPECT_FALSE(n[4].toString().contains(QStringLiteral(".rtf")));
    const QStringList actions = n[5].toStringList();
    EXPECT_TRUE(actions.contains(QStringLiteral("open")) && actions.contains(QStringLiteral("Open")));
    EXPECT_TRUE(actions.contains(QStringLiteral("dismiss")) && actions.contains(QStringLiteral("Dismiss")));
    QVariantMap hints;
    const QDBusArgument h = n[6].value<QDBusArgument>();
    h >> hints;
    EXPECT_EQ(hints.value(QStringLiteral("urgency")).toInt(), 2); // a pop-up user's: critical
    EXPECT_EQ(n[7].toInt(), 0);                                    // stays until acted on
    QTest::qWait(200);
    EXPECT_EQ(receipts(lan), 0);

    // "Open": the window comes and takes the keyboard; the message is read.
    mockCall(QStringLiteral("EmitSignal"),
             {QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"),
              QStringLiteral("us"),
              QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(uint(1))),
                                               QVariant::fromValue(QDBusVariant(QStringLiteral("open")))})});
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(waitFor([&] { return receipts(lan) == 1; }));
}
