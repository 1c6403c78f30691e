#include "StationWindow.h"

#include "TestSupport.h"
#include "app/MessageStore.h"
#include "app/StationTray.h"
#include "directory/UsrFile.h"
#include "protocol/Endpoint.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

void writeMessage(const StationFolder &folder, const QString &name, const QByteArray &rtf)
{
    writeAll(folder.data() + QStringLiteral("/Messages/") + name, rtf);
}

const QByteArray kBold = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello {\\b there}\\par}";

TEST(ReceivingStation, AMessageForThisStationIsListedShownAndPoppedUp)
{
    LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
    ASSERT_EQ(lan.start(), 0);
    writeMessage(lan.folder, QStringLiteral("20261212101010.rtf"), kBold);
    frmCorvidel &w = *lan.window;

    lan.send(QStringLiteral("usr|someone|admin|20261212101010.rtf")); // another station's
    EXPECT_FALSE(w.isWindowBuilt());
    EXPECT_FALSE(w.isVisible());

    lan.send(QStringLiteral("usr| ANN |admin|20261212101010.rtf"));
    ASSERT_EQ(w.lvMsg->topLevelItemCount(), 1);
    EXPECT_EQ(w.lvMsg->topLevelItem(0)->text(1), QStringLiteral("20261212101010.rtf"));
    EXPECT_EQ(w.lvMsg->topLevelItem(0)->text(2), QStringLiteral("admin"));
    ASSERT_TRUE(waitFor([&] { return w.rtfMsgIn->toPlainText().contains(QStringLiteral("Hello there")); }));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_FALSE(w.timFlash()->isActive());
    EXPECT_EQ(w.lblMsgCnt->text(), QStringLiteral(" Message 1 of 1"));

    // The same message reported again is listed once.
    lan.send(QStringLiteral("usr|ann|admin|20261212101010.rtf"));
    EXPECT_EQ(w.lvMsg->topLevelItemCount(), 1);

    // A purge notice drops it.
    lan.send(QStringLiteral("pur|20261212101010.rtf"));
    EXPECT_EQ(w.lvMsg->topLevelItemCount(), 0);
}

TEST(ReceivingStation, GroupMessagesAndFlashing)
{
    // Member of group 3 only; notify by flashing.
    LanStation lan(QStringLiteral("c"), QStringLiteral("f"), QStringLiteral("ooxooooooooooooooooooooooooooooo"));
    ASSERT_EQ(lan.start(), 0);
    writeMessage(lan.folder, QStringLiteral("20261212101011.rtf"), kBold);
    frmCorvidel &w = *lan.window;

    lan.send(QStringLiteral("grp|xoooo|admin|20261212101011.rtf")); // group 1 only
    EXPECT_FALSE(w.isWindowBuilt());

    lan.send(QStringLiteral("grp|ooxoo|admin|20261212101011.rtf"));
    ASSERT_EQ(w.lvMsg->topLevelItemCount(), 1);
    EXPECT_EQ(w.lvMsg->topLevelItem(0)->text(4), QStringLiteral("ooxoo"));
    // Made visible, still minimised, so it flashes.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
    EXPECT_TRUE(w.timFlash()->isActive());

    // Shown normally, a further arrival does not flash.
    w.trayIcon_Click();
    EXPECT_FALSE(w.timFlash()->isActive());
    writeMessage(lan.folder, QStringLiteral("20261212101012.rtf"), kBold);
    lan.send(QStringLiteral("grp|ooxoo|admin|20261212101012.rtf"));
    EXPECT_EQ(w.lvMsg->topLevelItemCount(), 2);
    EXPECT_FALSE(w.timFlash()->isActive());
}

QString messageFor(const QString &login, int serial)
{
    return QStringLiteral("usr|%1|admin|202612121020%2.rtf").arg(login).arg(serial, 2, 10, QLatin1Char('0'));
}

