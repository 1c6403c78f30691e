/*
 * Drives the main station window through start-up and the states that follow. Each test builds a
 * Station around a scripted message box and a frmCorvidel on an ini file, then calls Form_Load,
 * whose result is the exit code: 0 for a running station, 1 when another copy already runs, 5 for
 * a bad port setting and 6 for an unreadable profile file. The StartUpWindow fixture and
 * StationFolder each give a test its own runtime and data folders, so the one-copy lock and the
 * port belong to that test alone. Tray availability is injected through setAvailability before
 * Form_Load, and it decides whether the window waits hidden in the tray or minimised on the task
 * bar. Later groups check how the profile mode lays out the window, and how tray clicks, keys and
 * the close box move it between tray, screen and exit.
 */
#include "StationWindow.h"
#include "TestSupport.h"
#include "app/frmCorvidel.h"
#include "directory/UsrFile.h"
#include "platform/ScriptedMessageBox.h"
#include "protocol/Endpoint.h"
#include "settings/UserProfile.h"

#include "app/StationTray.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>
#include <QTreeWidget>

#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::readAll;
using corvidel::test::writeAll;

namespace {

// Each test gets its own runtime folder, so that the one-copy lock is its own.
class StartUpWindow : public ::testing::Test
{
protected:
    // Points XDG_RUNTIME_DIR at a folder inside this test's temporary directory before any station
    // exists, so the one-copy lock is kept apart from every other test's.
    void SetUp() override
    {
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toLocal8Bit());
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        ini = dir.filePath(QStringLiteral("Corvidel.ini"));
        // Path=data is relative. The Messages check in StartsHiddenWithItsEndpointBound relies on
        // it resolving to the data folder beside this ini.
        writeAll(ini, "[DataPath]\r\nPath=data\r\n");
        // This port, 47391, is the one StartsHiddenWithItsEndpointBound expects the endpoint to
        // bind.
        writeAll(data + QStringLiteral("/CorvidelSys.ini"), "[WinSock]\r\nPort=47391\r\n");
    }

    // Removed with its contents when the fixture is destroyed, taking the runtime folder, the data
    // and the ini with it.
    QTemporaryDir dir;
    QString data;
    QString ini;
    // Collects the messages the station would show rather than displaying them; tests read them
    // back through shown().
    ScriptedMessageBox box;
};

TEST_F(StartUpWindow, StartsHiddenWithItsEndpointBound)
{
    Station st(box, Identity{QStringLiteral("ann"), QStringLiteral("pc1")});
    frmCorvidel w(st, {ini, QString()});
    // Reports a tray as present, so Form_Load keeps the window hidden instead of minimising it.
    w.trayIcon()->setAvailability([] { return true; });
    // A clean start returns 0 and must leave the scripted box empty.
    ASSERT_EQ(w.Form_Load(), 0);
    EXPECT_TRUE(box.shown().isEmpty());
    EXPECT_FALSE(w.isVisible());
    // Waiting in the tray, the station has built no window yet.
    EXPECT_FALSE(w.isWindowBuilt());
    // The list view and the other widgets stay null until ensureWindow builds them.
    EXPECT_EQ(w.lvMsg, nullptr);
    EXPECT_TRUE(st.gbFirstActivate);
    // Start-up creates the Messages folder under the data path named in the ini.
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/Messages")).isDir());
    EXPECT_TRUE(w.winSock().isBound());
    EXPECT_EQ(w.winSock().port(), 47391);
    EXPECT_EQ(st.gsWinUser, QStringLiteral("ann"));
    EXPECT_TRUE(w.trayIcon()->isShown());

    // Builds the widgets without showing them, so the user label and list columns can be checked
    // while the window stays hidden.
    w.ensureWindow();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.lblMsgUser->text(), modCorvidel::userLabelCaption(st));
    ASSERT_EQ(w.lvMsg->columnCount(), 5);
    const QStringList captions{QStringLiteral("Msg Stamp"), QStringLiteral("Msg File"),
                               QStringLiteral("Msg From"), QStringLiteral("Msg To"),
                               QStringLiteral("Msg Group")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.lvMsg->headerItem()->text(i), captions[i]);
    // A work height has been recorded by the time the window exists.
    EXPECT_GT(st.glWorkHeight, 0);
}

