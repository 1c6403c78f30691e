// What a screen reader finds in the station's windows: a name for every control, rows that
// say what they list, and an incoming message announced when the window pops up.
#include "StationWindow.h"
#include "TestSupport.h"
#include "WindowChecks.h"

#include "admin/frmCorvidelSystem.h"
#include "app/MessageStore.h"
#include "app/SentMessagesWindow.h"
#include "app/StationTray.h"
#include "dialogs/frmCorvidelAbout.h"
#include "dialogs/frmCorvidelOpenFile.h"
#include "dialogs/frmCorvidelPassword.h"
#include "dialogs/frmCorvidelSaveFile.h"
#include "dialogs/frmCorvidelSelColor.h"
#include "dialogs/frmCorvidelUsrDefaults.h"
#include "directory/UsrFile.h"
#include "platform/Signing.h"
#include "protocol/Endpoint.h"
#include "recipients/frmCorvidelSndMsg.h"
#include "schedule/frmCorvidelCalendar.h"
#include "schedule/frmCorvidelSchedule.h"
#include "widgets/frmCorvidelMsgBox.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

// Shows the window and waits until it is visible before asking for unnamed controls. The names are
// joined one per line, so a failed EXPECT_EQ against "" lists each offending control.
std::string unnamed(QWidget &window)
{
    window.show();
    EXPECT_TRUE(waitFor([&] { return window.isVisible(); }));
    return unnamedControls(&window).join(QLatin1Char('\n')).toStdString();
}

// Returns an empty string when Qt has no accessible interface for the widget, so a missing
// interface fails the comparison instead of crashing.
QString accessibleText(QWidget *w, QAccessible::Text t)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(t) : QString();
}

} // namespace

TEST(AccessibleNames, EveryControlOfEveryWindowHasOne)
{
    StationFolder folder;
    // The signed-in profile for the station started on the next line.
    folder.addProfile(QStringLiteral("dana"), QStringLiteral("a"));
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    s.st.unsignedNoticeShown = true;
    s.window.PopUpForm();
    EXPECT_EQ(unnamed(s.window), "");

    // Puts a file into the message folder before the dialogs are built, so controls listing that
    // folder hold an entry when checked.
    writeAll(QDir(s.st.gsMsgPath).filePath(QStringLiteral("minutes.rtf")), "{\\rtf1 Minutes\\par}");
    s.window.rtfMsgOut->setPlainText(QStringLiteral("Hello"));
    // The send dialog below is built over an outgoing message that has text and is marked unsent.
    s.st.gbMsgUnsent = true;
    {
        frmCorvidelSndMsg send(s.st, *s.window.rtfMsgOut, s.window.fraOutMsg, &s.window);
        EXPECT_EQ(unnamed(send), "");
        send.reject();
    }
    {
        frmCorvidelAbout about(s.st, &s.window);
        EXPECT_EQ(unnamed(about), "");
    }
    {
        // A question box with three captioned buttons; the remaining fields are passed as the
        // box's constructor expects.
        MsgBoxBlock b{QStringLiteral("screen"),
                      msgicon::Question,
                      QStringLiteral("Delete the selected message?"),
                      QStringLiteral("&No"),
                      QStringLiteral("&Yes"),
                      QStringLiteral("&Cancel"),
                      0};
        frmCorvidelMsgBox box(b, {}, &s.st);
        EXPECT_EQ(unnamed(box), "");
        // Closes the box through its own button handler rather than leaving it open.
        box.cmdMsgBox_Click(1);
    }
    {
        frmCorvidelPassword password(s.st, &s.window, [] {});
        EXPECT_EQ(unnamed(password), "");
        password.reject();
    }
    {
        frmCorvidelOpenFile open(s.st, &s.window);
        EXPECT_EQ(unnamed(open), "");
        open.reject();
    }
    {
        frmCorvidelSaveFile save(s.st, &s.window);
        EXPECT_EQ(unnamed(save), "");
        save.reject();
    }
    {
        frmCorvidelSelColor colour(s.st, *s.window.rtfMsgOut, &s.window);
        EXPECT_EQ(unnamed(colour), "");
        colour.reject();
    }
    {
        frmCorvidelUsrDefaults defaults(s.st, &s.window, nullptr, nullptr);
        EXPECT_EQ(unnamed(defaults), "");
        defaults.reject();
    }
    {
        // Built on the heap and hidden before it is deleted.
        auto *console = new frmCorvidelSystem(s.st, s.window.winSock(), &s.window, nullptr, nullptr);
        // Every page, not only the one on top.
        for (int i = 0; i < console->TabStrip->count(); ++i) {
            // Each tab is brought to the front in turn; the failure message names the page index,
            // so a fault points at one page.
            console->TabStrip->setCurrentIndex(i);
            EXPECT_EQ(unnamed(*console), "") << "console page " << i;
        }
        console->hide();
        delete console;
    }
    {
        frmCorvidelSchedule schedule(s.st, s.window.winSock(), &s.window);
        EXPECT_EQ(unnamed(schedule), "");
        schedule.reject();
    }
    {
        QLineEdit date;
        // The calendar is bound to a throwaway line edit, which it would fill with a chosen date.
        frmCorvidelCalendar calendar(date, QDate(2026, 12, 12), &s.window);
        EXPECT_EQ(unnamed(calendar), "");
        calendar.reject();
    }
}

