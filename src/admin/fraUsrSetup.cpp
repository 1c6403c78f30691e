// The console's "User Profiles" page: lists the shared profiles, edits one and tells its
// station to reload it.
#include "fraUsrSetup.h"

#include "ui_frmCorvidelSystem.h"

#include "ConsoleItem.h"
#include "directory/ConsoleChoices.h"
#include "fraGlobalGroups.h"
#include "fraSystem.h"
#include "frmCorvidelSystem.h"
#include "platform/ErrorReport.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "protocol/Outgoing.h"
#include "settings/Station.h"
#include "settings/modCorvidel.h"
#include "widgets/QtMessageBox.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

namespace corvidel {

namespace {

// The key each row carries: a profile row holds its record position, a group row the value from
// GrpRec::groupNumber.
constexpr int TagRole = ConsoleItem::TagRole;
// A profile row's Mode and membership flags as stored, for the columns that show them.
constexpr int ModeRole = Qt::UserRole + 1;
// The raw membership string, kept so showGroupNames and listedProfiles can rebuild a row without
// reading the file again.
constexpr int GroupsRole = Qt::UserRole + 2;
// Classic widths in twips, turned into pixels with the screen's twips per pixel each time they are
// used.
constexpr double LoginColumnTwips = 1395;
constexpr double DescColumnTwips = 1725;
// Also the share held back for the groups column when fitProfileColumns widens the login and name
// columns, and part of the list's minimum width.
constexpr double GroupColumnTwips = 1900;

// The name column: the classic width, or room for a name of some 22 characters where the font
// needs more.
int descColumnWidth(const QTreeWidget *list, const modGeneral::TwipsPerPixel &tpp)
{
    // For example, at an average character width of 7 pixels the name column is at least 154
    // pixels, even when the converted classic width is smaller.
    return qMax(modGeneral::twipsToPixels(DescColumnTwips, tpp.x),
                22 * list->fontMetrics().averageCharWidth());
}

// Calls back when the watched widget is resized.
class ResizeWatcher : public QObject
{
public:
    // Parented to the watched widget, so the watcher is deleted with it and needs no owner of its
    // own.
    ResizeWatcher(QWidget *watched, std::function<void()> resized)
        : QObject(watched), m_resized(std::move(resized))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_resized();
        // Returns false, so the resize still reaches the widget and its layout.
        return false;
    }

private:
    std::function<void()> m_resized;
};

} // namespace