TEST_F(StartUpWindow, WithoutATrayItWaitsMinimisedOnTheTaskBar)
{
    Station st(box);
    frmCorvidel w(st, {ini, QString()});
    // With no tray reported, Form_Load leaves the window minimised on the task bar so the user can
    // still reach it.
    w.trayIcon()->setAvailability([] { return false; });
    ASSERT_EQ(w.Form_Load(), 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
}

TEST_F(StartUpWindow, AProfileReloadThatCannotReadTheFileKeepsTheStationAndItsPointer)
{
    test::StationFolder folder;
    // Mode "a" with the default normal size and group flags.
    folder.addProfile(QStringLiteral("ann"), QStringLiteral("a"));
    Station st(box, Identity{QStringLiteral("ann"), QStringLiteral("pc1")});
    frmCorvidel w(st, {folder.ini(), QString()});
    w.trayIcon()->setAvailability([] { return true; });
    ASSERT_EQ(w.Form_Load(), 0);
    // Loading must not leave a busy cursor behind.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    const QString groups = st.gsUsrGroups;

    // The administrator changed the profile; the file is unreadable when the user comes back.
    const QString usr = usrFilePath(folder.data());
    // Replacing the profile file with a folder of the same name makes the next read fail.
    QFile::remove(usr);
    QDir().mkpath(usr);
    // Marks the profile as changed, so the next tray click reloads it.
    st.gbUsrUpdate = true;
    w.trayIcon_Click();
    // The flag is cleared once the reload has been tried; waitFor runs events until then or gives
    // up.
    ASSERT_TRUE(test::waitFor([&] { return !st.gbUsrUpdate; }));

    ASSERT_EQ(box.shown().size(), 1);
    // The failure is reported once, prefixed with UserDataWhere and an error number. After it the
    // cursor is restored and the old name, mode and groups stay in place.
    EXPECT_TRUE(box.shown()[0].text.startsWith(QString(modCorvidel::UserDataWhere) + QStringLiteral(" Error #")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(st.gsUserName, QStringLiteral("ann"));
    EXPECT_EQ(st.gsUsrMode, QStringLiteral("a"));
    EXPECT_EQ(st.gsUsrGroups, groups);
    // The click still brings the window up, and the endpoint keeps its port.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.winSock().isBound());
}

TEST_F(StartUpWindow, ASecondCopyIsRefusedAndTheFirstKeepsRunning)
{
    // Both copies use this fixture's runtime folder, so the second finds the lock the first holds.
    Station first(box);
    frmCorvidel w1(first, {ini, QString()});
    ASSERT_EQ(w1.Form_Load(), 0);

    ScriptedMessageBox box2;
    Station second(box2);
    frmCorvidel w2(second, {ini, QString()});
    // The refused copy returns 1 and reports through its own scripted box, leaving the first
    // copy's box untouched.
    EXPECT_EQ(w2.Form_Load(), 1);
    ASSERT_EQ(box2.shown().size(), 1);
    const auto &shown = box2.shown().first();
    // The refusal goes through the plain message box, not the station's own box that fatal
    // conditions use.
    EXPECT_FALSE(shown.own);
    EXPECT_EQ(shown.text,
              QStringLiteral("Corvidel is already loaded...\r\rClick the Corvidel icon in your system "
                             "tray."));
    EXPECT_EQ(shown.caption, QStringLiteral("Corvidel"));
    EXPECT_EQ(shown.icon, MessageBox::Icon::Exclamation);
    // The first copy keeps its port after the second is turned away.
    EXPECT_TRUE(w1.winSock().isBound());
}

TEST_F(StartUpWindow, FatalConditionsShowTheirMessageInTheOwnBox)
{
    // 58a1 is not a number, so reading the port fails and Form_Load returns 5.
    writeAll(data + QStringLiteral("/CorvidelSys.ini"), "[WinSock]\r\nPort=58a1\r\n");
    Station st(box);
    frmCorvidel w(st, {ini, QString()});
    EXPECT_EQ(w.Form_Load(), 5);
    ASSERT_EQ(box.shown().size(), 1);
    const auto &shown = box.shown().first();
    EXPECT_TRUE(shown.own);
    EXPECT_EQ(shown.owner, QStringLiteral("screen"));
    EXPECT_EQ(shown.ownIcon, 2);
    EXPECT_EQ(shown.buttons[0], QStringLiteral("&OK"));
    EXPECT_TRUE(shown.buttons[1].isEmpty() && shown.buttons[2].isEmpty());
    EXPECT_EQ(shown.text,
              QStringLiteral("The Winsock port is not defined, or contains an invalid entry.  Check the "
                             "Public CorvidelSys.ini file.  The program will exit."));
}

} // namespace

namespace {

using corvidel::test::StartedStation;
using corvidel::test::StationFolder;

// True only when all four top menus and the Default and Send Message items are visible.
// menusHidden needs all six hidden, so a half-shown menu set fails both.
bool menusShown(const frmCorvidel &w)
{
    return w.mnuFile->menuAction()->isVisible() && w.mnuEdit->menuAction()->isVisible() &&
           w.mnuFormat->menuAction()->isVisible() && w.mnuHelp->menuAction()->isVisible() &&
           w.mnuDefault->isVisible() && w.mnuSendMsg->isVisible();
}

bool menusHidden(const frmCorvidel &w)
{
    return !w.mnuFile->menuAction()->isVisible() && !w.mnuEdit->menuAction()->isVisible() &&
           !w.mnuFormat->menuAction()->isVisible() && !w.mnuHelp->menuAction()->isVisible() &&
           !w.mnuDefault->isVisible() && !w.mnuSendMsg->isVisible();
}

TEST(StationLayout, AClientProfileLaysOutAClient)
{
    StationFolder folder;
    // Mode "c" gives the client layout: no menus, toolbar or outgoing frame, only the incoming
    // frame.
    folder.addProfile(QStringLiteral("bob"), QStringLiteral("c"));
    StartedStation s(folder, QStringLiteral("bob"));
    ASSERT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.st.gsUsrMode, QStringLiteral("c"));
    EXPECT_TRUE(menusHidden(s.window));
    EXPECT_TRUE(s.window.picToolBar->isHidden());
    EXPECT_TRUE(s.window.fraOutMsg->isHidden());
    EXPECT_FALSE(s.window.fraIncMsg->isHidden());
    ASSERT_NE(s.window.trayIcon(), nullptr);
    EXPECT_EQ(s.window.trayIcon()->toolTip(), QStringLiteral("Corvidel Client"));
    // The caption carries a space at each end.
    EXPECT_EQ(s.window.lblMsgUser->text(), QStringLiteral(" User Name: bob "));
    // Client, normal: the incoming frame is 2985 twips (199 pixels at 96 DPI) high.
    EXPECT_EQ(s.window.fraIncMsg->height(), 199);
}

TEST(StationLayout, NoProfileIsAClientInAllUsersOnly)
{
    StationFolder folder;
    // Only "someone" has a profile, so carol's login finds none. She falls back to client mode
    // with the default group string, "x" followed by 31 "o"s.
    folder.addProfile(QStringLiteral("someone"), QStringLiteral("a"));
    StartedStation s(folder, QStringLiteral("carol"));
    ASSERT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.st.gsUsrMode, QStringLiteral("c"));
    EXPECT_EQ(s.st.gsUsrGroups, QStringLiteral("x") + QString(31, QLatin1Char('o')));
    EXPECT_TRUE(menusHidden(s.window));
    EXPECT_EQ(s.window.trayIcon()->toolTip(), QStringLiteral("Corvidel Client"));
}

TEST(StationLayout, AnAdministratorGetsTheEditorAndItsDefaults)
{
    StationFolder folder;
    folder.addProfile(QStringLiteral("ann"), QStringLiteral("a"), QStringLiteral("s"));
    // The user's own preferences: size 14, blue, bold.
    UsrRec r;
    // Reads record 1 to keep its group flags, then rewrites the user's own fields. Both calls
    // return false on success.
    ASSERT_FALSE(usrRecRead(usrFilePath(folder.data()), 1, r));
    ASSERT_FALSE(usrRecWriteOwn(usrFilePath(folder.data()), 1,
                                {QStringLiteral("a"), QStringLiteral("p"), r.groups(), QStringLiteral("g"),
                                 QStringLiteral("Corvidel.wav"), QStringLiteral("14"),
                                 QStringLiteral("16711680"), QStringLiteral("t"), QStringLiteral("f")}));
    StartedStation s(folder, QStringLiteral("ann"));
    ASSERT_EQ(s.exitCode, 0);
    EXPECT_TRUE(menusShown(s.window));
    EXPECT_FALSE(s.window.picToolBar->isHidden());
    EXPECT_FALSE(s.window.fraOutMsg->isHidden());
    // The tray tooltip names the mode: Admin here, Client for "c".
    EXPECT_EQ(s.window.trayIcon()->toolTip(), QStringLiteral("Corvidel Admin"));
    // Administrator, small: the outgoing frame is 1905 twips.
    EXPECT_EQ(s.window.fraOutMsg->height(), 127);

    // Size 14 from the own record sets both the size combo box and the checked font size item in
    // the menu.
    EXPECT_EQ(s.window.comFontSize->currentText(), QStringLiteral("14"));
    EXPECT_TRUE(s.window.findChild<QAction *>(QStringLiteral("mnuEditFont14"))->isChecked());
    EXPECT_FALSE(s.window.findChild<QAction *>(QStringLiteral("mnuEditFont10"))->isChecked());
    EXPECT_TRUE(s.window.cmdBold->isChecked());
    EXPECT_FALSE(s.window.cmdItalic->isChecked());
    EXPECT_TRUE(s.window.cmdLeft->isChecked());
    const QTextCharFormat f = s.window.rtfMsgOut->currentCharFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.fontPointSize(), 14);
    // 16711680 is 0xFF0000, and the editor shows it as blue, so the stored colour keeps red in its
    // low byte.
    EXPECT_EQ(f.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(s.st.glFontColor, 16711680u);

    // Every menu separator carries its name.
    for (const char *name : {"mnuHyp1", "mnuFileHyp3", "mnuFileHyp4", "mnuFileHyp5", "mnuEditHyp1",
                             "mnuFormatHyp1", "mnuFormatHyp2", "mnuHelpHyp1"}) {
        const QAction *sep = s.window.findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(sep, nullptr) << name;
        EXPECT_TRUE(sep->isSeparator()) << name;
    }
}

TEST(StationLayout, AProfileFileErrorEndsTheProgramWithItsReport)
{
    StationFolder folder;
    QDir().mkpath(usrFilePath(folder.data())); // a folder where the file should be
    StartedStation s(folder, QStringLiteral("ann"));
    // An unreadable profile file ends start-up with exit code 6 and a single report captioned
    // Corvidel.
    EXPECT_EQ(s.exitCode, 6);
    ASSERT_EQ(s.box.shown().size(), 1);
    EXPECT_TRUE(s.box.shown()[0].text.startsWith(QStringLiteral("modCorvidel gsUserData Error # ")));
    EXPECT_EQ(s.box.shown()[0].caption, QStringLiteral("Corvidel"));
}

} // namespace

