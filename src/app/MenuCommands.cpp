// The main window's menu commands and keys, wired to the window and the dialogs they open.
#include "MenuCommands.h"

#include "ui_frmCorvidel.h"

#include "Agent.h"
#include "EditorCommands.h"
#include "SentMessagesWindow.h"
#include "frmCorvidel.h"

#include "admin/frmCorvidelSystem.h"
#include "dialogs/frmCorvidelAbout.h"
#include "dialogs/frmCorvidelPassword.h"
#include "dialogs/frmCorvidelUsrDefaults.h"
#include "platform/Sound.h"
#include "protocol/SentMessages.h"
#include "schedule/frmCorvidelSchedule.h"
#include "widgets/Browser.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

#include <memory>

namespace corvidel {

// The system password prompt; the right password opens the console over the window, modally.
// The console is made only now (while the password is typed and checked) and gone once it
// closes.
static void showSystemPassword(Station &st, frmCorvidel &window)
{
    // Prepares the window before the password prompt is shown over it.
    window.ensureWindow();
    // "Try It" speaks on this station, with the characters installed for this program (unless
    // the process has put other hooks in place).
    frmCorvidelSystem::AgentHooks &hooks = frmCorvidelSystem::agentHooks();
    // The hooks are filled only when both are empty, so hooks that were already put in place stay
    // as they are. Later calls find them set and leave them alone. Each lambda copies the
    // application path into itself, so it does not read the station again when it runs.
    if (!hooks.characters && !hooks.show) {
        hooks.characters = [appPath = st.gsAppPath] { return agent::installedCharacters(appPath); };
        hooks.show = [appPath = st.gsAppPath](QWidget *owner, const QString &character, const QString &text,
                                              bool balloon) {
            // The balloon flag reaches ShowAgent as 1 or 0.
            ShowAgent(owner, appPath, character, balloon ? 1 : 0, text);
        };
    }
    // Holds a console built before the password is confirmed. The four callbacks capture it by
    // reference, which is sound only because every callback runs inside prompt.exec(), while this
    // frame is still alive.
    std::unique_ptr<frmCorvidelSystem> ahead;
    frmCorvidelPassword prompt(
        st, &window,
        {.open =
             [&] {
                 // Takes over a console that was prepared ahead and finishes it with loadRest, or
                 // builds a complete one when nothing was prepared. Moving it out leaves ahead
                 // empty, and the console is destroyed when this lambda returns after its modal
                 // exec.
                 std::unique_ptr<frmCorvidelSystem> console = std::move(ahead);
                 if (console)
                     console->loadRest();
                 else
                     console = std::make_unique<frmCorvidelSystem>(st, window.winSock(), &window,
                                                                   window.rtfMsgOut, window.fraOutMsg);
                 console->exec();
             },
         .prepare =
             [&] {
                 // Builds the console in its Ahead loading mode. A second call destroys any
                 // console prepared earlier and replaces it.
                 ahead =
                     std::make_unique<frmCorvidelSystem>(st, window.winSock(), &window, window.rtfMsgOut,
                                                         window.fraOutMsg, frmCorvidelSystem::Loading::Ahead);
             },
         .readAhead =
             [&] {
                 // Does nothing when nothing was prepared or after discard has run.
                 if (ahead)
                     ahead->readListsAhead();
             },
         .discard = [&] { ahead.reset(); }});
    // Blocks until the prompt closes. A prepared console that was never opened is destroyed with
    // ahead when the function returns.
    prompt.exec();
}

MenuCommands::MenuCommands(Station &station, frmCorvidel &window, Ui::frmCorvidel &form)
    : QObject(&window), st(station), m_window(window), ui(form)
{
    setShortcuts();
    // Quit sets gbAppClose before closing, the same pair of steps used by the tray's Quit and by
    // Ctrl+Alt+X.
    connect(ui.mnuFileQuit, &QAction::triggered, this, [this] {
        st.gbAppClose = true;
        m_window.close();
    });
    connect(ui.cmdExit, &QToolButton::clicked, &m_window, &frmCorvidel::cmdExit_Click);
    connect(ui.mnuFileExit, &QAction::triggered, &m_window, &frmCorvidel::cmdExit_Click);
    connect(ui.mnuHelpHelp, &QAction::triggered, this, [this] {
        // An empty page means no manual was found, so a notice is shown instead of starting the
        // browser.
        const QString page = modGeneral::manualPage(st.gsDataPath, st.gsAppPath);
        if (page.isEmpty())
            m_window.showNotice(tr("The Corvidel manual is not installed on this computer..."));
        else
            modGeneral::LaunchBrowser(*st.msgBox, &m_window, page);
    });
    connect(ui.mnuHelpAbout, &QAction::triggered, this, [this] {
        frmCorvidelAbout about(st, &m_window);
        about.exec();
    });
    connect(ui.cmdSend, &QToolButton::clicked, &m_window, &frmCorvidel::cmdSend_Click);
    connect(ui.mnuSendMsg, &QAction::triggered, &m_window, &frmCorvidel::cmdSend_Click);
    connect(ui.mnuFileSetup, &QAction::triggered, this, [this] { showSystemPassword(st, m_window); });
    // The wait cursor covers only the dialog's construction and is restored before the modal exec.
    // The dialog is a local, so it is destroyed when exec returns.
    connect(ui.mnuFileScheduler, &QAction::triggered, this, [this] {
        // Created on first use, gone again when it closes.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        frmCorvidelSchedule editor(st, m_window.winSock(), &m_window);
        QApplication::restoreOverrideCursor();
        editor.exec();
    });
    connect(ui.mnuDefault, &QAction::triggered, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The callback beeps for an empty path and otherwise plays the given file.
        frmCorvidelUsrDefaults defaults(st, &m_window, ui.comFontSize, [this](const QString &path) {
            if (path.isEmpty())
                modGeneral::Beep(m_window.soundPlayer());
            else
                m_window.soundPlayer().playFile(path, false);
        });
        QApplication::restoreOverrideCursor();
        defaults.exec();
    });
    addSentMessagesMenu();
}