// Binds the members to the widgets of the designer form, sets up the lists and wires every button,
// list and key; link must still follow before the page is used.
fraUsrSetup::fraUsrSetup(frmCorvidelSystem &console, Ui::frmCorvidelSystem &ui, Station &station,
                         Endpoint &winSock)
    : QObject(&console), m_console(console), st(station), m_winSock(winSock)
{
    page = ui.fraUsrSetup;
    txtFind = ui.txtFind;
    txtFind->setPlaceholderText(tr("Find a login"));
    lvUsr = ui.lvUsr;
    lblUsrRecCnt = ui.lblUsrRecCnt;
    lblUsr = ui.lblUsr;
    lblDesc = ui.lblDesc;
    txtUsr = ui.txtUsr;
    txtDesc = ui.txtDesc;
    cmdCurrent = ui.cmdCurrent;
    optUsrMode = {ui.optUsrMode_0, ui.optUsrMode_1};
    optUsrNotify = {ui.optUsrNotify_0, ui.optUsrNotify_1};
    chkUsrList = ui.chkUsrList;
    chkUsrFrmSiz = ui.chkUsrFrmSiz;
    lvUsrGrpMember = ui.lvUsrGrpMember;
    lvUsrGrpAvail = ui.lvUsrGrpAvail;
    cmdMovUsrGrp = ui.cmdMovUsrGrp;
    // Caption and arrow from the start, and one size whatever the arrow: nothing moves around it.
    cmdMovUsrGrp->setText(tr("Move"));
    // The arrow is set before the size is fixed, so the fixed size already allows for the icon.
    showMoveDirection();
    cmdMovUsrGrp->setFixedSize(cmdMovUsrGrp->sizeHint().expandedTo(cmdMovUsrGrp->minimumSize()));
    cmdUsrAdd = ui.cmdUsrAdd;
    cmdUsrUpdate = ui.cmdUsrUpdate;
    cmdUsrDelete = ui.cmdUsrDelete;
    cmdUsrCancel = ui.cmdUsrCancel;

    // Single selection: lvUsr_Click displays only the first selected row.
    ConsoleItem::setUpList(lvUsr, QAbstractItemView::SingleSelection);
    ui.layUsrSetup->setStretchFactor(ui.layUsrList, 1);
    // Each resize of the profile list shares its width out again among the login and name columns.
    new ResizeWatcher(lvUsr, [this] { fitProfileColumns(); });
    // Rows added, changed, removed or sorted are measured again.
    QAbstractItemModel *rows = lvUsr->model();
    // -1 marks a column as unmeasured; widestRow measures it again on its next use.
    const auto remeasure = [this] { m_widestRow = {-1, -1}; };
    connect(rows, &QAbstractItemModel::rowsInserted, this, remeasure);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, remeasure);
    connect(rows, &QAbstractItemModel::dataChanged, this, remeasure);
    connect(rows, &QAbstractItemModel::modelReset, this, remeasure);
    connect(rows, &QAbstractItemModel::layoutChanged, this, remeasure);
    // Extended selection lets several groups move in one press of cmdMovUsrGrp.
    ConsoleItem::setUpList(lvUsrGrpMember, QAbstractItemView::ExtendedSelection);
    ConsoleItem::setUpList(lvUsrGrpAvail, QAbstractItemView::ExtendedSelection);
    // The count text is shown as typed, never read as rich text.
    lblUsrRecCnt->setTextFormat(Qt::PlainText);

    connect(txtFind, &QLineEdit::textChanged, this, [this] { txtFind_Change(); });
    connect(cmdCurrent, &QPushButton::clicked, this, [this] { cmdCurrent_Click(); });
    connect(cmdUsrAdd, &QPushButton::clicked, this, [this] { cmdUsrAdd_Click(); });
    connect(cmdUsrUpdate, &QPushButton::clicked, this, [this] { cmdUsrUpdate_Click(); });
    connect(cmdUsrDelete, &QPushButton::clicked, this, [this] { cmdUsrDelete_Click(); });
    connect(cmdUsrCancel, &QPushButton::clicked, this, [this] { cmdUsrCancel_Click(); });
    connect(cmdMovUsrGrp, &QPushButton::clicked, this, [this] { cmdMovUsrGrp_Click(); });
    // A click only refreshes the arrow, a double click moves the selected groups, and the event
    // filter sets the direction on focus.
    for (QTreeWidget *list : {lvUsrGrpMember, lvUsrGrpAvail}) {
        connect(list, &QTreeWidget::itemClicked, this, [this, list] { groupList_Click(list); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { groupList_DblClick(list); });
        list->installEventFilter(this);
    }
    // A click or a key in the profile list displays the row it selected.
    lvUsr->viewport()->installEventFilter(this);
    // The list itself gets the navigation keys; its viewport, above, gets the mouse releases.
    lvUsr->installEventFilter(this);
    txtFind->installEventFilter(this);
    // Typing in the login switches the buttons to Add; see eventFilter.
    txtUsr->installEventFilter(this);
}

// Must run before any profile is listed or cleared: grpNames reads m_groups, and ClearUsrFields
// reads m_system.
void fraUsrSetup::link(fraGlobalGroups *groups, fraSystem *system)
{
    m_groups = groups;
    m_system = system;
}

const QStringList &fraUsrSetup::grpNames() const
{
    // Group n's name is at index n - 1; an empty name marks an unused group.
    return m_groups->names();
}

QString fraUsrSetup::usrPath() const
{
    // Every file call goes through here, so a changed data path takes effect on the next call.
    return usrFilePath(st.gsDataPath);
}

// Empties both group lists and sets their captions and widths; the rows come from ListAvailGroups
// or showMembership.
void fraUsrSetup::headGroupLists()
{
    const modGeneral::TwipsPerPixel tpp = modGeneral::twipsPerPixel(&m_console);
    for (QTreeWidget *list : {lvUsrGrpMember, lvUsrGrpAvail})
        list->clear();
    lvUsrGrpMember->setHeaderLabels({tr("Member of Groups")});
    lvUsrGrpAvail->setHeaderLabels({tr("Available Groups")});
    for (QTreeWidget *list : {lvUsrGrpMember, lvUsrGrpAvail})
        list->setColumnWidth(0, modGeneral::twipsToPixels(GroupColumnTwips, tpp.x));
}

void fraUsrSetup::showGroupNames()
{
    // Rebuilds each row from its stored login, name, Mode and membership, so the groups column
    // follows the current group names without reading the profile file.
    for (int i = 0; i < lvUsr->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvUsr->topLevelItem(i);
        showProfileRow(item, item->text(0), item->text(1), item->data(0, ModeRole).toString(),
                       item->data(0, GroupsRole).toString());
    }
}
// --- Profile page ------------------------------------------------------------------------

