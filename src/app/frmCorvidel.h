#pragma once

#include "ArrivalWindow.h"
#include "platform/ErrorReport.h"
#include "platform/Signing.h"
#include "platform/SingleInstance.h"
#include "settings/StartUp.h"
#include "settings/Station.h"

#include <QIcon>
#include <QMainWindow>

#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace Ui {
class frmCorvidel;
}

namespace corvidel {

class ArrivalHandler;
class EditorCommands;
class Endpoint;
class ReceiptSender;
class MenuCommands;
class MessageStore;
class SoundPlayer;
class ModeLayout;
class ArrivalNotice;
class StationTray;

// The station's main window. Its load is the station's start-up; afterwards it waits,
// hidden, for datagrams and the user. What arrives is handled by its ArrivalHandler, which
// asks the window to show it.
class frmCorvidel : public QMainWindow, private ArrivalWindow
{
    Q_OBJECT

public:
    frmCorvidel(Station &st, StartUpOptions options, QWidget *parent = nullptr);
    ~frmCorvidel() override;

    // Start-up. Returns 0 when the station is running, else the exit status of a fatal
    // condition, after its message has been answered.
    int Form_Load();

    // Builds the window and its controls, once; everything that shows or reads them calls
    // this first. Until then the widget members below are null.
    void ensureWindow();
    bool isWindowBuilt() const { return bool(ui); }

    // Loads the station's profile and shows its user name; false after a profile-file error,
    // which has been reported and ends the program.
    bool GetUserSettings();
    // Applies mode and window size to the window and the tray icon.
    void SetUsrForm();
    // Applies the profile's font and style defaults to the outgoing editor.
    void SetUsrDefaults();

    // A message's pop-up: the window shown above the user's work without taking the keyboard,
    // kept above until the user comes to it, and marked as waiting for attention.
    void PopUpForm();
    // The user asked for the window (tray, menu, notification, a second start): it comes up
    // and takes the keyboard.
    void bringUp();
    // Back to the tray (to the task bar when there is no tray); the program keeps running.
    void cmdExit_Click();
    // The tray icon's left button.
    void trayIcon_Click();
    // Starts a send: the checks, then the send dialog; the next activation broadcasts.
    void cmdSend_Click();
    // The program's own box with one "&OK", over this window.
    void showNotice(const QString &text);
    EditorCommands &editor()
    {
        ensureWindow();
        return *m_editor;
    }
    void timFlash_Timer();

    Endpoint &winSock() { return *m_winSock; }
    MessageStore &messageStore() override
    {
        ensureWindow();
        return *m_store;
    }
    // Deletes expired message files and tells every station to drop them.
    void PurgeMsgFiles();
    // Made on first use: nothing of the sound system loads at start-up.
    SoundPlayer &soundPlayer() override;
    StationTray *trayIcon() const { return m_tray; }
    QTimer *timFlash() const { return m_timFlash; }

    static QIcon imgAdmin();
    static QIcon imgClient();

    QTreeWidget *lvMsg = nullptr;
    QTextEdit *rtfMsgIn = nullptr;
    QTextEdit *rtfMsgOut = nullptr;
    QLabel *lblMsgUser = nullptr;
    QLabel *lblMsgCnt = nullptr;
    QGroupBox *fraOutMsg = nullptr;
    QGroupBox *fraIncMsg = nullptr;
    QWidget *picToolBar = nullptr;
    QComboBox *comFontSize = nullptr;
    QToolButton *cmdBold = nullptr;
    QToolButton *cmdItalic = nullptr;
    QToolButton *cmdUnderline = nullptr;
    QToolButton *cmdLeft = nullptr;
    QToolButton *cmdCenter = nullptr;
    QToolButton *cmdRight = nullptr;
    QPushButton *cmdMsgBwd = nullptr;
    QPushButton *cmdMsgFwd = nullptr;
    QPushButton *cmdMsgDelete = nullptr;
    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuFormat = nullptr;
    QAction *mnuDefault = nullptr;
    QAction *mnuSendMsg = nullptr;
    QMenu *mnuHelp = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Activate();
    // The mode's menus, toolbar and heights (the window part of SetUsrForm).
    void layOutForMode();
    // Hidden in the tray, or minimised on the task bar when there is no tray.
    void goToTray();
    // Minimised on the task bar: a window not yet shown is mapped iconic, never in front.
    void waitMinimised();
    void checkMinimised();
    static bool onWayland();
    static bool onX11();
    void buildTrayMenu(bool admin);
    // Ends start-up with the program's own box (owner "screen", information icon, "&OK").
    int endStartUp(const QString &message, int exitCode);
    void readWorkArea();
    void setUpEndpoint();
    // What reception asks of the window.
    MessageStore *builtMessageStore() override;
    void alertNewMessage(const receive::NewMessage &message) override;
    void showSchedulerActive() override;
    void showSentMessagesChanged() override;
    void showUserSettings() override;
    QWidget &widget() override;
    // Gives the incoming message the focus, so that a screen reader reads it out.
    void announceArrival(bool wasActive);
    // The signing key and reception's trusted keys and memory, read once at start-up.
    void loadKeys();
    // Sends what the send dialog prepared and resets the send state.
    void broadcastPrepared();
    // The read receipt of the message on display: only once the user has acted on the window
    // showing it (`userActed`), or it was loaded into the window the user is at.
    void noteShownMessage(bool userActed);
    // The notification of an arrival, where one carries it; `text` is the message's own.
    void noticeArrival(const QString &from, const QString &text);
    bool notifiesArrivals() const;
    void recordSent(const QStringList &datagrams);

    std::unique_ptr<Ui::frmCorvidel> ui;
    Station &st;
    StartUpOptions m_options;
    SingleInstance m_instance;
    Endpoint *m_winSock;
    StationTray *m_tray;
    QMenu *m_trayMenu = nullptr;
    QTimer *m_timFlash;
    SoundPlayer *m_sound = nullptr;
    MessageStore *m_store = nullptr;
    std::unique_ptr<ReceiptSender> m_receipts;
    ArrivalNotice *m_notice = nullptr;
    // The sender of an arrival whose notification waits for the message's text.
    QString m_noticePendingFrom;
    bool m_noticePending = false;
    bool m_noticeCritical = false;
    MenuCommands *m_menus = nullptr;
    bool m_messageLoaded = false;
    bool m_settingsLoaded = false;
    // Waiting minimised on the task bar for a message, as far as the station knows (without a
    // window manager nothing minimises it).
    bool m_waitsMinimised = false;
    EditorCommands *m_editor = nullptr;
    std::unique_ptr<ArrivalHandler> m_arrival;
    std::unique_ptr<ModeLayout> m_layout;
};

} // namespace corvidel
