#pragma once

#include "directory/ConsoleRules.h"
#include "fraControl.h"
#include "fraGlobalGroups.h"
#include "fraSystem.h"
#include "fraUsrSetup.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;

namespace Ui {
class frmCorvidelSystem;
}

namespace corvidel {

struct Station;
class Endpoint;
class RecipientPicker;

// "System Configuration": the administration console, shown modally over the main
// window once the system password was given. It edits the shared profile and group files and
// tells the station concerned of every profile change. Created when it is shown, destroyed
// when it closes; closing makes the main window reload its own profile on its next activation.
// Each tab is worked by its page (fraUsrSetup, fraGlobalGroups, fraSystem, fraControl); the
// window opens and closes the console and asks before edits are lost.
class frmCorvidelSystem : public QDialog
{
    Q_OBJECT

public:
    // Ahead: built before the system password is known to be right. Only the pages are made
    // (and the profile and group lists read by readListsAhead()); nothing is written, reported,
    // sent or changed outside the console until loadRest(). Dropped before then, it leaves no
    // trace.
    enum class Loading { Now, Ahead };

    // `rtfMsgOut` and `fraOutMsg` (either may be null) are the main window's outgoing editor and
    // its frame, emptied when the console loads; `winSock` is the station's endpoint.
    frmCorvidelSystem(Station &st, Endpoint &winSock, QWidget *mainWindow, QTextEdit *rtfMsgOut,
                      QGroupBox *fraOutMsg, Loading loading = Loading::Now);
    ~frmCorvidelSystem() override;

    // For a console built ahead, once the password is known to be right: the rest of the load,
    // as a console built now has it. Lists that could not be read ahead are read here, and a
    // fault is reported as it would have been.
    void loadRest();
    // For a console built ahead: the profile and group lists read, reporting and writing nothing.
    // Lists that cannot be read so are read by loadRest().
    void readListsAhead();

    QTabWidget *TabStrip = nullptr;
    QWidget *fraSystem = nullptr;
    QWidget *fraGlobalGroups = nullptr;
    QWidget *fraUsrSetup = nullptr;
    QWidget *fraControl = nullptr;
    // Cancel only resets a page; this one closes the console, as Escape does.
    QPushButton *cmdClose = nullptr;

    // The pages' controls, as their pages hold them.
    // Profile page.
    QLineEdit *txtFind = nullptr;
    QTreeWidget *lvUsr = nullptr;
    QLabel *lblUsrRecCnt = nullptr;
    QLabel *lblUsr = nullptr;
    QLabel *lblDesc = nullptr;
    QLineEdit *txtUsr = nullptr;
    QLineEdit *txtDesc = nullptr;
    QPushButton *cmdCurrent = nullptr;
    std::array<QRadioButton *, 2> optUsrMode{};
    std::array<QRadioButton *, 2> optUsrNotify{};
    QCheckBox *chkUsrList = nullptr;
    QCheckBox *chkUsrFrmSiz = nullptr;
    QTreeWidget *lvUsrGrpMember = nullptr;
    QTreeWidget *lvUsrGrpAvail = nullptr;
    QPushButton *cmdMovUsrGrp = nullptr;
    QPushButton *cmdUsrAdd = nullptr;
    QPushButton *cmdUsrUpdate = nullptr;
    QPushButton *cmdUsrDelete = nullptr;
    QPushButton *cmdUsrCancel = nullptr;

    // Group Definitions page; index 0 unused, boxes 1 to 32.
    std::array<QLineEdit *, 33> txtGrp{};
    std::array<QLabel *, 33> lblGrp{};
    QLabel *lblAllUsers = nullptr;
    QComboBox *comGrpMembers = nullptr;
    QLabel *lblGrpMembers = nullptr;
    QPushButton *cmdGroupUpdate = nullptr;
    QPushButton *cmdGroupCancel = nullptr;

