/*
 * Drives the administrator console end to end through ConsoleFixture: each test opens it with
 * withConsole, acts on its widgets, then checks the widgets, the list of boxes the scripted
 * message box showed, the bytes of the profile and group files, and the control datagrams heard on
 * the port. Answers to the console's questions are queued on the scripted box with answerNext
 * before the console opens, one per expected question. ConsoleRules tests the console's pure
 * helpers without any station.
 */
#include "ConsoleFixture.h"

#include "TestSupport.h"
#include "dialogs/frmCorvidelPassword.h"
#include "platform/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

// Button numbers of the confirmation questions: the first button is No, the second Yes, as the
// captions "&No" and "&Yes" in the add test show.
constexpr int No = 1;
constexpr int Yes = 2;

// Column 0 of each top-level row in display order, so a whole list can be compared in one check.
QStringList rowTexts(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.append(list->topLevelItem(i)->text(0));
    return out;
}

// True if any of the four profile editor buttons is enabled; an idle editor has them all off.
bool anyButtonEnabled(const frmCorvidelSystem &c)
{
    return c.cmdUsrAdd->isEnabled() || c.cmdUsrUpdate->isEnabled() || c.cmdUsrDelete->isEnabled() ||
           c.cmdUsrCancel->isEnabled();
}

// A fresh ConsoleFixture, so each test gets its own folder, files and started station.
class Console : public ::testing::Test, public ConsoleFixture
{
};

TEST_F(Console, OpensOnTheProfilePageWithAnEmptyEditorAndDropsTheMessageBeingWritten)
{
    // A half-written message, a pending command and a cleared reload flag are set first, so the
    // checks below can show that opening the console drops the first two and sets the third.
    station->window.rtfMsgOut->setPlainText(QStringLiteral("half a message"));
    station->st.gsMsgCmd = QStringLiteral("usr");
    station->st.gbUsrUpdate = false;
    const bool opened = withConsole([&](frmCorvidelSystem &c) {
        EXPECT_EQ(c.windowTitle(), QStringLiteral("System Configuration"));
        ASSERT_EQ(c.TabStrip->count(), 4);
        EXPECT_EQ(c.TabStrip->tabText(0), QStringLiteral("Global Co&nfiguration"));
        EXPECT_EQ(c.TabStrip->tabText(1), QStringLiteral("&Group Definitions"));
        EXPECT_EQ(c.TabStrip->tabText(2), QStringLiteral("Use&r Profiles"));
        EXPECT_EQ(c.TabStrip->tabText(3), QStringLiteral("&LAN PC Control"));
        EXPECT_EQ(c.TabStrip->currentWidget(), c.fraUsrSetup);
        EXPECT_EQ(c.focusWidget(), c.txtFind);
        EXPECT_TRUE(c.txtUsr->text().isEmpty());
        EXPECT_FALSE(anyButtonEnabled(c));
        EXPECT_FALSE(c.cmdGroupUpdate->isEnabled());
        // The new-user defaults of the shared settings: client, pop-up, listed, normal size.
        EXPECT_TRUE(c.optUsrMode[1]->isChecked());
        EXPECT_TRUE(c.optUsrNotify[1]->isChecked());
        EXPECT_TRUE(c.chkUsrList->isChecked());
        EXPECT_FALSE(c.chkUsrFrmSiz->isChecked());
        // The three profiles of the fixture's file, in the order the list shows them.
        EXPECT_EQ(rowTexts(c.lvUsr), (QStringList{"ann", "Bob", "dora"}));
        EXPECT_EQ(c.lvUsr->headerItem()->text(0), QStringLiteral("Login"));
        EXPECT_EQ(c.lvUsr->headerItem()->text(1), QStringLiteral("Name"));
        EXPECT_EQ(c.lblUsrRecCnt->text(), QStringLiteral("Total Profiles - 3"));
        EXPECT_TRUE(c.lvUsrGrpMember->topLevelItemCount() == 0);
        // Only named groups are offered; the 28 unnamed numbers are left out. Group 7 shows as
        // "07" although its record stores "7 ".
        EXPECT_EQ(rowTexts(c.lvUsrGrpAvail),
                  (QStringList{"01 - All Users", "02 - Staff", "03 - Sales", "07 - Ops"}));
        EXPECT_TRUE(station->window.rtfMsgOut->toPlainText().isEmpty());
        EXPECT_TRUE(station->st.gsMsgCmd.isEmpty());
        // Group 1 keeps its name; the others take 20 characters.
        EXPECT_TRUE(c.txtGrp[1]->isReadOnly());
        EXPECT_EQ(c.txtGrp[2]->maxLength(), 20);
        EXPECT_EQ(c.txtGrp[2]->text(), QStringLiteral("Staff"));
    });
    EXPECT_TRUE(opened);
    // Closing the console, here by openConsole's done(Rejected), marks the profile for reload.
    EXPECT_TRUE(station->st.gbUsrUpdate);
}