QTreeWidgetItem *fraUsrSetup::addUsrRow(const QString &login, const QString &desc, const QString &id,
                                        const QString &mode, const QString &membership)
{
    // The caller sets the key and sorts; this only builds and appends the row.
    auto *item = new ConsoleItem;
    showProfileRow(item, login, desc, mode, membership);
    item->setData(0, TagRole, id);
    lvUsr->addTopLevelItem(item);
    return item;
}

void fraUsrSetup::showProfileRow(QTreeWidgetItem *item, const QString &login, const QString &desc,
                                 const QString &mode, const QString &membership) const
{
    // Membership is turned into group names by the current names list and joined with commas.
    const QString groups = console::groupNamesOf(grpNames(), membership).join(QStringLiteral(", "));
    const QString texts[] = {login, desc, console::modeText(mode), groups};
    // Columns in order: login, name, Mode text, group names.
    for (int c = 0; c < 4; ++c)
        item->setText(c, texts[c]);
    // What a narrow column cuts short is there in full.
    item->setToolTip(1, desc);
    item->setToolTip(3, groups);
    item->setData(0, ModeRole, mode);
    item->setData(0, GroupsRole, membership);
}

// Column 2 keeps its width; columns 0 and 1 grow to their content only as far as the room left
// beside Mode and one group column, and never shrink below their classic width.
void fraUsrSetup::fitProfileColumns()
{
    // Logins and names whole where the list has room; the groups take what is left.
    const modGeneral::TwipsPerPixel tpp = modGeneral::twipsPerPixel(&m_console);
    const int classic[] = {modGeneral::twipsToPixels(LoginColumnTwips, tpp.x), descColumnWidth(lvUsr, tpp)};
    // Say the viewport is 600 pixels, Mode 60 and the group share 127: room is 413. With classic
    // widths 93 and 154 and a 300-pixel widest login, column 0 gets max(93, min(300, 413 - 154)) =
    // 259, and column 1 gets at most 413 - 259 = 154 but never less than 154.
    const int room = lvUsr->viewport()->width() - lvUsr->columnWidth(2) -
                     modGeneral::twipsToPixels(GroupColumnTwips, tpp.x);
    for (int c = 0; c < 2; ++c) {
        // As QTreeView::resizeColumnToContents, with the rows measured once.
        const int header = lvUsr->header()->isHidden() ? 0 : lvUsr->header()->sectionSizeHint(c);
        // First the content width, the wider of the widest row and the header; the next line
        // clamps it.
        lvUsr->setColumnWidth(c, qMax(widestRow(c), header));
        // Column 0 holds back column 1's classic width; column 1 takes what column 0 actually got.
        const int other = c == 0 ? classic[1] : lvUsr->columnWidth(0);
        lvUsr->setColumnWidth(c, qMax(classic[c], qMin(lvUsr->columnWidth(c), room - other)));
    }
}

int fraUsrSetup::widestRow(int column)
{
    // The tree view's own measure (protected there, public in its base).
    const QAbstractItemView *view = lvUsr;
    // Past the header's precision Qt measures only rows near those in view.
    const int precision = lvUsr->header()->resizeContentsPrecision();
    // With more rows than the precision, Qt measures only rows near the scroll position, so the
    // result changes with scrolling and is not cached; a negative precision measures every row and
    // is cached.
    if (precision >= 0 && lvUsr->topLevelItemCount() > precision)
        return view->sizeHintForColumn(column);
    // The cache is cleared by the model signals wired in the constructor and by font or style
    // changes in eventFilter.
    if (m_widestRow[column] < 0)
        m_widestRow[column] = view->sizeHintForColumn(column);
    return m_widestRow[column];
}

// Rows in their current order (sorted by login), each with its key, record number, Mode and
// membership as stored.
QList<UsrRecEntry> fraUsrSetup::listedProfiles() const
{
    QList<UsrRecEntry> profiles;
    for (int i = 0; i < lvUsr->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvUsr->topLevelItem(i);
        profiles.append({item->text(0), item->text(1), item->data(0, TagRole).toString(),
                         ConsoleItem::rowNumber(item), item->data(0, ModeRole).toString(),
                         item->data(0, GroupsRole).toString()});
    }
    return profiles;
}

void fraUsrSetup::setUsrCountLabel()
{
    // Text from m_usrCount, which listing, adding and deleting keep equal to the number of rows.
    lblUsrRecCnt->setText(console::profileCountText(m_usrCount));
}