namespace {

// A started station that believes it has a tray.
struct TrayStation
{
    StationFolder folder;
    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("ann"), QStringLiteral("pc1")}};
    frmCorvidel window{st, {folder.ini(), QString()}};

    // Members are built in declaration order, so the window exists before the body runs. The
    // profile is written before Form_Load reads it, and a tray is reported, so each test starts
    // with the window hidden in the tray.
    explicit TrayStation(const QString &mode)
    {
        folder.addProfile(QStringLiteral("ann"), mode);
        window.trayIcon()->setAvailability([] { return true; });
        EXPECT_EQ(window.Form_Load(), 0);
    }
};

TEST(WindowStates, CloseBoxAndExitGoBackToTheTray)
{
    TrayStation s(QStringLiteral("a"));
    // A tray click brings the window up, not minimised.
    s.window.trayIcon_Click();
    EXPECT_TRUE(s.window.isVisible());
    EXPECT_FALSE(s.window.isMinimized());

    // The close box only hides the window: the station keeps running, its port bound and its tray
    // icon shown.
    s.window.close();
    EXPECT_FALSE(s.window.isVisible());
    EXPECT_FALSE(s.st.gbAppClose);
    EXPECT_TRUE(s.window.winSock().isBound());
    EXPECT_TRUE(s.window.trayIcon()->isShown());

    // Back to the tray from a pop-up: hidden, and no longer held above the other windows.
    s.window.PopUpForm();
    // PopUpForm holds the window above the others until Exit sends it back.
    EXPECT_TRUE(s.window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    s.window.findChild<QToolButton *>(QStringLiteral("cmdExit"))->click();
    EXPECT_FALSE(s.window.isVisible());
    EXPECT_FALSE(s.window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(WindowStates, ControlAltXEndsTheProgramAndRemovesTheTrayIcon)
{
    TrayStation s(QStringLiteral("c"));
    s.window.trayIcon_Click();
    // Ctrl+Alt+X ends even a client station, releasing both the port and the tray icon.
    QTest::keyClick(s.window.rtfMsgIn, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(s.st.gbAppClose);
    EXPECT_FALSE(s.window.trayIcon()->isShown());
    EXPECT_FALSE(s.window.winSock().isBound());
}

TEST(WindowStates, FlashingBlinksTheTrayUntilTheUserComes)
{
    TrayStation s(QStringLiteral("c"));
    // Starting the timer and calling its handler once blinks the icon off. The click then stops
    // the timer and restores the icon, leaving the one-second interval as it was.
    s.window.timFlash()->start();
    s.window.timFlash_Timer();
    EXPECT_TRUE(s.window.trayIcon()->isBlinkedOff());
    s.window.trayIcon_Click();
    EXPECT_FALSE(s.window.timFlash()->isActive());
    EXPECT_FALSE(s.window.trayIcon()->isBlinkedOff());
    EXPECT_EQ(s.window.timFlash()->interval(), 1000);
}

// The tray icon's right button: Open, Send Message, About and Quit; a client station gets no
// Send Message and no Quit.
TEST(WindowStates, TheTrayIconHasTheMenuTrayProgramsHave)
{
    const struct
    {
        const char *mode;
        QStringList items;
    } rows[] = {
        {"a", {"mnuTrayOpen", "mnuTraySend", "mnuTrayAbout", "mnuTrayQuit"}},
        {"c", {"mnuTrayOpen", "mnuTrayAbout"}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.mode);
        TrayStation s(QLatin1String(r.mode));
        ASSERT_NE(s.window.trayIcon()->systemTrayIcon(), nullptr);
        // The menu's action names are compared in order, with separators skipped.
        QMenu *menu = s.window.trayIcon()->systemTrayIcon()->contextMenu();
        ASSERT_NE(menu, nullptr);
        QStringList items;
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator())
                items << a->objectName();
        }
        EXPECT_EQ(items, r.items);
        // Open is triggered for every mode, but Quit only where the row lists it, so gbAppClose
        // must be set exactly when Quit is present.
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QLatin1String("mnuTrayOpen"))
                a->trigger();
        }
        EXPECT_TRUE(s.window.isVisible());
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QLatin1String("mnuTrayQuit"))
                a->trigger();
        }
        EXPECT_EQ(s.st.gbAppClose, r.items.contains(QStringLiteral("mnuTrayQuit")));
    }
}