TEST(ConsoleRules, AProfilesGroupsAndAGroupsMembersAreReadFromTheMembershipFlags)
{
    // Thirty-two names with only the first, second and last set; the others are empty strings.
    QStringList names(32);
    names[0] = QStringLiteral("All Users");
    names[1] = QStringLiteral("Staff");
    names[31] = QStringLiteral("Last");
    const QString all32 = QString(32, u'x');
    struct Case
    {
        const char *membership;
        QStringList groups;
    } cases[] = {
        {"xoooooooooooooooooooooooooooooooo", {QStringLiteral("All Users")}},
        {"xx", {QStringLiteral("All Users"), QStringLiteral("Staff")}},
        // A flag for an unnamed group names nothing; a short or empty string names what it holds.
        {"oox", {}},
        {"", {}},
        {"XX", {}}, // only a lower-case "x" is a member, as every station reads it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.membership);
        // Position i of the flags names names[i] only when it is a lower-case "x" and that name is
        // not empty; flags past the string's end name nothing.
        EXPECT_EQ(console::groupNamesOf(names, QString::fromLatin1(c.membership)), c.groups);
    }
    // All 32 flags set still give only the three named groups, in group order.
    EXPECT_EQ(console::groupNamesOf(names, all32),
              (QStringList{QStringLiteral("All Users"), QStringLiteral("Staff"), QStringLiteral("Last")}));

    auto profile = [](const char *login, const char *membership) {
        UsrRecEntry e;
        e.login = QString::fromLatin1(login);
        e.groups = QString::fromLatin1(membership);
        return e;
    };
    // Given in neither login nor file order; the expected members come out sorted without regard
    // to case (ann before Bob), and Amy with no flags is in no group.
    const QList<UsrRecEntry> profiles{profile("dora", "x"), profile("Bob", "xoxo"), profile("ann", "xx"),
                                      profile("zed", QString(32, u'x').toLatin1().constData()),
                                      profile("Amy", "")};
    struct Group
    {
        int grpNo;
        QStringList members;
    } groups[] = {
        {1, {QStringLiteral("ann"), QStringLiteral("Bob"), QStringLiteral("dora"), QStringLiteral("zed")}},
        {2, {QStringLiteral("ann"), QStringLiteral("zed")}},
        {3, {QStringLiteral("Bob"), QStringLiteral("zed")}},
        {32, {QStringLiteral("zed")}},
        {0, {}},
        {33, {}},
    };
    // Group numbers are 1-based: group 32 reads the last flag, while 0 and 33 lie outside the
    // range and list nobody.
    for (const Group &g : groups) {
        SCOPED_TRACE(g.grpNo);
        EXPECT_EQ(console::membersOf(profiles, g.grpNo), g.members);
    }

    EXPECT_EQ(console::modeText(QStringLiteral("a")), QStringLiteral("Admin"));
    EXPECT_EQ(console::modeText(QStringLiteral("c")), QStringLiteral("Client"));
    // An unknown mode letter is shown as it stands.
    EXPECT_EQ(console::modeText(QStringLiteral("?")), QStringLiteral("?"));
}

TEST_F(Console, TheProfileListShowsModeAndGroupsAndAGroupListsItsMembers)
{
    struct Row
    {
        const char *login;
        const char *mode;
        const char *groups;
    };
    // Groups column from each profile's flags: ann's "xx" gives All Users, Staff; Bob's "xox"
    // gives All Users, Sales.
    const Row rows[] = {{"ann", "Admin", "All Users, Staff"},
                        {"Bob", "Client", "All Users, Sales"},
                        {"dora", "Client", "All Users"}};
    struct Members
    {
        int grpNo;
        const char *members;
    };
    // Group 7 has a name but no member, so the label says so instead of staying empty.
    const Members members[] = {
        {1, "ann, Bob, dora"}, {2, "ann"}, {3, "Bob"}, {7, "No profile is in this group."}};
    // One Yes for the Update question near the end of this test.
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        EXPECT_EQ(c.lvUsr->headerItem()->text(2), QStringLiteral("Mode"));
        EXPECT_EQ(c.lvUsr->headerItem()->text(3), QStringLiteral("Groups"));
        ASSERT_EQ(c.lvUsr->topLevelItemCount(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(rows[i].login);
            const QTreeWidgetItem *item = c.lvUsr->topLevelItem(i);
            EXPECT_EQ(item->text(0), QString::fromLatin1(rows[i].login));
            EXPECT_EQ(item->text(2), QString::fromLatin1(rows[i].mode));
            EXPECT_EQ(item->text(3), QString::fromLatin1(rows[i].groups));
            // The tooltip carries the same text as the column.
            EXPECT_EQ(item->toolTip(3), QString::fromLatin1(rows[i].groups));
        }

        // Both widgets are reached by object name; the test stops if either is missing.
        auto *choice = c.findChild<QComboBox *>(QStringLiteral("comGrpMembers"));
        auto *listed = c.findChild<QLabel *>(QStringLiteral("lblGrpMembers"));
        ASSERT_TRUE(choice && listed);
        c.TabStrip->setCurrentWidget(c.fraGlobalGroups);
        for (const Members &m : members) {
            SCOPED_TRACE(m.grpNo);
            // Each entry carries its group number as data, so findData picks by number, not by
            // position in the list.
            choice->setCurrentIndex(choice->findData(m.grpNo));
            EXPECT_EQ(listed->text(), QString::fromLatin1(m.members));
        }
        // The name with the focus chooses its group.
        c.txtGrp[3]->setFocus();
        // Focus arrives through the event loop, so the test waits for it before it reads the
        // choice.
        ASSERT_TRUE(waitFor([&] { return c.txtGrp[3]->hasFocus(); }));
        EXPECT_EQ(choice->currentData().toInt(), 3);
        EXPECT_EQ(listed->text(), QStringLiteral("Bob"));

        // dora joins Staff: her row and Staff's members say so, the file keeps its own form.
        c.TabStrip->setCurrentWidget(c.fraUsrSetup);
        display(c, QStringLiteral("dora"));
        c.lvUsrGrpAvail->clearSelection();
        for (int i = 0; i < c.lvUsrGrpAvail->topLevelItemCount(); ++i) {
            if (c.lvUsrGrpAvail->topLevelItem(i)->text(0) == QStringLiteral("02 - Staff"))
                c.lvUsrGrpAvail->topLevelItem(i)->setSelected(true);
        }
        c.lvUsrGrpAvail->setFocus();
        // Focus on the available list sets direction 1, available to member; the wait covers the
        // focus event.
        ASSERT_TRUE(waitFor([&] { return c.moveDirection() == 1; }));
        c.cmdMovUsrGrp->click();
        c.cmdUsrUpdate->click();
        // dora is row 2; her Groups column now names Staff too.
        EXPECT_EQ(c.lvUsr->topLevelItem(2)->text(3), QStringLiteral("All Users, Staff"));
        c.TabStrip->setCurrentWidget(c.fraGlobalGroups);
        choice->setCurrentIndex(choice->findData(2));
        EXPECT_EQ(listed->text(), QStringLiteral("ann, dora"));
    });
    // Records are 147 bytes, so the third starts at 2 × 147 = 294; it must equal usrAdded's dora
    // with the flags xxooo…, which shows that only the flags changed.
    EXPECT_EQ(usrBytes().mid(2 * 147, 147), usrAdded("003", "dora", "xxoooooooooooooo"));
}