// On a fault the message is shown and the rows listProfiles added stay, but the count label,
// selection and group members are not refreshed.
void fraUsrSetup::UsrRecLst()
{
    if (const Fault fault = listProfiles()) {
        reportError(*st.msgBox, UsrRecLstWhere, fault);
        return;
    }
    profilesListed();
}

// The quiet form: on a fault nothing is reported, and the caller learns of it only from false.
bool fraUsrSetup::UsrRecLstAhead()
{
    if (listProfiles())
        return false;
    profilesListed();
    return true;
}

Fault fraUsrSetup::listProfiles()
{
    // Captions are set again on each listing, so they follow the current profile type.
    lvUsr->clear();
    setProfileCaptions();
    m_usrCount = 0;

    QList<UsrRecEntry> entries;
    // The fault is held and returned only after the rows are built, so whatever entries came back
    // are still listed.
    const Fault fault = corvidel::UsrRecLst(usrPath(), entries);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(entries.size());
    for (const UsrRecEntry &e : entries) {
        auto *item = new ConsoleItem;
        showProfileRow(item, e.login, e.desc, e.mode, e.groups);
        // By position in the file: a damaged file may repeat an Id.
        item->setData(0, TagRole, QString::number(e.recNo));
        rows.append(item);
    }
    // One insertion and one sort: a full directory opens without a pause.
    lvUsr->addTopLevelItems(rows);
    lvUsr->sortItems(0, Qt::AscendingOrder);
    // Widths are fitted after the rows are in, so widestRow measures the new contents.
    fitProfileColumns();
    m_usrCount = qint16(rows.size());
    return fault;
}

// Clears the selection, so no row looks displayed while the editor is empty, and has the groups
// page show its members afresh.
void fraUsrSetup::profilesListed()
{
    setUsrCountLabel();
    lvUsr->clearSelection();
    m_groups->showGroupMembers();
}

// The mode is remembered, and console::usrButtons decides which of the four buttons it enables.
void fraUsrSetup::SetUsrButtons(console::UsrButtonMode mode)
{
    m_buttonMode = mode;
    const console::UsrButtons b = console::usrButtons(mode);
    cmdUsrDelete->setEnabled(b.cmdUsrDelete);
    cmdUsrAdd->setEnabled(b.cmdUsrAdd);
    cmdUsrUpdate->setEnabled(b.cmdUsrUpdate);
    cmdUsrCancel->setEnabled(b.cmdUsrCancel);
}

// Leaves the editor as for a new profile: fields empty, options from the new-user defaults on the
// system page, no record displayed (m_usrRecNo 0), and every named group available.
void fraUsrSetup::ClearUsrFields()
{
    txtUsr->clear();
    txtDesc->clear();
    const console::NewUserDefaults d = m_system->newUserDefaults();
    // Index 0 is the admin or flash choice, index 1 the other one, as editedProfile reads them
    // back.
    optUsrMode[d.admin ? 0 : 1]->setChecked(true);
    optUsrNotify[d.flash ? 0 : 1]->setChecked(true);
    chkUsrList->setChecked(d.sndList);
    chkUsrFrmSiz->setChecked(d.smallFrmSiz);
    m_usrRecNo = 0;
    m_displayed = UsrRec();
    m_membership.clear();
    lvUsrGrpMember->clear();
    ListAvailGroups();
}

// Selects the first row, in list order, whose login starts with the typed text, ignoring case; an
// empty search only clears the selection. The row is not displayed until Enter.
void fraUsrSetup::txtFind_Change()
{
    lvUsr->clearSelection();
    const QString find = txtFind->text();
    if (find.isEmpty())
        return;
    for (int i = 0; i < lvUsr->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvUsr->topLevelItem(i);
        if (item->text(0).startsWith(find, Qt::CaseInsensitive)) {
            // NoUpdate moves the current row without touching the selection; the next lines select
            // it and bring it into view.
            lvUsr->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            lvUsr->scrollToItem(item);
            item->setSelected(true);
            return;
        }
    }
}

// An empty list leaves the editor as it is; otherwise the editor is cleared first, so a click that
// selects nothing leaves it blank with the defaults.
void fraUsrSetup::lvUsr_Click()
{
    if (lvUsr->topLevelItemCount() == 0)
        return;
    ClearUsrFields();
    const QList<QTreeWidgetItem *> selected = lvUsr->selectedItems();
    if (selected.isEmpty())
        return;
    // The row's record number picks what UsrRecDsp reads from the file.
    m_usrRecNo = ConsoleItem::rowNumber(selected.first());
    UsrRecDsp();
}