namespace {

// The title the desktop shows: Qt adds " — " and the display name unless the title already ends
// with it.
QString shownTitle(const QWidget &window)
{
    // Example with display name "Corvidel": "Send Message" becomes "Send Message — Corvidel",
    // "About Corvidel" stays as it is, and an empty title becomes "Corvidel".
    const QString name = QGuiApplication::applicationDisplayName();
    const QString title = window.windowTitle();
    if (name.isEmpty() || title.endsWith(name))
        return title.isEmpty() ? name : title;
    return title.isEmpty() ? name : title + QStringLiteral(" \u2014 ") + name;
}

// What is wrong with a window's title: the program named twice, or more title than the window
// is wide (a title bar also holds an icon and three buttons). A window whose width is fixed in
// twips (`fixedWidth`) is checked for the name only.
std::string titleFault(QWidget &window, bool fixedWidth = false)
{
    window.show();
    EXPECT_TRUE(waitFor([&] { return window.isVisible(); }));
    const QString title = shownTitle(window);
    std::string fault;
    // The program's name must appear exactly once in the title as shown. Both a title lacking it
    // and one repeating the appended name are reported with their count.
    if (title.count(QStringLiteral("Corvidel")) != 1)
        fault += "names the program " + std::to_string(title.count(QStringLiteral("Corvidel"))) + " times; ";
    // Text width plus 96 pixels for the title bar's icon and three buttons. A title 300 pixels
    // wide needs a frame at least 396 pixels wide.
    const int needed = window.fontMetrics().horizontalAdvance(title) + 4 * 24;
    if (!fixedWidth && needed > window.frameGeometry().width())
        fault += "cut off: " + std::to_string(needed) + " > " +
                 std::to_string(window.frameGeometry().width()) + "; ";
    // An empty string means no fault. Otherwise the object name, the shown title and every fault
    // are joined, so a failed EXPECT_EQ says which window and why.
    return fault.empty() ? std::string()
                         : window.objectName().toStdString() + " \"" + title.toStdString() + "\": " + fault;
}

// The program's display name for one test, as the station sets it.
class DisplayName
{
public:
    // Set on construction and cleared on destruction, so tests that run later in the same process
    // see no display name and shownTitle() returns plain titles.
    DisplayName() { QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvidel")); }
    ~DisplayName() { QGuiApplication::setApplicationDisplayName(QString()); }
};

} // namespace

TEST(WindowTitles, EachNamesTheProgramOnceAndIsNotCutOff)
{
    DisplayName displayName;
    StationFolder folder;
    folder.addProfile(QStringLiteral("dana"), QStringLiteral("a"));
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    s.st.unsignedNoticeShown = true;
    s.window.PopUpForm();
    EXPECT_EQ(titleFault(s.window), "");
    s.window.rtfMsgOut->setPlainText(QStringLiteral("Hello"));
    s.st.gbMsgUnsent = true;
    {
        frmCorvidelSndMsg send(s.st, *s.window.rtfMsgOut, s.window.fraOutMsg, &s.window);
        EXPECT_EQ(titleFault(send), "");
        send.reject();
    }
    {
        frmCorvidelAbout about(s.st, &s.window);
        EXPECT_EQ(titleFault(about), "");
    }
    {
        MsgBoxBlock b{QStringLiteral("screen"),
                      msgicon::Question,
                      QStringLiteral("Delete the selected message?"),
                      QStringLiteral("&No"),
                      QStringLiteral("&Yes"),
                      QString(),
                      0};
        // Same box as in the naming test, but with the third caption empty.
        frmCorvidelMsgBox box(b, {}, &s.st);
        EXPECT_EQ(titleFault(box), "");
        box.cmdMsgBox_Click(1);
    }
    {
        frmCorvidelPassword password(s.st, &s.window, [] {});
        EXPECT_EQ(titleFault(password), "");
        password.reject();
    }
    {
        // The open dialog keeps its two widths, the narrow one less than its title.
        frmCorvidelOpenFile open(s.st, &s.window);
        // Passing true checks only how often the program's name appears, not the width.
        EXPECT_EQ(titleFault(open, true), "");
        open.reject();
    }
    {
        frmCorvidelSaveFile save(s.st, &s.window);
        EXPECT_EQ(titleFault(save), "");
        save.reject();
    }
    {
        frmCorvidelSelColor colour(s.st, *s.window.rtfMsgOut, &s.window);
        EXPECT_EQ(titleFault(colour), "");
        colour.reject();
    }
    {
        frmCorvidelUsrDefaults defaults(s.st, &s.window, nullptr, nullptr);
        EXPECT_EQ(titleFault(defaults), "");
        defaults.reject();
    }
    {
        auto *console = new frmCorvidelSystem(s.st, s.window.winSock(), &s.window, nullptr, nullptr);
        EXPECT_EQ(titleFault(*console), "");
        console->hide();
        delete console;
    }
    {
        frmCorvidelSchedule schedule(s.st, s.window.winSock(), &s.window);
        EXPECT_EQ(titleFault(schedule), "");
        // The click handler returns a widget; its top-level window, the one the handler opened, is
        // checked too.
        QWidget *next = schedule.cmdNextDeliveries_Click()->window();
        EXPECT_EQ(titleFault(*next), "");
        schedule.reject();
    }
    {
        QLineEdit date;
        frmCorvidelCalendar calendar(date, QDate(2026, 12, 12), &s.window);
        EXPECT_EQ(titleFault(calendar), "");
        calendar.reject();
    }
    {
        // The sent-messages window is pointed at a file in the data folder.
        SentMessagesWindow sent(QDir(folder.data()).filePath(QStringLiteral("sent.json")), &s.window);
        EXPECT_EQ(titleFault(sent), "");
        sent.reject();
    }
}

namespace {

// Ann's station, started with one message waiting in Messages.
std::unique_ptr<LanStation> startedWithAMessage(const QString &mode, const QString &notify,
                                                bool trustsKeys = false)
{
    // The mode and notify strings are handed to LanStation unchanged; callers pick them per test.
    auto lan = std::make_unique<LanStation>(mode, notify);
    // Only when asked does the station trust a key.
    if (trustsKeys)
        lan->trustAKey();
    // The file is written before the station starts. Its bold group reads as plain "Fire drill at
    // three", which later tests compare with.
    writeAll(lan->folder.data() + QStringLiteral("/Messages/20261212101010.rtf"),
             "{\\rtf1\\ansi Fire drill at {\\b three}\\par}");
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
    // returns a value.
    EXPECT_EQ(lan->start(), 0);
    return lan;
}

// The name of a cell as the view's accessible table gives it; the view's rows are laid out first.
QString cellName(QAbstractItemView *view, int row, int column)
{
    // Running the pending layout first lets the accessible table see rows added just before.
    view->doItemsLayout();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(view);
    // Each lookup may come back null; any missing interface or cell yields an empty name instead
    // of a crash.
    QAccessibleTableInterface *table = face ? face->tableInterface() : nullptr;
    QAccessibleInterface *cell = table ? table->cellAt(row, column) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QString();
}

} // namespace

TEST(AccessibleRows, MessagesSayWhomTheyAreFromAndTheUnverifiedMarkInWords)
{
    auto lan = startedWithAMessage(QStringLiteral("c"), QStringLiteral("n"), true);
    // The sender's station tells ann's station about the message file written earlier, so it
    // appears as one row.
    lan->send(QStringLiteral("usr|ann|admin|20261212101010.rtf"));
    QTreeWidget *list = lan->window->lvMsg;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_TRUE(cellName(list, 0, 0).startsWith(QStringLiteral("Incoming Message from admin, ")))
        << cellName(list, 0, 0).toStdString();
    EXPECT_EQ(cellName(list, 0, 1).toStdString(), "20261212101010.rtf");
    // Checked as a precondition: the row's third column carries the unverified flag, and its
    // accessible name must say so in words rather than by a mark alone.
    ASSERT_TRUE(list->topLevelItem(0)->data(2, MessageStore::UnverifiedRole).toBool());
    EXPECT_EQ(cellName(list, 0, 2).toStdString(), "admin, unverified sender");
}

TEST(AccessibleRows, RecipientListsSayTheirNames)
{
    StationFolder folder;
    folder.addProfile(QStringLiteral("dana"), QStringLiteral("a"));
    folder.addProfile(QStringLiteral("eric"), QStringLiteral("c"));
    StartedStation s(folder, QStringLiteral("dana"));
    ASSERT_EQ(s.exitCode, 0);
    s.window.PopUpForm();
    s.window.rtfMsgOut->setPlainText(QStringLiteral("Hello"));
    s.st.gbMsgUnsent = true;
    frmCorvidelSndMsg send(s.st, *s.window.rtfMsgOut, s.window.fraOutMsg, &s.window);
    send.show();
    ASSERT_TRUE(waitFor([&] { return send.isVisible(); }));
    // After this radio button is clicked the list must hold at least two rows, and column 0's
    // accessible names must include both profiles.
    send.findChild<QRadioButton *>(QStringLiteral("optSndType_1"))->click();
    ASSERT_GE(send.lvSend->topLevelItemCount(), 2);
    QStringList names;
    for (int row = 0; row < send.lvSend->topLevelItemCount(); ++row)
        names << cellName(send.lvSend, row, 0);
    EXPECT_TRUE(names.contains(QStringLiteral("dana"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("eric"))) << names.join(QLatin1Char(',')).toStdString();
    send.reject();
}

TEST(Announcement, APoppedUpMessageTakesTheFocusWithItsSenderAsName)
{
    auto lan = startedWithAMessage(QStringLiteral("c"), QStringLiteral("p"));
    lan->send(QStringLiteral("usr|ann|admin|20261212101010.rtf"));
    frmCorvidel &w = *lan->window;
    // The message window must pop up and move keyboard focus into the incoming text, so a screen
    // reader starts there.
    ASSERT_TRUE(waitFor([&] { return w.isVisible() && QApplication::focusWidget() == w.rtfMsgIn; }));
    // The incoming text's accessible name is the frame's title, which names the sender.
    EXPECT_EQ(accessibleText(w.rtfMsgIn, QAccessible::Name), w.fraIncMsg->title());
    EXPECT_TRUE(w.fraIncMsg->title().startsWith(QStringLiteral("Incoming Message from admin, ")));
    // What a screen reader reads next: the text itself.
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(w.rtfMsgIn)->textInterface();
    ASSERT_NE(text, nullptr);
    // Reads the whole text through the accessibility text interface. Trimmed, it equals the
    // message file's plain text.
    EXPECT_EQ(text->text(0, text->characterCount()).trimmed().toStdString(), "Fire drill at three");
}

TEST(Announcement, AnAdministratorTypingAMessageKeepsTheFocus)
{
    auto lan = startedWithAMessage(QStringLiteral("a"), QStringLiteral("p"));
    frmCorvidel &w = *lan->window;
    // The window is up and active, with focus in the outgoing text, before the message arrives.
    w.PopUpForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.rtfMsgOut->setFocus();
    ASSERT_TRUE(waitFor([&] { return w.rtfMsgOut->hasFocus(); }));
    lan->send(QStringLiteral("usr|ann|admin|20261212101010.rtf"));
    // Waits for the message text itself, since no focus change marks its arrival here.
    ASSERT_TRUE(waitFor([&] { return w.rtfMsgIn->toPlainText().contains(QStringLiteral("three")); }));
    // The incoming message must not take the focus from someone typing, yet it still gets its
    // accessible name.
    EXPECT_TRUE(w.rtfMsgOut->hasFocus());
    EXPECT_EQ(accessibleText(w.rtfMsgIn, QAccessible::Name), w.fraIncMsg->title());
    EXPECT_TRUE(w.fraIncMsg->title().startsWith(QStringLiteral("Incoming Message from admin, ")));
}