TEST_F(Console, TheMoveButtonHasItsCaptionAndArrowFromTheStartAndKeepsItsPlace)
{
    withConsole([&](frmCorvidelSystem &c) {
        // The button has its final geometry only once it is shown.
        ASSERT_TRUE(waitFor([&] { return c.cmdMovUsrGrp->isVisible(); }));
        EXPECT_EQ(c.cmdMovUsrGrp->text(), QStringLiteral("Move"));
        EXPECT_FALSE(c.cmdMovUsrGrp->icon().isNull());
        const QRect before = c.cmdMovUsrGrp->geometry();
        const QRect members = c.lvUsrGrpMember->geometry();
        display(c, QStringLiteral("ann"));
        // Clicks in available, member and available again switch the direction twice; every switch
        // must keep the caption, the icon and both geometries as they were.
        for (QTreeWidget *list : {c.lvUsrGrpAvail, c.lvUsrGrpMember, c.lvUsrGrpAvail}) {
            const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
            // Lets any layout a click queued run before the geometries are compared.
            QApplication::processEvents();
            EXPECT_EQ(c.cmdMovUsrGrp->geometry(), before);
            EXPECT_EQ(c.lvUsrGrpMember->geometry(), members);
            EXPECT_FALSE(c.cmdMovUsrGrp->icon().isNull());
            EXPECT_EQ(c.cmdMovUsrGrp->text(), QStringLiteral("Move"));
        }
    });
}

TEST_F(Console, WorkstationProfilesAreShownUnderComputerCaptions)
{
    const QString ini = folder.data() + QStringLiteral("/CorvidelSys.ini");
    QByteArray text = readAll(ini);
    // Asserted first, so that a settings file without this section fails here instead of leaving
    // the type unchanged.
    ASSERT_TRUE(text.contains("[Profile]\r\nType=login\r\n"));
    // With Type=computer, the list and the editor name computers and descriptions instead of
    // logins and names.
    writeAll(ini, text.replace("[Profile]\r\nType=login\r\n", "[Profile]\r\nType=computer\r\n"));
    withConsole([](frmCorvidelSystem &c) {
        EXPECT_EQ(c.lvUsr->headerItem()->text(0), QStringLiteral("Computer"));
        EXPECT_EQ(c.lvUsr->headerItem()->text(1), QStringLiteral("Description"));
        EXPECT_EQ(c.lblUsr->text(), QStringLiteral("Computer"));
        EXPECT_EQ(c.lblDesc->text(), QStringLiteral("Desc"));
    });
}

TEST_F(Console, EscapeAltF4AndTheCloseBoxAllCloseItAndMarkTheProfileForReload)
{
    // Escape in the find box, Alt+F4 in the login box, and close() on the dialog itself.
    const std::function<void(frmCorvidelSystem &)> ways[] = {
        [](frmCorvidelSystem &c) { QTest::keyClick(c.txtFind, Qt::Key_Escape); },
        [](frmCorvidelSystem &c) { QTest::keyClick(c.txtUsr, Qt::Key_F4, Qt::AltModifier); },
        [](frmCorvidelSystem &c) { c.close(); },
    };
    for (const auto &way : ways) {
        station->st.gbUsrUpdate = false;
        bool closed = false;
        EXPECT_TRUE(withConsole([&](frmCorvidelSystem &c) {
            way(c);
            // Read inside the work, before openConsole's own done() could hide the console.
            closed = !c.isVisible();
        }));
        EXPECT_TRUE(closed);
        EXPECT_TRUE(station->st.gbUsrUpdate);
        // Nothing is left queued to send once the console is closed.
        EXPECT_TRUE(station->st.gsSendList.isEmpty());
    }
}

TEST_F(Console, AWrongPasswordOpensNothingAndTheRightOneOpensTheConsole)
{
    storePassword(QStringLiteral("Raven7"));
    // The empty entry, the word in the wrong case and the word with a trailing blank are each
    // refused, so the comparison is exact.
    for (const QString &wrong : {QString(), QStringLiteral("raven7"), QStringLiteral("Raven7 ")}) {
        bool promptStayed = false;
        onModal([&](QWidget *w) {
            auto *prompt = qobject_cast<frmCorvidelPassword *>(w);
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->windowTitle(), QStringLiteral("System Password"));
            QTest::keyClicks(prompt->txtPassword, wrong);
            QTest::keyClick(prompt->txtPassword, Qt::Key_Return);
            EXPECT_TRUE(waitFor([&] { return !prompt->isChecking(); }, 30000));
            // A refused entry keeps the prompt open with the whole entry selected and the focus on
            // it, so typing again replaces it.
            promptStayed = prompt->isVisible() && prompt->txtPassword->selectedText() == wrong &&
                           prompt->focusWidget() == prompt->txtPassword;
            // Said in words too, until the user types again.
            auto *said = prompt->findChild<QLabel *>(QStringLiteral("lblWrong"));
            ASSERT_NE(said, nullptr);
            EXPECT_TRUE(said->isVisible());
            EXPECT_EQ(said->text(), QStringLiteral("Wrong password. Try again."));
            // Any key typed hides the message again.
            QTest::keyClick(prompt->txtPassword, Qt::Key_X);
            EXPECT_FALSE(said->isVisible());
            // Cancel closes the prompt, so the key click below can return.
            prompt->cmdCancel->click();
        });
        station->st.gbUsrUpdate = false;
        QTest::keyClick(station->window.rtfMsgOut, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(promptStayed) << wrong.toStdString();
        // A wrong password is told in the prompt itself, never through a message box.
        EXPECT_TRUE(station->box.shown().isEmpty());
        EXPECT_FALSE(station->st.gbUsrUpdate) << "a console was opened";
    }
    // The right password still opens the console after refusals.
    EXPECT_TRUE(withConsole([](frmCorvidelSystem &) {}, QStringLiteral("Raven7")));
}

