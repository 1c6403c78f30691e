// The console's "Group Definitions" page: the names of the 32 shared groups and the members of
// one of them.
#include "fraGlobalGroups.h"

#include "ui_frmCorvidelSystem.h"

#include "directory/GrpFile.h"
#include "fraUsrSetup.h"
#include "frmCorvidelSystem.h"
#include "platform/ErrorReport.h"
#include "settings/Station.h"
#include "widgets/QtMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvidel {

// Parented to the console, so it is deleted with it. It takes the page's widgets from the form,
// builds the 32 label and box pairs into layGroupNames, adds the members row and wires the
// signals. link() must follow before any listing, because listGroupNames and showGroupMembers use
// m_usrSetup without checking it.
fraGlobalGroups::fraGlobalGroups(frmCorvidelSystem &console, Ui::frmCorvidelSystem &ui, Station &station)
    : QObject(&console), m_console(console), st(station)
{
    page = ui.fraGlobalGroups;
    lblAllUsers = ui.lblAllUsers;
    cmdGroupUpdate = ui.cmdGroupUpdate;
    cmdGroupCancel = ui.cmdGroupCancel;
    auto *grid = ui.layGroupNames;
    // Four columns of eight, numbered down each column.
    for (int i = 1; i <= 32; ++i) {
        // Each group takes two grid columns, its label and then its box. For example, i = 11 gives
        // row 10 % 8 = 2 and col (10 / 8) * 2 = 2, so it sits in the third row of the second
        // column pair.
        const int row = (i - 1) % 8;
        const int col = ((i - 1) / 8) * 2;
        // Padded to two digits, so group 5 is labelled "05".
        lblGrp[i] = new QLabel(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), page);
        lblGrp[i]->setObjectName(QStringLiteral("lblGrp_%1").arg(i));
        txtGrp[i] = new QLineEdit(page);
        txtGrp[i]->setObjectName(QStringLiteral("txtGrp_%1").arg(i));
        txtGrp[i]->setMaxLength(20);
        lblGrp[i]->setBuddy(txtGrp[i]);
        grid->addWidget(lblGrp[i], row, col);
        grid->addWidget(txtGrp[i], row, col + 1);
        // The lambda captures i, so each box reports its own number. textChanged also fires on
        // setText, which listGroupNames and Cancel both call.
        connect(txtGrp[i], &QLineEdit::textChanged, this, [this, i] { txtGrp_Change(i); });
    }
    // Group 1 keeps the name it was created with.
    txtGrp[1]->setReadOnly(true);
    txtGrp[1]->setFocusPolicy(Qt::NoFocus);
    // Tab order down each column, then on to the buttons.
    QWidget *previous = nullptr;
    // Starts at box 2 because box 1 takes no focus. When the loop ends, previous is box 32, which
    // the chain further down continues from.
    for (int i = 2; i <= 32; ++i) {
        if (previous)
            QWidget::setTabOrder(previous, txtGrp[i]);
        previous = txtGrp[i];
    }

    // Below the names: the profiles of the group chosen here, or of the group whose name has
    // the focus.
    auto *members = new QHBoxLayout;
    auto *lblMembersOf = new QLabel(tr("Members of"), page);
    lblMembersOf->setObjectName(QStringLiteral("lblMembersOf"));
    comGrpMembers = new QComboBox(page);
    comGrpMembers->setObjectName(QStringLiteral("comGrpMembers"));
    comGrpMembers->setAccessibleName(tr("Group whose members are listed"));
    comGrpMembers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblMembersOf->setBuddy(comGrpMembers);
    lblGrpMembers = new QLabel(page);
    lblGrpMembers->setObjectName(QStringLiteral("lblGrpMembers"));
    lblGrpMembers->setTextFormat(Qt::PlainText);
    lblGrpMembers->setWordWrap(true);
    lblGrpMembers->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblGrpMembers->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    members->addWidget(lblMembersOf);
    members->addWidget(comGrpMembers);
    members->addWidget(lblGrpMembers, 1);
    ui.layGlobalGroups->insertLayout(1, members);
    connect(comGrpMembers, &QComboBox::currentIndexChanged, this, [this] { showGroupMembers(); });
    // Whenever a name box gains focus, its group becomes the chosen one if it is listed. Groups
    // with empty names have no entry, so findData returns -1 and the choice stays as it was.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (int i = 1; i <= GrpRec::GroupCount; ++i) {
            if (now == txtGrp[i]) {
                const int row = comGrpMembers->findData(i);
                if (row >= 0)
                    comGrpMembers->setCurrentIndex(row);
            }
        }
    });

    QWidget::setTabOrder(previous, comGrpMembers);
    QWidget::setTabOrder(comGrpMembers, cmdGroupUpdate);
    QWidget::setTabOrder(cmdGroupUpdate, cmdGroupCancel);

    connect(cmdGroupUpdate, &QPushButton::clicked, this, [this] { cmdGroupUpdate_Click(); });
    connect(cmdGroupCancel, &QPushButton::clicked, this, [this] { cmdGroupCancel_Click(); });
}

// Must be called before GrpRecLst, listGroupNames or showGroupMembers.
void fraGlobalGroups::link(fraUsrSetup *usrSetup)
{
    m_usrSetup = usrSetup;
}

