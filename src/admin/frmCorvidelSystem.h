#pragma once

#include "LanControl.h"
#include "directory/ConsoleRules.h"
#include "directory/UsrFile.h"
#include "directory/UsrRec.h"
#include "widgets/WindowLock.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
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
class QTreeWidgetItem;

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
class frmCorvidelSystem : public QDialog
{
    Q_OBJECT

public:
    // `rtfMsgOut` and `fraOutMsg` (either may be null) are the main window's outgoing editor and
    // its frame, emptied when the console loads; `winSock` is the station's endpoint.
    frmCorvidelSystem(Station &st, Endpoint &winSock, QWidget *mainWindow, QTextEdit *rtfMsgOut,
                      QGroupBox *fraOutMsg);
    ~frmCorvidelSystem() override;

    QTabWidget *TabStrip = nullptr;
    QWidget *fraSystem = nullptr;
    QWidget *fraGlobalGroups = nullptr;
    QWidget *fraUsrSetup = nullptr;
    QWidget *fraControl = nullptr;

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
    QComboBox *comGrpMembers = nullptr; // the group whose members lblGrpMembers lists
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

    void cmdCurrentPc_Click();
    void cmdGlobalUpdate_Click();
    void cmdGlobalCancel_Click();
    void cmdBackup_Click();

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
    QPushButton *cmdClose = nullptr;
    // Global page: said at its top while no system password is stored.
    QFrame *fraNoPassword = nullptr;

    void txtPassword_Change();
    // An access code check is still being made (they run off the window's thread).
    bool controlCodeChecking() const { return m_codeCheckRunning; }
    void optControl_Click(int Index);
    void cmdSend_Click();
    void cmdCancel_Click();
    void cmdAgentTest_Click();
    // Sends gsMsgAction to the selected rows of lvSend with the keyword gsMsgCmd.
    void SendMessage();
    // The rows of the recipient list, in list order.
    QList<console::ControlRow> controlRows() const;

    // The talking character of this station: the characters installed and the preview that
    // makes one speak here. With no character the Agent action is hidden.
    struct AgentHooks
    {
        std::function<QStringList()> characters;
        std::function<void(QWidget *owner, const QString &character, const QString &text, bool balloon)> show;
    };
    static AgentHooks &agentHooks();

    // The new-user defaults of [UsrDefault], kept by the console.
    void gsDefUsrMode(const QString &sMode);
    void gsDefNotifyMode(const QString &sMode);
    void gsDefUsrSndList(const QString &sMode);
    void gsDefFrmSiz(const QString &sMode);

    // Tells the station whose login is in txtUsr to reload its profile.
    void SendUpdate();

    void TabStrip_Click(int index);
    void lvUsr_Click();
    void txtFind_Change();
    void cmdCurrent_Click();
    void cmdUsrAdd_Click();
    void cmdUsrUpdate_Click();
    void cmdUsrDelete_Click();
    void cmdUsrCancel_Click();
    void txtGrp_Change(int Index);
    void cmdGroupUpdate_Click();
    void cmdGroupCancel_Click();
    void cmdMovUsrGrp_Click();

    // The 32-character membership of the profile being edited, as last displayed.
    QString editedMembership() const { return m_membership; }
    console::UsrButtonMode buttonMode() const { return m_buttonMode; }
    int moveDirection() const { return m_movDir; }
    // The move button's arrow for the direction it moves now.
    void showMoveDirection();

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape, Alt+F4 and Close: asks first while edits wait for their Update.
    void closeAsked();
    bool hasUnsavedEdits() const;
    bool mayClose();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void UsrRecLst();
    void UsrRecDsp();
    enum class AddOutcome { Added, Taken, Failed };
    // Taken when the login was added meanwhile by another console; Taken and Failed (reported)
    // wrote nothing.
    AddOutcome UsrRecAdd();
    // Whether the other stations are to be told (false: another console changed the record
    // meanwhile and nothing was written).
    bool UsrRecUpd();
    bool UsrRecDel();
    void usrRecChanged(const UsrRecChange &change);
    void ClearUsrFields();
    void SetUsrButtons(console::UsrButtonMode mode);
    void GrpRecLst();
    void GrpRecUpd();
    void ListAvailGroups();
    void showMembership(const QString &membership);
    void addGroupRow(QTreeWidget &list, int grpNo);
    void groupList_GotFocus(QTreeWidget *list);
    void groupList_LostFocus();
    void groupList_Click(QTreeWidget *list);
    void groupList_DblClick(QTreeWidget *list);
    bool groupListActs(const QTreeWidget *list) const;
    void buildGroupPage();
    void buildSystemPage();
    void buildControlPage();
    void FillSystemPage();
    void GlobalUpd();
    void globalChanged();
    void setProfileCaptions();
    void restoreGlobalOptions(bool all);
    void lockControlPage();
    void rememberEntry(QComboBox *box);
    void setUsrCountLabel();
    QTreeWidgetItem *addUsrRow(const QString &login, const QString &desc, const QString &id,
                               const QString &mode, const QString &membership);
    // A profile row: login, description, mode in words and the names of its groups.
    void showProfileRow(QTreeWidgetItem *item, const QString &login, const QString &desc, const QString &mode,
                        const QString &membership) const;
    // The login and name columns as wide as their texts, as far as the list has room.
    void fitProfileColumns();
    // The profiles as the list holds them.
    QList<UsrRecEntry> listedProfiles() const;
    // The group page's choice of group, filled from the names; and its list of members.
    void fillGroupMembersChoice();
    void showGroupMembers();
    // The profile as the editor holds it, with the member list's membership.
    UsrProfile editedProfile() const;
    int askQuestion(const QString &text);
    void showMessage(int icon, const QString &text);
    // Says why the text of `box` cannot be stored as `field` and selects the character at
    // fault; false when it can.
    bool refuseName(QLineEdit *box, console::NameField field);
    void takeBackFocus();
    QString usrPath() const;
    QString grpPath() const;

    std::unique_ptr<Ui::frmCorvidelSystem> ui;
    Station &st;
    Endpoint &m_winSock;
    QWidget *m_mainWindow;
    QTextEdit *m_rtfMsgOut;
    QGroupBox *m_fraOutMsg;

    QStringList m_grpNames; // the group name table, names[0] for group 1
    qint16 m_usrCount = 0;
    int m_usrRecNo = 0;
    console::UsrButtonMode m_buttonMode = console::UsrButtonMode::Clr;
    QString m_membership;
    UsrRec m_displayed;
    int m_movDir = 0;
    bool m_firstActivate = false;
    QString m_defUsrMode;
    QString m_defNotifyMode;
    QString m_defUsrSndList;
    QString m_defFrmSiz;
    // The Global Configuration page as filled and last saved.
    QString m_loadedPort;
    QString m_loadedRetention;
    QString m_loadedScheduler;
    int m_remTime = 0;
    int m_remProfile = 0;
    int m_remSignature = 0;
    int m_remDefMode = 0;
    int m_remDefNotify = 0;
    bool m_remShoRecent = false;
    bool m_remDefList = false;
    bool m_remDefFrmSiz = false;
    QString m_controlCode; // the stored hash
    bool m_codeCheckRunning = false;
    QString m_codeChecked; // the text and the hash of the check being made
    QString m_codeCheckedAgainst;
    void startControlCodeCheck();
    void controlCodeChecked(bool matched);
    void unlockControlPage();
    int m_msgIcon = 0;
    bool m_hasAgent = false;
    WindowLock m_lock;
    bool m_arrowPushed = false;
    bool m_unloaded = false;
    bool m_placedWithFrame = false;
};

} // namespace corvidel