// The console has a Close button; Escape, Close and the window's close ask first while edits
// wait for Update, and "No" keeps the console and the edits.
TEST_F(Console, CloseAndEscapeAskOnlyWhileEditsWait)
{
    enum Way { ByEscape, ByButton, ByWindow };
    const struct
    {
        const char *name;
        bool typed;
        int answer; // 0: no question expected
        bool closes;
        Way way;
    } rows[] = {
        {"clean, Escape", false, 0, true, ByEscape},
        {"clean, Close", false, 0, true, ByButton},
        {"clean, window", false, 0, true, ByWindow},
        {"typed, No", true, No, false, ByEscape},
        {"typed, Yes", true, Yes, true, ByButton},
        {"typed, window, No", true, No, false, ByWindow},
        {"typed, window, Yes", true, Yes, true, ByWindow},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        station->box.clear();
        bool closed = false;
        EXPECT_TRUE(withConsole([&](frmCorvidelSystem &console) {
            auto *close = console.findChild<QPushButton *>(QStringLiteral("cmdClose"));
            ASSERT_NE(close, nullptr);
            EXPECT_TRUE(close->isVisible());
            if (r.typed) {
                console.TabStrip->setCurrentWidget(console.fraUsrSetup);
                console.txtUsr->setFocus();
                // Typing into the login box is what puts the console's edits on hold for Update.
                QTest::keyClicks(console.txtUsr, QStringLiteral("newlogin"));
            }
            // Queued only when a question is expected; the count check below proves whether one
            // was asked.
            if (r.answer)
                station->box.answerNext(r.answer);
            if (r.way == ByButton)
                close->click();
            else if (r.way == ByWindow)
                console.close();
            else
                QTest::keyClick(console.focusWidget() ? console.focusWidget() : &console, Qt::Key_Escape);
            closed = !console.isVisible();
            EXPECT_EQ(station->box.shown().size(), r.answer ? 1 : 0);
            if (!closed) {
                // After No, the console stays and the typed login is kept.
                EXPECT_EQ(console.txtUsr->text(), QStringLiteral("newlogin"));
            }
        }));
        EXPECT_EQ(closed, r.closes);
    }
}

TEST_F(Console, FileConfigurationShowsThePasswordPromptToo)
{
    auto *item = station->window.findChild<QAction *>(QStringLiteral("mnuFileSetup"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    bool prompted = false;
    onModal([&](QWidget *w) {
        prompted = qobject_cast<frmCorvidelPassword *>(w) != nullptr;
        // Closing the prompt opens nothing; this test checks only that the prompt came up.
        w->close();
    });
    item->trigger();
    EXPECT_TRUE(prompted);
}

TEST_F(Console, WithNoPasswordStoredOnlyAnEmptyEntryOpensIt)
{
    // With no password stored, anything typed is refused and only the empty entry passes.
    EXPECT_FALSE(withConsole([](frmCorvidelSystem &) {}, QStringLiteral("anything")));
    EXPECT_TRUE(withConsole([](frmCorvidelSystem &) {}));
}

TEST_F(Console, AddingALoginThatDiffersOnlyInCaseOrBlanksIsRefused)
{
    // Compared after trimming blanks and without regard to case, "bob", "  BOB " and "Dora" all
    // match existing profiles.
    for (const QString &typed : {QStringLiteral("bob"), QStringLiteral("  BOB "), QStringLiteral("Dora")}) {
        station->box.clear();
        withConsole([&](frmCorvidelSystem &c) {
            c.txtUsr->setFocus();
            QTest::keyClicks(c.txtUsr, typed);
            ASSERT_TRUE(c.cmdUsrAdd->isEnabled());
            c.cmdUsrAdd->click();
            ASSERT_EQ(station->box.shown().size(), 1);
            const ScriptedMessageBox::Shown &box = station->box.shown().first();
            EXPECT_EQ(box.text, QStringLiteral("This user profile already exist..."));
            EXPECT_EQ(box.ownIcon, 2);
            // Placed under the "system" owner key.
            EXPECT_EQ(box.owner, QStringLiteral("system"));
            EXPECT_EQ(box.buttons[0], QStringLiteral("&OK"));
            // The refused login stays selected with the focus, so it can be typed over.
            EXPECT_EQ(c.txtUsr->selectedText(), typed);
            EXPECT_EQ(c.focusWidget(), c.txtUsr);
            EXPECT_FALSE(anyButtonEnabled(c));
        });
        // Nothing is written and, below, no station is told.
        EXPECT_EQ(usrBytes(), initialUsr);
        EXPECT_TRUE(takeHeard().isEmpty());
    }
}

TEST_F(Console, AStationWithoutAKeySaysOnceThatItsCommandsWillBeIgnored)
{
    // Cleared so that the once-only notice is due again.
    station->st.unsignedNoticeShown = false;
    for (const char *login : {"eve", "fay"}) {
        station->box.answerNext(Yes);
        withConsole([&](frmCorvidelSystem &c) {
            c.txtUsr->setFocus();
            QTest::keyClicks(c.txtUsr, QString::fromLatin1(login));
            c.cmdUsrAdd->click();
        });
    }
    // Three boxes for two adds: eve's question, the notice, then fay's question; the notice comes
    // after the first add and does not return.
    ASSERT_EQ(station->box.shown().size(), 3);
    EXPECT_TRUE(station->box.shown()[1].text.startsWith(QStringLiteral("This station has no signing key")));
    EXPECT_TRUE(station->box.shown()[1].text.contains(QStringLiteral("corvidel --new-signing-key")));
    EXPECT_TRUE(station->box.shown()[2].text.startsWith(QStringLiteral("Add this user profile")));
    // The updates go out all the same, as they always did; the stations refuse them.
    ASSERT_TRUE(waitFor([&] { return heard.size() >= 2; }));
    // Each add sends one datagram of the form "ctu|login|updusr|".
    EXPECT_EQ(takeHeard(), (QList<QByteArray>{"ctu|eve|updusr|", "ctu|fay|updusr|"}));
}

TEST_F(Console, ALoginOfBlanksIsRefusedLikeAnEmptyOne)
{
    withConsole([&](frmCorvidelSystem &c) {
        c.txtUsr->setFocus();
        // Blanks only count as an empty login: nothing is asked and the focus goes back to the
        // find box.
        QTest::keyClicks(c.txtUsr, QStringLiteral("   "));
        c.cmdUsrAdd->click();
        EXPECT_TRUE(station->box.shown().isEmpty());
        EXPECT_EQ(c.focusWidget(), c.txtFind);
    });
    EXPECT_EQ(usrBytes(), initialUsr);
}

TEST_F(Console, ALoginAddedElsewhereWhileTheQuestionStandsIsNotAddedTwice)
{
    // Another console adds the same login while this one's question is still open.
    station->box.whileShown([this](const ScriptedMessageBox::Shown &shown) {
        // Acts only while the add question is up, not on any other box.
        if (!shown.text.startsWith(QStringLiteral("Add this user profile")))
            return;
        int recNo = 0;
        const UsrProfile other{QStringLiteral("c"), QStringLiteral("p"),   QStringLiteral("y"),
                               QStringLiteral("n"), QStringLiteral("eve"), QStringLiteral("Added elsewhere"),
                               usrMembership({})};
        // UsrRecAdd returns false on success; eve's record lands while this console's question is
        // still open.
        EXPECT_FALSE(corvidel::UsrRecAdd(usrPath(), other, recNo));
    });
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        c.txtUsr->setFocus();
        QTest::keyClicks(c.txtUsr, QStringLiteral("eve"));
        c.cmdUsrAdd->click();
        // After Yes, the console checks again, finds eve, and refuses with a second box.
        ASSERT_EQ(station->box.shown().size(), 2);
        EXPECT_EQ(station->box.shown()[1].text, QStringLiteral("This user profile already exist..."));
        EXPECT_EQ(c.txtUsr->selectedText(), QStringLiteral("eve"));
        EXPECT_EQ(c.focusWidget(), c.txtUsr);
    });
    station->box.whileShown(nullptr);
    QList<UsrRecEntry> entries;
    ASSERT_FALSE(UsrRecLst(usrPath(), entries));
    QStringList descriptions;
    for (const UsrRecEntry &e : entries)
        if (e.login == QLatin1String("eve"))
            descriptions << e.desc;
    // Exactly one eve remains, the one added elsewhere.
    EXPECT_EQ(descriptions, QStringList{QStringLiteral("Added elsewhere")});
    // No datagram, since this console added nothing.
    EXPECT_TRUE(takeHeard().isEmpty());
}