void fraGlobalGroups::fillGroupMembersChoice()
{
    // This is the group number of the current entry. With no entry the data is invalid and toInt
    // gives 0.
    const int chosen = comGrpMembers->currentData().toInt();
    // Signals are blocked so that clearing and refilling does not run showGroupMembers at every
    // step; it runs once at the end.
    comGrpMembers->blockSignals(true);
    comGrpMembers->clear();
    for (int i = 1; i <= GrpRec::GroupCount; ++i) {
        if (!m_grpNames.value(i - 1).isEmpty())
            comGrpMembers->addItem(console::groupRowText(i, m_grpNames.value(i - 1)), i);
    }
    // Keeps the earlier group if it still has a name, otherwise takes the first entry. With no
    // entries the combo stays without a current item, and showGroupMembers then clears the label.
    comGrpMembers->setCurrentIndex(qMax(0, comGrpMembers->findData(chosen)));
    comGrpMembers->blockSignals(false);
    showGroupMembers();
}

void fraGlobalGroups::showGroupMembers()
{
    const int grpNo = comGrpMembers->currentData().toInt();
    // 0 means no group is chosen, because no group has a name.
    if (grpNo == 0) {
        lblGrpMembers->clear();
        return;
    }
    const QStringList members = console::membersOf(m_usrSetup->listedProfiles(), grpNo);
    lblGrpMembers->setText(members.isEmpty() ? tr("No profile is in this group.")
                                             : members.join(QStringLiteral(", ")));
    // The tooltip repeats the text, since the label ignores its width and may not show all of it.
    lblGrpMembers->setToolTip(lblGrpMembers->text());
}

QString fraGlobalGroups::grpPath() const
{
    return grpFilePath(st.gsDataPath);
}

// The names are shown even when the read fails, padded to 32 from whatever was read. The error is
// then reported and the profile page's group choice is not refreshed.
void fraGlobalGroups::GrpRecLst()
{
    QStringList names;
    const Fault fault = corvidel::GrpRecLst(grpPath(), names);
    listGroupNames(names);
    if (fault) {
        reportError(*st.msgBox, GrpRecLstWhere, fault);
        return;
    }
    m_usrSetup->ListAvailGroups();
}

bool fraGlobalGroups::GrpRecLstAhead()
{
    QStringList names;
    bool empty = false;
    // Neither the boxes nor the profile page are touched when the read fails or the file is empty.
    if (corvidel::GrpRecLst(grpPath(), names, &empty) || empty)
        return false;
    listGroupNames(names);
    m_usrSetup->ListAvailGroups();
    return true;
}

void fraGlobalGroups::listGroupNames(QStringList names)
{
    // Padding guarantees that every txtGrp[i] has an entry. A longer list is kept, but only its
    // first 32 names are shown.
    while (names.size() < GrpRec::GroupCount)
        names.append(QString());
    m_grpNames = names;
    for (int i = 1; i <= GrpRec::GroupCount; ++i)
        txtGrp[i]->setText(m_grpNames[i - 1]);
    // The profile list names the groups as they are called now.
    m_usrSetup->showGroupNames();
    // This must come after m_grpNames is set, since the choice is built from it.
    fillGroupMembersChoice();
}

void fraGlobalGroups::txtGrp_Change(int Index)
{
    if (Index < 1 || Index > GrpRec::GroupCount)
        return;
    // This only ever enables Update. Typing a name back to its stored text does not disable it
    // again.
    if (txtGrp[Index]->text() != m_grpNames.value(Index - 1))
        cmdGroupUpdate->setEnabled(true);
}

void fraGlobalGroups::cmdGroupCancel_Click()
{
    cmdGroupUpdate->setEnabled(false);
    for (int i = 1; i <= GrpRec::GroupCount; ++i)
        txtGrp[i]->setText(m_grpNames.value(i - 1));
    // Restoring the names is no edit.
    cmdGroupUpdate->setEnabled(false);
}

void fraGlobalGroups::cmdGroupUpdate_Click()
{
    // The first box refuseName rejects stops the update, and nothing is written.
    for (int i = 1; i <= GrpRec::GroupCount; ++i) {
        if (m_console.refuseName(txtGrp[i], console::NameField::GroupName))
            return;
    }
    // Any answer other than 2 discards the edits through Cancel.
    if (m_console.askQuestion(console::translated(console::GroupsQuestionText)) != 2) {
        cmdGroupCancel_Click();
        return;
    }
    GrpRecUpd();
    m_usrSetup->ClearUsrFields();
    cmdGroupUpdate->setEnabled(false);
}

void fraGlobalGroups::GrpRecUpd()
{
    QStringList edited;
    for (int i = 1; i <= GrpRec::GroupCount; ++i)
        edited.append(txtGrp[i]->text());
    QList<GrpRecChange> changed;
    // The stored and edited names are both passed in, so the writer can list the groups that
    // changed. On failure nothing is re-read and the boxes keep the edits.
    if (const Fault fault = corvidel::GrpRecUpd(grpPath(), m_grpNames, edited, &changed)) {
        reportError(*st.msgBox, GrpRecUpdWhere, fault);
        return;
    }
    if (!changed.isEmpty())
        m_console.showMessage(msgicon::Exclamation, console::groupsChangedText(changed));
    // The file is re-read so the boxes and m_grpNames show what is now stored.
    GrpRecLst();
}

bool fraGlobalGroups::hasUnsavedEdits() const
{
    // The enabled state of Update serves as the record of unsaved edits.
    return cmdGroupUpdate->isEnabled();
}

} // namespace corvidel