TEST(ReceivingStation, ATooShortDatagramIsReportedOnlyByTheStationItNames)
{
    LanStation lan(QStringLiteral("c"), QStringLiteral("n")); // ann, group 1
    ASSERT_EQ(lan.start(), 0);
    const struct
    {
        const char *text;
        bool reported;
    } rows[] = {
        {"usr|bob", false}, {"usr", false},     {"grp|ox|admin", false},
        {"pur", false},     {"ctu|bob", false}, {"ctg|oxxx", false},
        {"usr|ann", true},  {"grp|xo", true},
        // Unsigned, a control command is refused before its fields are counted: no box.
        {"ctu|ANN", false},
    };
    int serial = 0;
    qsizetype reports = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        // A message for this station behind it: once that is listed, the datagram before it
        // has been handled, and its report has only the event loop's turn to wait for.
        lan.peer.send(QString::fromLatin1(row.text));
        lan.peer.send(messageFor(QStringLiteral("ann"), ++serial));
        ASSERT_TRUE(waitFor(
            [&] { return lan.window->isWindowBuilt() && lan.window->lvMsg->topLevelItemCount() == serial; }));
        QCoreApplication::sendPostedEvents();
        if (row.reported) {
            ASSERT_EQ(lan.box.shown().size(), ++reports);
            EXPECT_TRUE(lan.box.shown().last().text.startsWith(
                QStringLiteral("frmCorvidel DataArrival Error #  9\r")));
            EXPECT_EQ(lan.box.shown().last().caption, QStringLiteral("Corvidel"));
        } else {
            EXPECT_EQ(lan.box.shown().size(), reports);
        }
    }
}