TEST_F(Console, AddWithNoGroupsWritesMembershipOfGroupOneOnlyAndTellsTheStation)
{
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        c.txtUsr->setFocus();
        // The login is typed with a blank on each side.
        QTest::keyClicks(c.txtUsr, QStringLiteral(" eve "));
        c.txtDesc->setText(QStringLiteral("Desc of eve"));
        c.cmdUsrAdd->click();
        ASSERT_EQ(station->box.shown().size(), 1);
        // The question quotes the login as typed, blanks included, after two carriage returns.
        EXPECT_EQ(station->box.shown()[0].text, QStringLiteral("Add this user profile?\r\r eve "));
        EXPECT_EQ(station->box.shown()[0].ownIcon, 1);
        EXPECT_EQ(station->box.shown()[0].buttons[0], QStringLiteral("&No"));
        EXPECT_EQ(station->box.shown()[0].buttons[1], QStringLiteral("&Yes"));
        // The stored login is trimmed: the new row reads eve.
        EXPECT_EQ(rowTexts(c.lvUsr), (QStringList{"ann", "Bob", "dora", "eve"}));
        EXPECT_EQ(c.lblUsrRecCnt->text(), QStringLiteral("Total Profiles - 4"));
        EXPECT_TRUE(c.txtUsr->text().isEmpty());
        EXPECT_FALSE(anyButtonEnabled(c));
    });
    // The new record, 004, is appended at the end and equals usrAdded's record with its default
    // flags.
    EXPECT_EQ(usrBytes(), initialUsr + usrAdded("004", "eve"));
    EXPECT_EQ(takeHeard(), (QList<QByteArray>{"ctu|eve|updusr|"}));
}

TEST_F(Console, DeleteFreesTheRecordAndTheNextAddReusesIt)
{
    station->box.answerNext(Yes);
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        display(c, QStringLiteral("Bob"));
        EXPECT_TRUE(c.cmdUsrDelete->isEnabled());
        c.cmdUsrDelete->click();
        EXPECT_EQ(station->box.shown().last().text, QStringLiteral("Delete this user profile?\r\rBob"));
        EXPECT_EQ(rowTexts(c.lvUsr), (QStringList{"ann", "dora"}));
        EXPECT_EQ(c.lblUsrRecCnt->text(), QStringLiteral("Total Profiles - 2"));
        // The deleted record stays in its slot, the second 147-byte one, as a free record 002; the
        // file does not shrink.
        EXPECT_EQ(usrBytes().mid(147, 147), usrFree("002"));
        EXPECT_EQ(takeHeard(), (QList<QByteArray>{"ctu|Bob|updusr|"}));

        c.txtUsr->setFocus();
        QTest::keyClicks(c.txtUsr, QStringLiteral("carl"));
        c.txtDesc->setText(QStringLiteral("Desc of carl"));
        c.cmdUsrAdd->click();
    });
    const QByteArray bytes = usrBytes();
    // 441 = 3 × 147: carl reuses the freed slot with Id 002 instead of growing the file.
    EXPECT_EQ(bytes.size(), 441);
    EXPECT_EQ(bytes.mid(147, 147), usrAdded("002", "carl"));
    EXPECT_EQ(takeHeard(), (QList<QByteArray>{"ctu|carl|updusr|"}));
}

TEST_F(Console, UpdateKeepsTheUsersOwnPreferencesAndWritesTheEditedGroups)
{
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        display(c, QStringLiteral("ann"));
        EXPECT_EQ(rowTexts(c.lvUsrGrpMember), (QStringList{"01 - All Users", "02 - Staff"}));
        EXPECT_EQ(rowTexts(c.lvUsrGrpAvail), (QStringList{"03 - Sales", "07 - Ops"}));
        // Sales joins by a double click in the available list; Staff leaves with the move button.
        const QPoint sales = c.lvUsrGrpAvail->visualItemRect(c.lvUsrGrpAvail->topLevelItem(0)).center();
        // A single click gives the available list the focus and direction 1, and puts the arrow on
        // the button.
        QTest::mouseClick(c.lvUsrGrpAvail->viewport(), Qt::LeftButton, {}, sales);
        EXPECT_EQ(c.moveDirection(), 1);
        EXPECT_FALSE(c.cmdMovUsrGrp->icon().isNull()) << "the direction picture";
        // The double click moves Sales across by itself.
        QTest::mouseDClick(c.lvUsrGrpAvail->viewport(), Qt::LeftButton, {}, sales);
        EXPECT_EQ(rowTexts(c.lvUsrGrpMember), (QStringList{"01 - All Users", "02 - Staff", "03 - Sales"}));
        c.lvUsrGrpMember->setFocus();
        // Focus on the member list turns the direction to 0, member to available.
        EXPECT_EQ(c.moveDirection(), 0);
        EXPECT_FALSE(c.cmdMovUsrGrp->icon().isNull()) << "the arrow stays once the list lost the focus";
        // Row 1 of the members is Staff.
        c.lvUsrGrpMember->topLevelItem(1)->setSelected(true);
        c.cmdMovUsrGrp->click();
        EXPECT_EQ(rowTexts(c.lvUsrGrpAvail), (QStringList{"02 - Staff", "07 - Ops"}));
        // The first notify option changes Notify from "p" to "f".
        c.optUsrNotify[0]->click();
        c.cmdUsrUpdate->click();
        EXPECT_EQ(station->box.shown().last().text, QStringLiteral("Update this user profile?\r\rann"));
    });
    // Only Notify and the flags change: "xoxooo…" makes ann a member of All Users and Sales; every
    // other preference of hers is kept.
    EXPECT_EQ(usrBytes().left(147), usrRecord({.Id = "001",
                                               .Mode = "a",
                                               .Notify = "f",
                                               .Groups1 = "xoxooooooooooooo",
                                               .SndList = "y",
                                               .FrmSiz = "n",
                                               .Login = "ann",
                                               .Desc = "Ann Admin",
                                               .SndType = "u",
                                               .WavFile = "Corvidel.wav",
                                               .FontSize = "10",
                                               .FontColor = "255",
                                               .Bold = "f",
                                               .Italic = "t",
                                               .Groups2 = "oooooooooooooooo"}));
    // Every record after the first is unchanged.
    EXPECT_EQ(usrBytes().mid(147), initialUsr.mid(147));
    EXPECT_EQ(takeHeard(), (QList<QByteArray>{"ctu|ann|updusr|"}));
}

