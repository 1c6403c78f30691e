// The console's "Group Definitions" page: the 32 group names of the shared group file and the
// profiles in one chosen group.

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class frmCorvidelSystem;
}

namespace corvidel {

struct Station;
class frmCorvidelSystem;
class fraUsrSetup;

class fraGlobalGroups : public QObject
{
    Q_OBJECT

public:
    // Takes over the page's widgets of the console's form and adds the group boxes.
    fraGlobalGroups(frmCorvidelSystem &console, Ui::frmCorvidelSystem &ui, Station &st);
    // The profile page lists the members and names their groups.
    void link(fraUsrSetup *usrSetup);

    QWidget *page = nullptr;
    // Index 0 unused, boxes 1 to 32.
    std::array<QLineEdit *, 33> txtGrp{};
    std::array<QLabel *, 33> lblGrp{};
    QLabel *lblAllUsers = nullptr;
    QComboBox *comGrpMembers = nullptr; // the group whose members lblGrpMembers lists
    QLabel *lblGrpMembers = nullptr;
    QPushButton *cmdGroupUpdate = nullptr;
    QPushButton *cmdGroupCancel = nullptr;

    void txtGrp_Change(int Index);
    void cmdGroupUpdate_Click();
    void cmdGroupCancel_Click();

    void GrpRecLst();
    // Read before the console is known to open: nothing reported, nothing written. False when
    // the file could not be read or is still to be made; the console then loads as usual.
    bool GrpRecLstAhead();
    void showGroupMembers();
    // The group name table, names[0] for group 1.
    const QStringList &names() const { return m_grpNames; }
    // Renamed groups wait for their Update.
    bool hasUnsavedEdits() const;

private:
    void GrpRecUpd();
    void listGroupNames(QStringList names);
    // The choice of group, filled from the names.
    void fillGroupMembersChoice();
    QString grpPath() const;

    frmCorvidelSystem &m_console;
    Station &st;
    fraUsrSetup *m_usrSetup = nullptr;
    QStringList m_grpNames;
};

} // namespace corvidel
