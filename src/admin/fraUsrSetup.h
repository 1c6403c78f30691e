// The console's "User Profiles" page: the profile list, the profile editor and its group lists,
// reading and writing the shared profile file.

#pragma once

#include "directory/ConsoleRules.h"
#include "directory/UsrFile.h"
#include "directory/UsrRec.h"
#include "widgets/WindowLock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class frmCorvidelSystem;
}

namespace corvidel {

struct Station;
class Endpoint;
class frmCorvidelSystem;
class fraGlobalGroups;
class fraSystem;

class fraUsrSetup : public QObject
{
    Q_OBJECT

public:
    // Takes over the page's widgets of the console's form.
    fraUsrSetup(frmCorvidelSystem &console, Ui::frmCorvidelSystem &ui, Station &st, Endpoint &winSock);
    // The group names come from the group page, the new-user defaults from the global page.
    void link(fraGlobalGroups *groups, fraSystem *system);

    QWidget *page = nullptr;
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

    void lvUsr_Click();
    void txtFind_Change();
    void cmdCurrent_Click();
    void cmdUsrAdd_Click();
    void cmdUsrUpdate_Click();
    void cmdUsrDelete_Click();
    void cmdUsrCancel_Click();
    void cmdMovUsrGrp_Click();
    // Tells the station whose login is in txtUsr to reload its profile.
    void SendUpdate();

    // The group lists emptied, with their headings.
    void headGroupLists();
    void UsrRecLst();
    // Read before the console is known to open: nothing reported. False when the file could
    // not be read; the console then loads as usual.
    bool UsrRecLstAhead();
    void ClearUsrFields();
    void SetUsrButtons(console::UsrButtonMode mode);
    void ListAvailGroups();
    void setProfileCaptions();
    // The login and name columns as wide as their texts, as far as the list has room.
    void fitProfileColumns();
    // The rows name the groups as they are called now.
    void showGroupNames();
    // The profiles as the list holds them.
    QList<UsrRecEntry> listedProfiles() const;

    // The 32-character membership of the profile being edited, as last displayed.
    QString editedMembership() const { return m_membership; }
    console::UsrButtonMode buttonMode() const { return m_buttonMode; }
    int moveDirection() const { return m_movDir; }
    // The move button's arrow for the direction it moves now.
    void showMoveDirection();
    // A login being typed waits for its Add.
    bool hasUnsavedEdits() const { return m_buttonMode == console::UsrButtonMode::Add; }
    void unlockWindow() { m_lock.unlock(); }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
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
    void showMembership(const QString &membership);
    void addGroupRow(QTreeWidget &list, int grpNo);
    void groupList_GotFocus(QTreeWidget *list);
    void groupList_LostFocus();
    void groupList_Click(QTreeWidget *list);
    void groupList_DblClick(QTreeWidget *list);
    bool groupListActs(const QTreeWidget *list) const;
    void setUsrCountLabel();
    QTreeWidgetItem *addUsrRow(const QString &login, const QString &desc, const QString &id,
                               const QString &mode, const QString &membership);
    // A profile row: login, description, mode in words and the names of its groups.
    void showProfileRow(QTreeWidgetItem *item, const QString &login, const QString &desc, const QString &mode,
                        const QString &membership) const;
    // The profiles read into the list, sorted and fitted; the fault of the read, if any.
    Fault listProfiles();
    void profilesListed();
    // The width the widest row of `column` asks for.
    int widestRow(int column);
    // The profile as the editor holds it, with the member list's membership.
    UsrProfile editedProfile() const;
    const QStringList &grpNames() const;
    QString usrPath() const;

    frmCorvidelSystem &m_console;
    Station &st;
    Endpoint &m_winSock;
    fraGlobalGroups *m_groups = nullptr;
    fraSystem *m_system = nullptr;

    qint16 m_usrCount = 0;
    int m_usrRecNo = 0;
    console::UsrButtonMode m_buttonMode = console::UsrButtonMode::Clr;
    QString m_membership;
    UsrRec m_displayed;
    int m_movDir = 0;
    WindowLock m_lock;
    // widestRow() of the login and name columns while the rows stay as they are (-1: to be
    // measured): a resize fits the columns again without laying out the text of every row.
    std::array<int, 2> m_widestRow{-1, -1};
};

} // namespace corvidel