TEST_F(Console, NoToAnyQuestionWritesNothingSendsNothingAndKeepsTheEditor)
{
    enum class Act { Add, Update, Delete };
    for (Act act : {Act::Add, Act::Update, Act::Delete}) {
        // Each pass queues a single No for its one question.
        station->box.answerNext(No);
        withConsole([&](frmCorvidelSystem &c) {
            if (act == Act::Add) {
                c.txtUsr->setFocus();
                QTest::keyClicks(c.txtUsr, QStringLiteral("zed"));
                c.cmdUsrAdd->click();
            } else {
                display(c, QStringLiteral("dora"));
                (act == Act::Update ? c.cmdUsrUpdate : c.cmdUsrDelete)->click();
            }
            // The editor keeps the login and has every button off.
            EXPECT_EQ(c.txtUsr->text(), act == Act::Add ? QStringLiteral("zed") : QStringLiteral("dora"));
            EXPECT_FALSE(anyButtonEnabled(c));
            EXPECT_EQ(c.lvUsr->topLevelItemCount(), 3);
        });
        EXPECT_EQ(usrBytes(), initialUsr);
        EXPECT_TRUE(takeHeard().isEmpty());
    }
}

TEST_F(Console, EachRecordOperationReportsItsOwnFailureAndTheCallerCarriesOn)
{
    // A folder where the profile file should be: every read or write of it fails.
    const auto breakFile = [this] {
        QFile::remove(usrPath());
        // A directory at the file's path makes each open of the file fail.
        ASSERT_TRUE(QDir().mkdir(usrPath()));
    };
    const auto restoreFile = [this] {
        QDir().rmdir(usrPath());
        writeAll(usrPath(), initialUsr);
    };
    const struct
    {
        const char *where;
        // A pointer to the button member, so one loop drives both actions.
        QPushButton *frmCorvidelSystem::*button;
    } cases[] = {
        {"frmCorvidelSystem UsrRecUpd Error # ", &frmCorvidelSystem::cmdUsrUpdate},
        {"frmCorvidelSystem UsrRecDel Error # ", &frmCorvidelSystem::cmdUsrDelete},
    };
    for (const auto &t : cases) {
        station->box.clear();
        station->box.answerNext(Yes);
        withConsole([&](frmCorvidelSystem &c) {
            display(c, QStringLiteral("dora"));
            breakFile();
            (c.*t.button)->click();
            // Two boxes: the question answered Yes, then the error.
            ASSERT_EQ(station->box.shown().size(), 2) << t.where;
            EXPECT_FALSE(station->box.shown()[1].own);
            EXPECT_TRUE(station->box.shown()[1].text.startsWith(QLatin1String(t.where)))
                << station->box.shown()[1].text.toStdString();
            // Still told and cleared, as after a success; the list keeps the row.
            EXPECT_TRUE(c.txtUsr->text().isEmpty());
            EXPECT_EQ(c.lvUsr->topLevelItemCount(), 3);
        });
        // The station is told of dora although the write failed.
        EXPECT_EQ(takeHeard(), (QList<QByteArray>{"ctu|dora|updusr|"})) << t.where;
        // The file is put back before the next case opens the console.
        restoreFile();
    }

    // Broken before the console opens: loading the list reports its own error and leaves the list
    // empty.
    breakFile();
    station->box.clear();
    withConsole([&](frmCorvidelSystem &c) {
        ASSERT_GE(station->box.shown().size(), 1);
        EXPECT_TRUE(
            station->box.shown()[0].text.startsWith(QLatin1String("frmCorvidelSystem UsrRecLst Error # ")));
        EXPECT_EQ(c.lvUsr->topLevelItemCount(), 0);
        c.txtUsr->setFocus();
        QTest::keyClicks(c.txtUsr, QStringLiteral("zed"));
        c.cmdUsrAdd->click();
        // The add stops at the duplicate check, which fails first.
        EXPECT_TRUE(station->box.shown().last().text.startsWith(
            QLatin1String("frmCorvidelSystem UsrRecChkExist Error # ")));
    });
    EXPECT_TRUE(takeHeard().isEmpty()) << "nothing is added without the duplicate check";
}