// A station that started before the tray: its window waits minimised, and goes to the tray
// when a tray host comes.
TEST(WindowStates, TheWindowGoesToATrayThatComesLater)
{
    StationFolder folder;
    folder.addProfile(QStringLiteral("ann"), QStringLiteral("c"));
    ScriptedMessageBox box;
    Station st{box, Identity{QStringLiteral("ann"), QStringLiteral("pc1")}};
    frmCorvidel window{st, {folder.ini(), QString()}};
    bool tray = false;
    // The lambda reads tray by reference, so setting it later changes what the icon reports
    // without rebuilding anything.
    window.trayIcon()->setAvailability([&] { return tray; });
    ASSERT_EQ(window.Form_Load(), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    tray = true;
    // The host's arrival, as the session bus announces a StatusNotifier host.
    QMetaObject::invokeMethod(window.trayIcon(), "trayAppeared");
    EXPECT_FALSE(window.isVisible());
}

// Quitting is the administrator's: on a client station Ctrl+Q ends nothing.
TEST(WindowStates, ControlQEndsOnlyAnAdministratorStation)
{
    TrayStation s(QStringLiteral("c"));
    s.window.trayIcon_Click();
    // On a client, Ctrl+Q leaves the station running and its port bound.
    QTest::keyClick(s.window.rtfMsgIn, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(s.st.gbAppClose);
    EXPECT_TRUE(s.window.winSock().isBound());
}

TEST(WindowStates, AltCClearsTheOutgoingMessage)
{
    TrayStation s(QStringLiteral("a"));
    s.window.trayIcon_Click();
    s.window.rtfMsgOut->setPlainText(QStringLiteral("draft"));
    // Alt+C empties the outgoing editor it is pressed in.
    QTest::keyClick(s.window.rtfMsgOut, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(s.window.rtfMsgOut->document()->isEmpty());
}

} // namespace