    // Global Configuration page.
    std::array<QRadioButton *, 2> optSignature{};
    std::array<QRadioButton *, 2> optProfile{};
    std::array<QRadioButton *, 2> optTime{};
    std::array<QRadioButton *, 2> optDefUsrMode{};
    std::array<QRadioButton *, 2> optDefUsrNotify{};
    QCheckBox *chkDefUsrList = nullptr;
    QCheckBox *chkDefUsrFrmSiz = nullptr;
    QLineEdit *txtUsrPassword = nullptr;
    QLineEdit *txtUsrPasswordConfirm = nullptr;
    QCheckBox *chkRemovePassword = nullptr;
    QLineEdit *txtCtlCode = nullptr;
    QLineEdit *txtCtlCodeConfirm = nullptr;
    QLineEdit *txtRetention = nullptr;
    QCheckBox *chkShoRecent = nullptr;
    QLineEdit *txtSchedulerPc = nullptr;
    QPushButton *cmdCurrentPc = nullptr;
    QLineEdit *txtAppPort = nullptr;
    QLabel *lblDataPath = nullptr;
    QPushButton *cmdGlobalUpdate = nullptr;
    QPushButton *cmdGlobalCancel = nullptr;
    QPushButton *cmdBackup = nullptr;
    QFrame *fraNoPassword = nullptr;

    // LAN PC Control page.
    QLineEdit *txtPassword = nullptr;
    std::array<QRadioButton *, 8> optControl{};
    QComboBox *comRunApp = nullptr;
    QComboBox *comPlayWav = nullptr;
    QGroupBox *fraMsgBox = nullptr;
    std::array<QRadioButton *, 4> optMsgBox{};
    QLineEdit *txtMsgBox = nullptr;
    QGroupBox *fraAgent = nullptr;
    QComboBox *comAgent = nullptr;
    QCheckBox *chkBalloon = nullptr;
    QLineEdit *txtAgent = nullptr;
    QPushButton *cmdAgentTest = nullptr;
    RecipientPicker *picker = nullptr;
    QLineEdit *txtControlFind = nullptr;
    std::array<QPushButton *, 2> cmdSelect{};
    QTreeWidget *lvSend = nullptr;
    QCheckBox *chkInclude = nullptr;
    QPushButton *cmdSend = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Of the pages, for whoever drives the console.
    void lvUsr_Click();
    QString editedMembership() const;
    console::UsrButtonMode buttonMode() const;
    int moveDirection() const;
    bool controlCodeChecking() const;
    using AgentHooks = corvidel::fraControl::AgentHooks;
    static AgentHooks &agentHooks() { return corvidel::fraControl::agentHooks(); }

    void TabStrip_Click(int index);

    // The boxes every page puts up over the console: a question answered with No (1) or
    // Yes (2), and a notice.
    int askQuestion(const QString &text);
    void showMessage(int icon, const QString &text);
    // Says why the text of `box` cannot be stored as `field` and selects the character at
    // fault; false when it can.
    bool refuseName(QLineEdit *box, console::NameField field);

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape, Alt+F4 and Close: asks first while edits wait for their Update.
    void closeAsked();
    // The shared "dirty" state: a login being typed, or a page whose Update waits.
    bool hasUnsavedEdits() const;
    bool mayClose();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes the keys it answers to and the boxes it owns, then loads.
    void attachAndLoad();
    void Form_Load();
    // The group lists headed, the first page chosen, the window sized to its pages.
    void layOutPages();
    void Form_Activate();
    void Form_Unload();
    void takeBackFocus();
    // The pages' controls named on the form.
    void namePageControls();

    std::unique_ptr<Ui::frmCorvidelSystem> ui;
    Station &st;
    QWidget *m_mainWindow;
    QTextEdit *m_rtfMsgOut;
    QGroupBox *m_fraOutMsg;

    // The pages, children of this window.
    corvidel::fraUsrSetup *m_usrSetup = nullptr;
    corvidel::fraGlobalGroups *m_groups = nullptr;
    corvidel::fraSystem *m_system = nullptr;
    corvidel::fraControl *m_control = nullptr;

    // Built ahead and not yet loaded the rest; the lists read ahead.
    bool m_ahead = false;
    bool m_listsAhead = false;
    bool m_firstActivate = false;
    bool m_arrowPushed = false;
    bool m_unloaded = false;
    bool m_placedWithFrame = false;
};

} // namespace corvidel