TEST_F(Console, AnAddTheFullFileRefusesKeepsWhatWasTypedAndTellsNoStation)
{
    QByteArray full = initialUsr;
    // Ids 004 to 999 join the three profiles, so the file holds 999 profiles and has no free
    // record.
    for (int n = 4; n <= 999; ++n) {
        const QByteArray id = QByteArray::number(n).rightJustified(3, '0');
        full += usrAdded(id, "user" + id);
    }
    writeAll(usrPath(), full);
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        c.txtUsr->setFocus();
        QTest::keyClicks(c.txtUsr, QStringLiteral("zed"));
        c.txtDesc->setText(QStringLiteral("Zed Zulu"));
        c.cmdUsrAdd->click();
        ASSERT_EQ(station->box.shown().size(), 2);
        EXPECT_TRUE(
            station->box.shown()[1].text.startsWith(QLatin1String("frmCorvidelSystem UsrRecAdd Error # ")));
        // The error says that the file is full.
        EXPECT_TRUE(station->box.shown()[1].text.contains(QLatin1String("full")));
        EXPECT_EQ(c.txtUsr->text(), QStringLiteral("zed"));
        EXPECT_EQ(c.txtDesc->text(), QStringLiteral("Zed Zulu"));
        // What was typed stays, and Add stays enabled for another try.
        EXPECT_TRUE(c.cmdUsrAdd->isEnabled());
        EXPECT_EQ(c.lblUsrRecCnt->text(), QStringLiteral("Total Profiles - 999"));
    });
    EXPECT_EQ(usrBytes(), full);
    EXPECT_TRUE(takeHeard().isEmpty());
}

TEST_F(Console, NamesTheSharedFilesCannotHoldAreRefusedNamingTheCharacter)
{
    const struct
    {
        const char16_t *login;
        const char16_t *desc;
        const char16_t *says;
        const char16_t *selected;
    } cases[] = {
        // Both would be stored as "????" and pass the duplicate check.
        {u"Иван", u"", u"The character \"И\" (U+0418) in \"Иван\" cannot be stored", u"И"},
        {u"Пётр", u"", u"The character \"П\" (U+041F) in \"Пётр\" cannot be stored", u"П"},
        {u"ann|x", u"", u"A login cannot hold the character \"|\"", u"|"},
        {u"zed", u"Zed → Zulu", u"The character \"→\" (U+2192) in \"Zed → Zulu\"", u"→"},
        {u"zed", u"Zed 😀", u"The character \"😀\" (U+1F600)", u"😀"},
        {u"z\u0007ed", u"", u"The control character U+0007 in", u"\u0007"},
    };
    withConsole([&](frmCorvidelSystem &c) {
        for (const auto &t : cases) {
            const QString login = QString::fromUtf16(t.login);
            station->box.clear();
            c.txtUsr->setText(login);
            c.txtDesc->setText(QString::fromUtf16(t.desc));
            // setText does not count as typing; a key in the login box turns the action into an
            // addition, as the Find test shows.
            QTest::keyClick(c.txtUsr, Qt::Key_End);
            c.cmdUsrAdd->click();
            ASSERT_EQ(station->box.shown().size(), 1) << login.toStdString();
            EXPECT_TRUE(station->box.shown()[0].text.startsWith(QString::fromUtf16(t.says)))
                << station->box.shown()[0].text.toStdString();
            EXPECT_EQ(station->box.shown()[0].ownIcon, 3);
            const auto *box = qobject_cast<QLineEdit *>(c.focusWidget());
            ASSERT_TRUE(box);
            // The offending character is selected in whichever box holds it, the login box or the
            // description box.
            EXPECT_EQ(box->selectedText(), QString::fromUtf16(t.selected)) << login.toStdString();
            EXPECT_EQ(c.txtUsr->text(), login) << "what was typed stays";
        }

        // Update is held to the same rule; so are group names.
        display(c, QStringLiteral("dora"));
        station->box.clear();
        c.txtDesc->setText(QStringLiteral("Дора"));
        c.cmdUsrUpdate->click();
        ASSERT_EQ(station->box.shown().size(), 1);
        EXPECT_TRUE(station->box.shown()[0].text.startsWith(QStringLiteral("The character \"Д\" (U+0414)")));
        EXPECT_EQ(c.focusWidget(), c.txtDesc);

        c.TabStrip->setCurrentWidget(c.fraGlobalGroups);
        c.txtGrp[5]->setText(QStringLiteral("Отдел"));
        station->box.clear();
        c.cmdGroupUpdate->click();
        ASSERT_EQ(station->box.shown().size(), 1);
        EXPECT_TRUE(station->box.shown()[0].text.startsWith(QStringLiteral("The character \"О\" (U+041E)")));
        EXPECT_EQ(c.focusWidget(), c.txtGrp[5]);
        c.cmdGroupCancel->click();
    });
    // No refusal wrote anything or told any station.
    EXPECT_EQ(usrBytes(), initialUsr);
    EXPECT_EQ(grpBytes(), initialGrp);
    EXPECT_TRUE(takeHeard().isEmpty());

    // Western European letters, the euro sign and "|" in a group name are all fine.
    station->box.clear();
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        c.txtUsr->setFocus();
        c.txtUsr->setText(QStringLiteral("zoë"));
        QTest::keyClick(c.txtUsr, Qt::Key_End);
        c.txtDesc->setText(QStringLiteral("Zoë € Œuvre"));
        c.cmdUsrAdd->click();
        ASSERT_EQ(station->box.shown().size(), 1);
        EXPECT_TRUE(station->box.shown()[0].text.startsWith(QStringLiteral("Add this user profile")));
    });
    const QByteArray added = usrBytes().mid(3 * 147);
    // The login field is bytes 23 to 46 of the record and the description bytes 47 to 86; each of
    // these characters is stored as a single byte.
    EXPECT_EQ(added.mid(23, 24).trimmed(), QByteArray("zo\xEB"));
    EXPECT_EQ(added.mid(47, 40).trimmed(), QByteArray("Zo\xEB \x80 \x8Cuvre"));
}

TEST_F(Console, DisplayingAProfileLeavesTheStationsOwnMembershipAlone)
{
    const QString own = station->st.gsUsrGroups;
    // The station's own login, ann, is in groups 1 and 2: "xx" and 30 "o".
    ASSERT_EQ(own, QStringLiteral("xx") + QString(30, QLatin1Char('o')));
    withConsole([&](frmCorvidelSystem &c) {
        // A real click on the row.
        QTreeWidgetItem *bob = c.lvUsr->findItems(QStringLiteral("Bob"), Qt::MatchExactly).value(0);
        ASSERT_NE(bob, nullptr);
        QTest::mouseClick(c.lvUsr->viewport(), Qt::LeftButton, {}, c.lvUsr->visualItemRect(bob).center());
        ASSERT_TRUE(waitFor([&] { return c.txtUsr->text() == QLatin1String("Bob"); }));
        // 32 flags long although Bob's record was made with 16: "xox" and 29 "o".
        EXPECT_EQ(c.editedMembership(), QStringLiteral("xox") + QString(29, QLatin1Char('o')));
        EXPECT_EQ(rowTexts(c.lvUsrGrpMember), (QStringList{"01 - All Users", "03 - Sales"}));
        // Displaying another profile must not overwrite the station's own gsUsrGroups.
        EXPECT_EQ(station->st.gsUsrGroups, own);
    });
    EXPECT_EQ(station->st.gsUsrGroups, own);
}