void fraUsrSetup::UsrRecDsp()
{
    // The list is locked while the record is read and unlocked on both paths, before any message.
    modGeneral::SetLockWindow(m_lock, lvUsr, true);
    UsrRec rec;
    if (const Fault fault = corvidel::UsrRecDsp(usrPath(), m_usrRecNo, rec)) {
        modGeneral::SetLockWindow(m_lock, lvUsr, false);
        reportError(*st.msgBox, UsrRecDspWhere, fault);
        return;
    }
    txtUsr->setText(rec.login());
    txtDesc->setText(modGeneral::TrimNulls(rec.Desc));
    const console::UsrShown shown = console::shownProfile(rec);
    // A negative index leaves that pair of options as ClearUsrFields set it.
    if (shown.mode >= 0)
        optUsrMode[shown.mode]->setChecked(true);
    if (shown.notify >= 0)
        optUsrNotify[shown.notify]->setChecked(true);
    chkUsrList->setChecked(shown.sndList);
    chkUsrFrmSiz->setChecked(shown.smallFrmSiz);
    // The console's own copy: the station's membership is its own until it reloads.
    m_membership = rec.groups();
    showMembership(m_membership);
    // Kept for Update and Delete, which compare it with the file to find changes made since it was
    // displayed.
    m_displayed = rec;
    modGeneral::SetLockWindow(m_lock, lvUsr, false);
    SetUsrButtons(console::UsrButtonMode::Dsp);
}

// The profile as edited: the first option of each pair checked, the two boxes, the typed texts,
// and the group numbers in the member list.
UsrProfile fraUsrSetup::editedProfile() const
{
    QList<int> members;
    for (int i = 0; i < lvUsrGrpMember->topLevelItemCount(); ++i)
        members.append(ConsoleItem::rowNumber(lvUsrGrpMember->topLevelItem(i)));
    return console::editedProfile({optUsrMode[0]->isChecked(), optUsrNotify[0]->isChecked(),
                                   chkUsrList->isChecked(), chkUsrFrmSiz->isChecked(), txtUsr->text(),
                                   txtDesc->text(), members});
}

