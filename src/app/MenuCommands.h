// The main window's own menu commands and keys (the editor's are EditorCommands'): quit, exit,
// help, about, the console, the scheduler, the defaults, send and the sent messages.
#pragma once

#include "settings/Station.h"

#include <QObject>

class QMenu;

namespace Ui {
class frmCorvidel;
}

namespace corvidel {

class frmCorvidel;
class SentMessagesWindow;

// Made as the window is built; the dialogs it opens are the window's children.
class MenuCommands : public QObject
{
    Q_OBJECT

public:
    MenuCommands(Station &st, frmCorvidel &window, Ui::frmCorvidel &ui);

    // Names the menus' separators, as the window is built.
    static void nameSeparators(Ui::frmCorvidel &ui);

    // The tray icon's menu for the mode; made before the window is built.
    static void fillTrayMenu(QMenu &menu, Station &st, frmCorvidel &window, bool admin);

    // Shows the sent messages again where their window is open.
    void reloadSentMessages();

protected:
    // The window's keys: Ctrl+Alt+X quits, Alt+C clears, Ctrl+Alt+S opens the console.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setShortcuts();
    void addSentMessagesMenu();

    Station &st;
    frmCorvidel &m_window;
    Ui::frmCorvidel &ui;
    SentMessagesWindow *m_sentWindow = nullptr;
};

} // namespace corvidel