TEST(ReceivingStation, ReceptionGoesOnWhileAReportIsOpenAndLikeReportsAreNotStacked)
{
    LanStation lan(QStringLiteral("c"), QStringLiteral("n"));
    ASSERT_EQ(lan.start(), 0);
    frmCorvidel &w = *lan.window;
    bool listedWhileOpen = false;
    int opened = 0;
    lan.box.whileShown([&](const ScriptedMessageBox::Shown &) {
        if (++opened > 1)
            return;
        // The user has not answered yet: more of the same fault, and messages, arrive.
        lan.peer.send(QStringLiteral("usr|ann"));
        lan.peer.send(messageFor(QStringLiteral("ann"), 1));
        lan.peer.send(QStringLiteral("usr|ann|admin"));
        lan.peer.send(messageFor(QStringLiteral("ann"), 2));
        listedWhileOpen = waitFor([&] { return w.isWindowBuilt() && w.lvMsg->topLevelItemCount() == 2; });
    });

    lan.peer.send(QStringLiteral("usr|ann"));
    ASSERT_TRUE(waitFor([&] { return !lan.box.shown().isEmpty(); }));
    ASSERT_TRUE(listedWhileOpen);
    // Everything that came while the box was up has been handled; none of it made a box.
    lan.peer.send(messageFor(QStringLiteral("ann"), 3));
    ASSERT_TRUE(waitFor([&] { return w.lvMsg->topLevelItemCount() == 3; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(lan.box.shown().size(), 1);
    EXPECT_EQ(opened, 1);

    // Once it is closed, the next one is shown again.
    lan.peer.send(QStringLiteral("usr|ann"));
    EXPECT_TRUE(waitFor([&] { return lan.box.shown().size() == 2; }));
}

TEST(ReceivingStation, AnAdministratorPurgesExpiredFilesAtStartUpAndSaysSo)
{
    LanStation lan(QStringLiteral("a"), QStringLiteral("p"));
    const QString old = QDate::currentDate().addDays(-30).toString(QStringLiteral("yyyyMMdd")) +
                        QStringLiteral("101010.rtf");
    const QString fresh = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("101010.rtf");
    writeMessage(lan.folder, old, kBold);
    writeMessage(lan.folder, fresh, kBold);
    writeMessage(lan.folder, QStringLiteral("report.rtf"), kBold);
    ASSERT_EQ(lan.start(), 0);
    const QDir messages(lan.folder.data() + QStringLiteral("/Messages"));
    EXPECT_FALSE(messages.exists(old));
    EXPECT_TRUE(messages.exists(fresh));
    EXPECT_TRUE(messages.exists(QStringLiteral("report.rtf")));
    ASSERT_TRUE(waitFor([&] { return lan.heard.contains(("pur|" + old).toLatin1()); }));
    EXPECT_FALSE(lan.heard.contains(("pur|" + fresh).toLatin1()));
}

TEST(ReceivingStation, TheListKeepsArrivalOrder)
{
    LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
    // The clock is set back between the two arrivals (a time sync): the second message gets
    // the earlier stamp, and must still be listed second.
    QDateTime now(QDate(2026, 12, 12), QTime(10, 0));
    lan.st.now = [&now] { return now; };
    ASSERT_EQ(lan.start(), 0);
    writeMessage(lan.folder, QStringLiteral("20261212101010.rtf"), kBold);
    writeMessage(lan.folder, QStringLiteral("20261212101011.rtf"), kBold);
    lan.send(QStringLiteral("usr|ann|admin|20261212101010.rtf"));
    now = now.addSecs(-3600);
    lan.send(QStringLiteral("usr|ann|admin|20261212101011.rtf"));
    frmCorvidel &w = *lan.window;
    ASSERT_EQ(w.lvMsg->topLevelItemCount(), 2);
    EXPECT_EQ(w.lvMsg->topLevelItem(0)->text(1), QStringLiteral("20261212101010.rtf"));
    EXPECT_EQ(w.lvMsg->topLevelItem(1)->text(1), QStringLiteral("20261212101011.rtf"));
    EXPECT_EQ(w.lblMsgCnt->text(), QStringLiteral(" Message 1 of 2"));
}

// A message file far larger than a message (60 MB of RTF) is listed with a note in its place;
// laying it out would stop the station for minutes. The watchdog ends a stalled run.
TEST(ReceivingStation, AHugeMessageIsListedWithANoteAndReceptionGoesOn)
{
    Watchdog watchdog(120);
    LanStation lan(QStringLiteral("c"), QStringLiteral("p"));
    ASSERT_EQ(lan.start(), 0);
    QByteArray huge = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    const QByteArray line = "A line of a message far too long to be one.\\par ";
    huge.reserve(60 * 1024 * 1024 + line.size());
    while (huge.size() < 60 * 1024 * 1024)
        huge += line;
    huge += '}';
    writeMessage(lan.folder, QStringLiteral("20261212101010.rtf"), huge);
    huge.clear();
    huge.squeeze();
    writeMessage(lan.folder, QStringLiteral("20261212101011.rtf"), kBold);
    frmCorvidel &w = *lan.window;

    lan.send(QStringLiteral("usr|ann|admin|20261212101010.rtf"));
    ASSERT_EQ(w.lvMsg->topLevelItemCount(), 1);
    ASSERT_TRUE(waitFor([&] { return !w.rtfMsgIn->toPlainText().isEmpty(); }));
    const QString note = w.rtfMsgIn->toPlainText();
    EXPECT_TRUE(note.startsWith(
        QStringLiteral("This message is too large to be shown: \"20261212101010.rtf\" holds 60")))
        << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("shown up to 512 kB"))) << note.toStdString();
    EXPECT_EQ(w.rtfMsgIn->document()->blockCount(), 1);

    lan.send(QStringLiteral("usr|ann|admin|20261212101011.rtf"));
    ASSERT_EQ(w.lvMsg->topLevelItemCount(), 2);
    w.cmdMsgFwd->click();
    ASSERT_TRUE(waitFor([&] { return w.rtfMsgIn->toPlainText().contains(QStringLiteral("Hello there")); }));
}

} // namespace