// Validates both names, then acts on console::decideAdd's verdict: no login sends the focus to the
// search box, an existing login or a failed check is reported, and otherwise a question is asked
// whose answer decides whether to write.
void fraUsrSetup::cmdUsrAdd_Click()
{
    if (m_console.refuseName(txtUsr, console::NameField::Login) ||
        m_console.refuseName(txtDesc, console::NameField::Description))
        return;
    const console::AddDecision decision = console::decideAdd(usrPath(), txtUsr->text());
    if (std::holds_alternative<console::NoLogin>(decision)) {
        txtFind->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (std::holds_alternative<console::AlreadyExists>(decision)) {
        m_console.showMessage(msgicon::Information, console::translated(console::UsrExistsText));
        txtUsr->selectAll();
        txtUsr->setFocus(Qt::OtherFocusReason);
    } else if (const auto *failed = std::get_if<console::CheckFailed>(&decision)) {
        // Without the file read, a duplicate cannot be ruled out: nothing is added.
        reportError(*st.msgBox, UsrRecChkExistWhere, failed->fault);
    } else if (m_console.askQuestion(std::get<console::AskAdd>(decision).question) == 2) {
        const AddOutcome added = UsrRecAdd();
        if (added == AddOutcome::Taken) {
            // Added by another console while the question stood: said as the check says it.
            m_console.showMessage(msgicon::Information, console::translated(console::UsrExistsText));
            txtUsr->selectAll();
            txtUsr->setFocus(Qt::OtherFocusReason);
        } else if (added == AddOutcome::Added) {
            SendUpdate();
            ClearUsrFields();
        } else {
            // Nothing was written (a full file, a failed write): nobody to tell, and what was
            // typed stays for another try.
            txtUsr->setFocus(Qt::OtherFocusReason);
            SetUsrButtons(console::UsrButtonMode::Add);
            return;
        }
    }
    // Reached after an existing login, a failed check, a declined question or a successful add;
    // only a write that stored nothing returns earlier with Add kept.
    SetUsrButtons(console::UsrButtonMode::Clr);
}

// Taken means the login appeared in the file before the write; a record number of 0 with no fault
// means nothing was stored. Only a stored record gets a row, the list sorted again and the count
// raised by one.
fraUsrSetup::AddOutcome fraUsrSetup::UsrRecAdd()
{
    int recNo = 0;
    bool taken = false;
    if (const Fault fault = corvidel::UsrRecAdd(usrPath(), editedProfile(), recNo, &taken)) {
        reportError(*st.msgBox, UsrRecAddWhere, fault);
        return AddOutcome::Failed;
    }
    if (taken)
        return AddOutcome::Taken;
    if (recNo == 0)
        return AddOutcome::Failed;
    // Built once more to show Mode and membership as they were written.
    const UsrProfile added = editedProfile();
    addUsrRow(modGeneral::TrimNulls(txtUsr->text()), modGeneral::TrimNulls(txtDesc->text()),
              UsrRec::recordId(recNo), added.Mode, added.Groups);
    lvUsr->sortItems(0, Qt::AscendingOrder);
    ++m_usrCount;
    setUsrCountLabel();
    return AddOutcome::Added;
}

// Validates both names, asks the question, and sends the reload whenever UsrRecUpd returns true.
void fraUsrSetup::cmdUsrUpdate_Click()
{
    if (m_console.refuseName(txtUsr, console::NameField::Login) ||
        m_console.refuseName(txtDesc, console::NameField::Description))
        return;
    if (m_console.askQuestion(console::usrQuestionText(console::UsrQuestion::Update, txtUsr->text())) == 2) {
        if (UsrRecUpd())
            SendUpdate();
        ClearUsrFields();
    }
    SetUsrButtons(console::UsrButtonMode::Clr);
}

bool fraUsrSetup::UsrRecUpd()
{
    // An empty login writes nothing; SendUpdate then finds no login and sends nothing either.
    if (modGeneral::TrimNulls(txtUsr->text()).isEmpty())
        return true;
    UsrRecChange change;
    if (const Fault fault =
            corvidel::UsrRecUpd(usrPath(), m_usrRecNo, editedProfile(), m_displayed, &change)) {
        reportError(*st.msgBox, UsrRecUpdWhere, fault);
        return true;
    }
    // The file's record differs from the one displayed: the user is told, the list is read again,
    // and no reload is sent.
    if (change) {
        usrRecChanged(change);
        return false;
    }
    // A row that is not found is skipped; the file is already written.
    if (QTreeWidgetItem *row = ConsoleItem::rowWithNumber(*lvUsr, m_usrRecNo)) {
        const UsrProfile updated = editedProfile();
        showProfileRow(row, modGeneral::TrimNulls(txtUsr->text()), modGeneral::TrimNulls(txtDesc->text()),
                       updated.Mode, updated.Groups);
        lvUsr->sortItems(0, Qt::AscendingOrder);
    }
    m_usrRecNo = 0;
    return true;
}

// Names the login as displayed and what changed, then lists the whole file again so the rows match
// it.
void fraUsrSetup::usrRecChanged(const UsrRecChange &change)
{
    m_console.showMessage(msgicon::Exclamation, console::usrChangedText(m_displayed.login(), change));
    UsrRecLst();
}

void fraUsrSetup::cmdUsrDelete_Click()
{
    // Same pattern as Update: 2 deletes, and the reload is sent when UsrRecDel returns true.
    if (m_console.askQuestion(console::usrQuestionText(console::UsrQuestion::Delete, txtUsr->text())) == 2) {
        if (UsrRecDel())
            SendUpdate();
        ClearUsrFields();
    }
    SetUsrButtons(console::UsrButtonMode::Clr);
}

bool fraUsrSetup::UsrRecDel()
{
    UsrRecChange change;
    if (const Fault fault = corvidel::UsrRecDel(usrPath(), m_usrRecNo, m_displayed, &change)) {
        reportError(*st.msgBox, UsrRecDelWhere, fault);
        return true;
    }
    if (change) {
        usrRecChanged(change);
        return false;
    }
    if (QTreeWidgetItem *row = ConsoleItem::rowWithNumber(*lvUsr, m_usrRecNo)) {
        // Deleting the item takes it out of the tree as well.
        delete row;
        --m_usrCount;
        setUsrCountLabel();
    }
    return true;
}

// Drops the edit and returns to searching.
void fraUsrSetup::cmdUsrCancel_Click()
{
    ClearUsrFields();
    SetUsrButtons(console::UsrButtonMode::Clr);
    txtFind->setFocus(Qt::OtherFocusReason);
}

void fraUsrSetup::cmdCurrent_Click()
{
    // A computer profile type takes the computer's name, any other type the user's name, both
    // lowercased; the shared station state keeps it too.
    st.gsUserName =
        (st.gsProfileType == QLatin1String("computer") ? st.gsComputerName : st.gsWinUser).toLower();
    txtUsr->setText(st.gsUserName);
    txtUsr->setFocus(Qt::OtherFocusReason);
    SetUsrButtons(console::UsrButtonMode::Add);
}

// Asks the station of the typed login to reload its profile: a ctu datagram, signed for sending,
// goes out through the console's endpoint.
void fraUsrSetup::SendUpdate()
{
    const QString login = modGeneral::TrimNulls(txtUsr->text());
    if (login.isEmpty())
        return;
    // Cleared first, so a datagram that fails to build leaves slot 1 empty and nothing is sent.
    st.gsSendList = {QString(), QString()};
    st.gsMsgCmd = QStringLiteral("ctu");
    st.gsMsgTo = login;
    st.gsMsgAction = QStringLiteral("updusr");
    const datagram::Built built = datagram::ctu(login, datagram::actionPart(ControlAction::UpdUsr));
    if (built)
        st.gsSendList[1] = built.text;
    if (!st.signingKey && !st.unsignedNoticeShown) {
        // Said once: without a key every station refuses the reload this asks for.
        st.unsignedNoticeShown = true;
        // The notice goes through the shared message box with one OK button.
        st.gtMsgBox = {QStringLiteral("system"),
                       msgicon::Information,
                       unsignedCommandsNotice(),
                       tr("&OK"),
                       QString(),
                       QString(),
                       0};
        st.msgBox->ownBox(st.gtMsgBox);
    }
    // The endpoint is set up before every send.
    m_winSock.setUp();
    if (!st.gsSendList[1].isEmpty())
        m_winSock.send(signForSending(st, st.gsSendList[1]));
}

void fraUsrSetup::addGroupRow(QTreeWidget &list, int grpNo)
{
    // The text comes from the group's number and its name at index grpNo - 1.
    auto *item = new ConsoleItem(QStringList{console::groupRowText(grpNo, grpNames().value(grpNo - 1))});
    item->setData(0, TagRole, GrpRec::groupNumber(grpNo));
    list.addTopLevelItem(item);
}

void fraUsrSetup::ListAvailGroups()
{
    lvUsrGrpAvail->clear();
    // Groups 1 to GrpRec::GroupCount, skipping any that have no name.
    for (int i = 1; i <= GrpRec::GroupCount; ++i) {
        if (!grpNames().value(i - 1).isEmpty())
            addGroupRow(*lvUsrGrpAvail, i);
    }
    lvUsrGrpAvail->sortItems(0, Qt::AscendingOrder);
}

void fraUsrSetup::showMembership(const QString &membership)
{
    lvUsrGrpMember->clear();
    lvUsrGrpAvail->clear();
    // console::splitGroups divides the named groups into those in the membership string and the
    // rest.
    const console::GroupSplit split = console::splitGroups(grpNames(), membership);
    for (int g : split.member)
        addGroupRow(*lvUsrGrpMember, g);
    for (int g : split.available)
        addGroupRow(*lvUsrGrpAvail, g);
}

bool fraUsrSetup::groupListActs(const QTreeWidget *list) const
{
    // The available list stays inert while no login is typed; the member list always acts.
    return list != lvUsrGrpAvail || !modGeneral::TrimNulls(txtUsr->text()).isEmpty();
}

void fraUsrSetup::groupList_GotFocus(QTreeWidget *list)
{
    if (!groupListActs(list))
        return;
    // 1 moves from the available list to the member list, 0 the other way.
    const int direction = list == lvUsrGrpAvail ? 1 : 0;
    // Moving on to the other list leaves nothing selected behind.
    if (direction != m_movDir)
        (list == lvUsrGrpAvail ? lvUsrGrpMember : lvUsrGrpAvail)->clearSelection();
    m_movDir = direction;
    showMoveDirection();
}

// Wired to focus-out in eventFilter but does nothing.
void fraUsrSetup::groupList_LostFocus()
{
    // The arrow stays: it says which way the button moves, also while the button has the focus.
}

void fraUsrSetup::showMoveDirection()
{
    // Towards the member list (left) from the available list, and back.
    cmdMovUsrGrp->setIcon(
        m_console.style()->standardIcon(m_movDir == 1 ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight));
}

void fraUsrSetup::groupList_Click(QTreeWidget *list)
{
    if (!groupListActs(list))
        return;
    showMoveDirection();
}

void fraUsrSetup::groupList_DblClick(QTreeWidget *list)
{
    if (groupListActs(list))
        cmdMovUsrGrp_Click();
}

void fraUsrSetup::cmdMovUsrGrp_Click()
{
    // Any direction other than 0 or 1 moves nothing.
    QTreeWidget *from = m_movDir == 0 ? lvUsrGrpMember : m_movDir == 1 ? lvUsrGrpAvail : nullptr;
    if (!from)
        return;
    QTreeWidget *to = from == lvUsrGrpMember ? lvUsrGrpAvail : lvUsrGrpMember;
    // Walks backwards because taking a row shifts the ones after it: with rows 1 and 3 selected, 3
    // is taken first and row 1 keeps its index.
    for (int i = from->topLevelItemCount() - 1; i >= 0; --i) {
        if (!from->topLevelItem(i)->isSelected())
            continue;
        QTreeWidgetItem *row = from->takeTopLevelItem(i);
        // A fresh item carries the text and key; the taken one is deleted.
        auto *moved = new ConsoleItem(QStringList{row->text(0)});
        moved->setData(0, TagRole, row->data(0, TagRole));
        to->addTopLevelItem(moved);
        delete row;
    }
    to->sortItems(0, Qt::AscendingOrder);
}

// Captions follow the profile type; the Mode column fits the wider of its header and both Mode
// texts, plus two average characters and 8 pixels.
void fraUsrSetup::setProfileCaptions()
{
    const console::UsrCaptions captions = console::usrCaptions(st.gsProfileType);
    lvUsr->setHeaderLabels({captions.column1, captions.column2, tr("Mode"), tr("Groups")});
    const modGeneral::TwipsPerPixel tpp = modGeneral::twipsPerPixel(&m_console);
    lvUsr->setColumnWidth(0, modGeneral::twipsToPixels(LoginColumnTwips, tpp.x));
    lvUsr->setColumnWidth(1, descColumnWidth(lvUsr, tpp));
    const QFontMetrics metrics = lvUsr->fontMetrics();
    int modeWidth = metrics.horizontalAdvance(tr("Mode"));
    for (const char *mode : {"a", "c"})
        modeWidth = qMax(modeWidth, metrics.horizontalAdvance(console::modeText(QLatin1String(mode))));
    lvUsr->setColumnWidth(2, modeWidth + 2 * metrics.averageCharWidth() + 8);
    // Room for every column, a few group names included; the list takes what the page has beyond.
    lvUsr->setMinimumWidth(lvUsr->columnWidth(0) + lvUsr->columnWidth(1) + lvUsr->columnWidth(2) +
                           modGeneral::twipsToPixels(GroupColumnTwips, tpp.x));
    lblUsr->setText(captions.loginLabel);
    lblDesc->setText(captions.descLabel);
}

// Font or style changes of the list clear the width cache; Enter in the search box displays the
// found row; typing a login switches to Add; navigation keys and clicks in the list display the
// row; focus on a group list sets the move direction.
bool fraUsrSetup::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == lvUsr && (type == QEvent::FontChange || type == QEvent::StyleChange))
        m_widestRow = {-1, -1};
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == txtFind && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            lvUsr->setFocus(Qt::OtherFocusReason);
            lvUsr_Click();
            // Consumed, so the search box does not handle the Enter as well.
            return true;
        }
        if (watched == txtUsr) {
            const int k = key->key();
            // Moving on with Tab or pressing a modifier alone is no typing.
            if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Shift && k != Qt::Key_Control &&
                k != Qt::Key_Alt && k != Qt::Key_Meta && !(key->modifiers() & Qt::AltModifier))
                SetUsrButtons(console::UsrButtonMode::Add);
        }
        if (watched == lvUsr) {
            // The view applies the key first; then the row it selected is displayed.
            const int k = key->key();
            if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown ||
                k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Space) {
                // Queued, so the view has moved the selection before lvUsr_Click reads it.
                QMetaObject::invokeMethod(
                    this, [this] { lvUsr_Click(); }, Qt::QueuedConnection);
            }
        }
    } else if (type == QEvent::MouseButtonRelease && watched == lvUsr->viewport()) {
        // Queued for the same reason: the release is seen before the view acts on it.
        QMetaObject::invokeMethod(
            this, [this] { lvUsr_Click(); }, Qt::QueuedConnection);
    } else if (type == QEvent::FocusIn && (watched == lvUsrGrpMember || watched == lvUsrGrpAvail)) {
        groupList_GotFocus(static_cast<QTreeWidget *>(watched));
    } else if (type == QEvent::FocusOut && (watched == lvUsrGrpMember || watched == lvUsrGrpAvail)) {
        groupList_LostFocus();
    } else if (type == QEvent::FocusIn && watched == txtFind) {
        // Queued, so the text is selected after the line edit has handled the focus and any click
        // that brought it.
        QMetaObject::invokeMethod(
            txtFind, [this] { txtFind->selectAll(); }, Qt::QueuedConnection);
    }
    // Every other event goes on to its widget.
    return QObject::eventFilter(watched, event);
}

} // namespace corvidel