void MenuCommands::setShortcuts()
{
    // The keys every desktop program answers to, shown beside the menu items.
    const struct
    {
        QAction *item;
        QList<QKeySequence> keys;
    } shortcuts[] = {
        {ui.mnuFileNew, {QKeySequence::New}},
        {ui.mnuFileOpen, {QKeySequence::Open}},
        {ui.mnuFileSave, {QKeySequence::Save}},
        {ui.mnuFilePrint, {QKeySequence::Print}},
        {ui.mnuFileQuit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {ui.mnuEditCut, {QKeySequence::Cut}},
        {ui.mnuEditCopy, {QKeySequence::Copy}},
        {ui.mnuEditPaste, {QKeySequence::Paste}},
        {ui.mnuSelectAll, {QKeySequence::SelectAll}},
        {ui.mnuFormatBold, {QKeySequence::Bold}},
        {ui.mnuFormatItalic, {QKeySequence::Italic}},
        {ui.mnuFormatUnderline, {QKeySequence::Underline}},
        {ui.mnuSendMsg, {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}},
        {ui.mnuHelpHelp, {QKeySequence::HelpContents}},
    };
    // setShortcuts replaces whatever keys the item had. Send gets two keys, Ctrl+Return and Ctrl
    // with the keypad's Enter.
    for (const auto &s : shortcuts)
        s.item->setShortcuts(s.keys);
}

void MenuCommands::nameSeparators(Ui::frmCorvidel &ui)
{
    // The menus' separators carry names of their own, like every other item.
    const struct
    {
        QMenu *menu;
        QStringList names;
    } menus[] = {
        {ui.mnuFile,
         {QStringLiteral("mnuHyp1"), QStringLiteral("mnuFileHyp3"), QStringLiteral("mnuFileHyp4"),
          QStringLiteral("mnuFileHyp5")}},
        {ui.mnuEdit, {QStringLiteral("mnuEditHyp1"), QStringLiteral("mnuEditHyp2")}},
        {ui.mnuFormat, {QStringLiteral("mnuFormatHyp1"), QStringLiteral("mnuFormatHyp2")}},
        {ui.mnuHelp, {QStringLiteral("mnuHelpHyp1")}},
    };
    // Names are handed out to separators in the order they appear. For example, an Edit menu with
    // three separators gets mnuEditHyp1 and mnuEditHyp2, and its third separator stays unnamed.
    // Names left over when a menu has fewer separators go unused.
    for (const auto &m : menus) {
        qsizetype next = 0;
        for (QAction *a : m.menu->actions()) {
            if (a->isSeparator() && next < m.names.size())
                a->setObjectName(m.names[next++]);
        }
    }
}

void MenuCommands::addSentMessagesMenu()
{
    // The item is owned by the main window.
    auto *item = new QAction(tr("Sent &Messages..."), &m_window);
    item->setObjectName(QStringLiteral("mnuFileSent"));
    const QList<QAction *> actions = ui.mnuFile->actions();
    const qsizetype at = actions.indexOf(ui.mnuFileScheduler);
    // Inserts the item just after Scheduler. With actions [Open, Scheduler, separator], at is 1
    // and the item goes before the separator. When Scheduler is missing or last, the null target
    // appends the item at the end.
    ui.mnuFile->insertAction(at >= 0 && at + 1 < actions.size() ? actions.at(at + 1) : nullptr, item);
    connect(item, &QAction::triggered, this, [this] {
        // The window is created on first use, parented to the main window and kept afterwards.
        // Each trigger reloads it and brings it to the front.
        if (!m_sentWindow)
            m_sentWindow = new SentMessagesWindow(SentMessages::defaultPath(), &m_window);
        m_sentWindow->reload();
        m_sentWindow->show();
        m_sentWindow->raise();
        m_sentWindow->activateWindow();
    });
}

void MenuCommands::fillTrayMenu(QMenu &menu, Station &st, frmCorvidel &window, bool admin)
{
    // What tray programs offer on the right button; quitting and sending are the administrator's.
    menu.setObjectName(QStringLiteral("mnuTray"));
    // Clearing first lets the menu be filled again, for example when admin changes, without
    // duplicating items.
    menu.clear();
    menu.addAction(tr("&Open Corvidel"), &window, &frmCorvidel::trayIcon_Click)
        ->setObjectName(QStringLiteral("mnuTrayOpen"));
    if (admin) {
        menu.addAction(tr("&Send Message..."), &window,
                       [&window] {
                           window.trayIcon_Click();
                           // Opens the window first. A draft that is empty or only whitespace gets
                           // the focus instead of being sent.
                           if (window.rtfMsgOut->toPlainText().trimmed().isEmpty())
                               window.rtfMsgOut->setFocus(Qt::OtherFocusReason);
                           else
                               window.cmdSend_Click();
                       })
            ->setObjectName(QStringLiteral("mnuTraySend"));
    }
    menu.addAction(tr("&About Corvidel"), &window,
                   [&st, &window] {
                       frmCorvidelAbout about(st, &window);
                       about.exec();
                   })
        ->setObjectName(QStringLiteral("mnuTrayAbout"));
    if (admin) {
        menu.addSeparator();
        menu.addAction(tr("&Quit"), &window,
                       [&st, &window] {
                           st.gbAppClose = true;
                           window.close();
                       })
            ->setObjectName(QStringLiteral("mnuTrayQuit"));
    }
}

void MenuCommands::reloadSentMessages()
{
    // Does nothing until the Sent Messages window has been opened once.
    if (m_sentWindow)
        m_sentWindow->reload();
}

bool MenuCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Only keys meant for this window or its controls.
    auto *w = qobject_cast<QWidget *>(watched);
    // Skips objects that are not widgets and widgets whose top-level window is some other window.
    if (!w || w->window() != &m_window)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only Ctrl, Alt and Shift are compared, and exactly. Ctrl+Alt+Shift+X therefore matches
    // nothing, while a keypad modifier held with Ctrl+Alt+X still matches.
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (mods == (Qt::ControlModifier | Qt::AltModifier) && key->key() == Qt::Key_X) {
        st.gbAppClose = true;
        m_window.close();
        // Returning true consumes the key, so the focused control never sees it.
        return true;
    }
    if (mods == Qt::AltModifier && key->key() == Qt::Key_C) {
        // Alt+C runs the same Clear as the editor's Clear command.
        m_window.editor().cmdClear_Click();
        return true;
    }
    if (mods == (Qt::ControlModifier | Qt::AltModifier) && key->key() == Qt::Key_S) {
        // The draft stays: opening the console never costs the administrator typed text.
        showSystemPassword(st, m_window);
        return true;
    }
    // Every other key passes on unchanged.
    return QObject::eventFilter(watched, event);
}

} // namespace corvidel