TEST_F(Console, FindSelectsTheFirstLoginAsTypedAndEnterDisplaysIt)
{
    withConsole([&](frmCorvidelSystem &c) {
        // Matched without regard to case: "DO" selects dora.
        QTest::keyClicks(c.txtFind, QStringLiteral("DO"));
        ASSERT_EQ(c.lvUsr->selectedItems().size(), 1);
        EXPECT_EQ(c.lvUsr->selectedItems().first()->text(0), QStringLiteral("dora"));
        // "DOx" matches no login and clears the selection.
        QTest::keyClicks(c.txtFind, QStringLiteral("x"));
        EXPECT_TRUE(c.lvUsr->selectedItems().isEmpty());
        QTest::keyClick(c.txtFind, Qt::Key_Backspace);
        // Enter in the find box displays the selected row.
        QTest::keyClick(c.txtFind, Qt::Key_Return);
        EXPECT_EQ(c.txtUsr->text(), QStringLiteral("dora"));
        EXPECT_EQ(c.buttonMode(), console::UsrButtonMode::Dsp);
        EXPECT_TRUE(c.cmdUsrDelete->isEnabled());
        EXPECT_FALSE(c.cmdUsrAdd->isEnabled());
        // Any key in the login box turns the action into an addition.
        QTest::keyClick(c.txtUsr, Qt::Key_End);
        EXPECT_EQ(c.buttonMode(), console::UsrButtonMode::Add);
        // Cancel clears the editor and puts the focus back in the find box.
        c.cmdUsrCancel->click();
        EXPECT_TRUE(c.txtUsr->text().isEmpty());
        EXPECT_EQ(c.focusWidget(), c.txtFind);
    });
}

TEST_F(Console, WithoutALoginTheAvailableListMovesNothing)
{
    withConsole([&](frmCorvidelSystem &c) {
        c.lvUsrGrpAvail->setFocus();
        c.lvUsrGrpAvail->topLevelItem(0)->setSelected(true);
        // Emitted directly while no login is displayed: the double click must move nothing and set
        // no direction.
        Q_EMIT c.lvUsrGrpAvail->itemDoubleClicked(c.lvUsrGrpAvail->topLevelItem(0), 0);
        EXPECT_EQ(c.lvUsrGrpMember->topLevelItemCount(), 0);
        EXPECT_EQ(c.moveDirection(), 0);
    });
}

TEST_F(Console, GroupNamesUpdateRewritesOnlyTheChangedRecords)
{
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        c.TabStrip->setCurrentWidget(c.fraGlobalGroups);
        // Trailing blanks are trimmed when the names are written.
        c.txtGrp[5]->setText(QStringLiteral("Night Shift  "));
        EXPECT_TRUE(c.cmdGroupUpdate->isEnabled());
        c.cmdGroupUpdate->click();
        EXPECT_EQ(station->box.shown().last().text, QStringLiteral("Update global groups?"));
        EXPECT_FALSE(c.cmdGroupUpdate->isEnabled());
        EXPECT_EQ(c.txtGrp[5]->text(), QStringLiteral("Night Shift"));
        EXPECT_TRUE(rowTexts(c.lvUsrGrpAvail).contains(QStringLiteral("05 - Night Shift")));
    });
    QByteArray expected = initialGrp;
    // Group records are 23 bytes; group 5 is the fifth, at 4 × 23 = 92, and only that record
    // changes.
    expected.replace(4 * 23, 23, grpRecord("05", "Night Shift"));
    EXPECT_EQ(grpBytes(), expected);
    // Group names send no datagram.
    EXPECT_TRUE(takeHeard().isEmpty());
}

TEST_F(Console, GroupNamesNoAndCancelPutTheLoadedNamesBack)
{
    station->box.answerNext(No);
    withConsole([&](frmCorvidelSystem &c) {
        c.txtGrp[2]->setText(QStringLiteral("Staf"));
        // Typing the old name back still counts as a change.
        c.txtGrp[2]->setText(QStringLiteral("Staff"));
        EXPECT_TRUE(c.cmdGroupUpdate->isEnabled()) << "typing the old name back keeps Update";
        c.txtGrp[3]->setText(QStringLiteral("Other"));
        c.cmdGroupUpdate->click();
        // No puts the loaded names back and disables Update.
        EXPECT_EQ(c.txtGrp[3]->text(), QStringLiteral("Sales"));
        EXPECT_FALSE(c.cmdGroupUpdate->isEnabled());
        c.txtGrp[4]->setText(QStringLiteral("New"));
        c.cmdGroupCancel->click();
        // Cancel does the same: group 4 had no name, so its box is empty again.
        EXPECT_TRUE(c.txtGrp[4]->text().isEmpty());
        EXPECT_FALSE(c.cmdGroupUpdate->isEnabled());
    });
    EXPECT_EQ(grpBytes(), initialGrp);
}

// The login column follows the rows as they are now: a longer login added is fitted at the
// next resize (the rows are measured once per change, not at every resize).
TEST_F(Console, TheLoginColumnFitsALongerLoginAtTheNextResize)
{
    station->box.answerNext(Yes);
    withConsole([&](frmCorvidelSystem &c) {
        // Room to spare: the column is as wide as its widest text.
        c.resize(c.width() + 400, c.height());
        QCoreApplication::processEvents();
        const QAbstractItemView *view = c.lvUsr;
        const int before = view->sizeHintForColumn(0);
        EXPECT_GE(c.lvUsr->columnWidth(0), before);
        c.txtUsr->setFocus();
        // Twenty W's make the widest login in the list.
        QTest::keyClicks(c.txtUsr, QString(20, QLatin1Char('W')));
        c.cmdUsrAdd->click();
        ASSERT_GT(view->sizeHintForColumn(0), before) << "the new row is the widest";
        // A one-pixel resize is enough to refit the column.
        c.resize(c.width() + 1, c.height());
        QCoreApplication::processEvents();
        EXPECT_GE(c.lvUsr->columnWidth(0), view->sizeHintForColumn(0));
    });
}

} // namespace
