#include "frmCorvidelSystem.h"

#include "ui_frmCorvidelSystem.h"

#include "Backup.h"
#include "LanControl.h"
#include "directory/GrpFile.h"
#include "platform/AgentFolders.h"
#include "platform/ErrorReport.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "protocol/Outgoing.h"
#include "settings/Station.h"
#include "settings/modCorvidel.h"
#include "widgets/QtMessageBox.h"
#include "widgets/RecipientPicker.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvidel {

namespace {

constexpr int TagRole = RecipientPicker::TagRole;
// A profile row's Mode and membership flags as stored, for the columns that show them.
constexpr int ModeRole = Qt::UserRole + 1;
constexpr int GroupsRole = Qt::UserRole + 2;
constexpr double LoginColumnTwips = 1395;
constexpr double DescColumnTwips = 1725;
constexpr double GroupColumnTwips = 1900;

// Rows sort by their text without regard to case; exact text breaks ties so the order never
// depends on insertion.
class ConsoleItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const QString a = text(0);
        const QString b = other.text(0);
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    }
};

// The name column: the classic width, or room for a name of some 22 characters where the font
// needs more.
int descColumnWidth(const QTreeWidget *list, const modGeneral::TwipsPerPixel &tpp)
{
    return qMax(modGeneral::twipsToPixels(DescColumnTwips, tpp.x),
                22 * list->fontMetrics().averageCharWidth());
}

// Calls back when the watched widget is resized.
class ResizeWatcher : public QObject
{
public:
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
        return false;
    }

private:
    std::function<void()> m_resized;
};

int rowNumber(const QTreeWidgetItem *item)
{
    return item->data(0, TagRole).toString().trimmed().toInt();
}

QTreeWidgetItem *rowWithNumber(const QTreeWidget &list, int number)
{
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list.topLevelItem(i);
        if (rowNumber(item) == number)
            return item;
    }
    return nullptr;
}

void setUpList(QTreeWidget *list, QAbstractItemView::SelectionMode mode)
{
    list->setSelectionMode(mode);
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(true);
}

} // namespace

frmCorvidelSystem::frmCorvidelSystem(Station &station, Endpoint &winSock, QWidget *mainWindow,
                                     QTextEdit *rtfMsgOut, QGroupBox *fraOutMsg)
    : QDialog(mainWindow), ui(std::make_unique<Ui::frmCorvidelSystem>()), st(station), m_winSock(winSock),
      m_mainWindow(mainWindow), m_rtfMsgOut(rtfMsgOut), m_fraOutMsg(fraOutMsg)
{
    ui->setupUi(this);
    TabStrip = ui->TabStrip;
    // Cancel only resets a page; this one closes the console, as Escape does.
    {
        auto *row = new QHBoxLayout;
        cmdClose = new QPushButton(tr("Close"), this);
        cmdClose->setObjectName(QStringLiteral("cmdClose"));
        cmdClose->setAutoDefault(false);
        row->addStretch();
        row->addWidget(cmdClose);
        ui->laySystemWindow->addLayout(row);
        connect(cmdClose, &QPushButton::clicked, this, [this] { closeAsked(); });
    }
    fraSystem = ui->fraSystem;
    fraGlobalGroups = ui->fraGlobalGroups;
    fraUsrSetup = ui->fraUsrSetup;
    fraControl = ui->fraControl;
    txtFind = ui->txtFind;
    txtFind->setPlaceholderText(tr("Find a login"));
    lvUsr = ui->lvUsr;
    lblUsrRecCnt = ui->lblUsrRecCnt;
    lblUsr = ui->lblUsr;
    lblDesc = ui->lblDesc;
    txtUsr = ui->txtUsr;
    txtDesc = ui->txtDesc;
    cmdCurrent = ui->cmdCurrent;
    optUsrMode = {ui->optUsrMode_0, ui->optUsrMode_1};
    optUsrNotify = {ui->optUsrNotify_0, ui->optUsrNotify_1};
    chkUsrList = ui->chkUsrList;
    chkUsrFrmSiz = ui->chkUsrFrmSiz;
    lvUsrGrpMember = ui->lvUsrGrpMember;
    lvUsrGrpAvail = ui->lvUsrGrpAvail;
    cmdMovUsrGrp = ui->cmdMovUsrGrp;
    // Caption and arrow from the start, and one size whatever the arrow: nothing moves around it.
    cmdMovUsrGrp->setText(tr("Move"));
    showMoveDirection();
    cmdMovUsrGrp->setFixedSize(cmdMovUsrGrp->sizeHint().expandedTo(cmdMovUsrGrp->minimumSize()));
    cmdUsrAdd = ui->cmdUsrAdd;
    cmdUsrUpdate = ui->cmdUsrUpdate;
    cmdUsrDelete = ui->cmdUsrDelete;
    cmdUsrCancel = ui->cmdUsrCancel;
    lblAllUsers = ui->lblAllUsers;
    cmdGroupUpdate = ui->cmdGroupUpdate;
    cmdGroupCancel = ui->cmdGroupCancel;
    buildGroupPage();
    buildSystemPage();
    buildControlPage();

    setUpList(lvUsr, QAbstractItemView::SingleSelection);
    ui->layUsrSetup->setStretchFactor(ui->layUsrList, 1);
    new ResizeWatcher(lvUsr, [this] { fitProfileColumns(); });
    setUpList(lvUsrGrpMember, QAbstractItemView::ExtendedSelection);
    setUpList(lvUsrGrpAvail, QAbstractItemView::ExtendedSelection);
    lblUsrRecCnt->setTextFormat(Qt::PlainText);

    connect(TabStrip, &QTabWidget::currentChanged, this, [this](int i) { TabStrip_Click(i + 1); });
    connect(txtFind, &QLineEdit::textChanged, this, [this] { txtFind_Change(); });
    connect(cmdCurrent, &QPushButton::clicked, this, [this] { cmdCurrent_Click(); });
    connect(cmdUsrAdd, &QPushButton::clicked, this, [this] { cmdUsrAdd_Click(); });
    connect(cmdUsrUpdate, &QPushButton::clicked, this, [this] { cmdUsrUpdate_Click(); });
    connect(cmdUsrDelete, &QPushButton::clicked, this, [this] { cmdUsrDelete_Click(); });
    connect(cmdUsrCancel, &QPushButton::clicked, this, [this] { cmdUsrCancel_Click(); });
    connect(cmdMovUsrGrp, &QPushButton::clicked, this, [this] { cmdMovUsrGrp_Click(); });
    connect(cmdGroupUpdate, &QPushButton::clicked, this, [this] { cmdGroupUpdate_Click(); });
    connect(cmdGroupCancel, &QPushButton::clicked, this, [this] { cmdGroupCancel_Click(); });
    for (QTreeWidget *list : {lvUsrGrpMember, lvUsrGrpAvail}) {
        connect(list, &QTreeWidget::itemClicked, this, [this, list] { groupList_Click(list); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { groupList_DblClick(list); });
        list->installEventFilter(this);
    }
    // A click or a key in the profile list displays the row it selected.
    lvUsr->viewport()->installEventFilter(this);
    lvUsr->installEventFilter(this);
    txtFind->installEventFilter(this);
    txtUsr->installEventFilter(this);
    // Escape and Alt+F4 close the console whichever control has the focus.
    qApp->installEventFilter(this);

    registerOwnerWindow(*st.msgBox, QStringLiteral("system"), this);
    Form_Load();
}

frmCorvidelSystem::~frmCorvidelSystem()
{
    qApp->removeEventFilter(this);
    if (!m_unloaded)
        Form_Unload();
}

void frmCorvidelSystem::buildGroupPage()
{
    auto *grid = ui->layGroupNames;
    // Four columns of eight, numbered down each column.
    for (int i = 1; i <= 32; ++i) {
        const int row = (i - 1) % 8;
        const int col = ((i - 1) / 8) * 2;
        lblGrp[i] = new QLabel(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), fraGlobalGroups);
        lblGrp[i]->setObjectName(QStringLiteral("lblGrp_%1").arg(i));
        txtGrp[i] = new QLineEdit(fraGlobalGroups);
        txtGrp[i]->setObjectName(QStringLiteral("txtGrp_%1").arg(i));
        txtGrp[i]->setMaxLength(20);
        lblGrp[i]->setBuddy(txtGrp[i]);
        grid->addWidget(lblGrp[i], row, col);
        grid->addWidget(txtGrp[i], row, col + 1);
        connect(txtGrp[i], &QLineEdit::textChanged, this, [this, i] { txtGrp_Change(i); });
    }
    // Group 1 keeps the name it was created with.
    txtGrp[1]->setReadOnly(true);
    txtGrp[1]->setFocusPolicy(Qt::NoFocus);
    // Tab order down each column, then on to the buttons.
    QWidget *previous = nullptr;
    for (int i = 2; i <= 32; ++i) {
        if (previous)
            setTabOrder(previous, txtGrp[i]);
        previous = txtGrp[i];
    }

    // Below the names: the profiles of the group chosen here, or of the group whose name has
    // the focus.
    auto *members = new QHBoxLayout;
    auto *lblMembersOf = new QLabel(tr("Members of"), fraGlobalGroups);
    lblMembersOf->setObjectName(QStringLiteral("lblMembersOf"));
    comGrpMembers = new QComboBox(fraGlobalGroups);
    comGrpMembers->setObjectName(QStringLiteral("comGrpMembers"));
    comGrpMembers->setAccessibleName(tr("Group whose members are listed"));
    comGrpMembers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblMembersOf->setBuddy(comGrpMembers);
    lblGrpMembers = new QLabel(fraGlobalGroups);
    lblGrpMembers->setObjectName(QStringLiteral("lblGrpMembers"));
    lblGrpMembers->setTextFormat(Qt::PlainText);
    lblGrpMembers->setWordWrap(true);
    lblGrpMembers->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblGrpMembers->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    members->addWidget(lblMembersOf);
    members->addWidget(comGrpMembers);
    members->addWidget(lblGrpMembers, 1);
    ui->layGlobalGroups->insertLayout(1, members);
    connect(comGrpMembers, &QComboBox::currentIndexChanged, this, [this] { showGroupMembers(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (int i = 1; i <= GrpRec::GroupCount; ++i) {
            if (now == txtGrp[i]) {
                const int row = comGrpMembers->findData(i);
                if (row >= 0)
                    comGrpMembers->setCurrentIndex(row);
            }
        }
    });

    setTabOrder(previous, comGrpMembers);
    setTabOrder(comGrpMembers, cmdGroupUpdate);
    setTabOrder(cmdGroupUpdate, cmdGroupCancel);
}

void frmCorvidelSystem::fillGroupMembersChoice()
{
    const int chosen = comGrpMembers->currentData().toInt();
    comGrpMembers->blockSignals(true);
    comGrpMembers->clear();
    for (int i = 1; i <= GrpRec::GroupCount; ++i) {
        if (!m_grpNames.value(i - 1).isEmpty())
            comGrpMembers->addItem(console::groupRowText(i, m_grpNames.value(i - 1)), i);
    }
    comGrpMembers->setCurrentIndex(qMax(0, comGrpMembers->findData(chosen)));
    comGrpMembers->blockSignals(false);
    showGroupMembers();
}

void frmCorvidelSystem::showGroupMembers()
{
    const int grpNo = comGrpMembers->currentData().toInt();
    if (grpNo == 0) {
        lblGrpMembers->clear();
        return;
    }
    const QStringList members = console::membersOf(listedProfiles(), grpNo);
    lblGrpMembers->setText(members.isEmpty() ? tr("No profile is in this group.")
                                             : members.join(QStringLiteral(", ")));
    lblGrpMembers->setToolTip(lblGrpMembers->text());
}

QString frmCorvidelSystem::usrPath() const
{
    return usrFilePath(st.gsDataPath);
}

QString frmCorvidelSystem::grpPath() const
{
    return grpFilePath(st.gsDataPath);
}

void frmCorvidelSystem::Form_Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The message being composed is dropped: the console's broadcasts use the send state.
    if (m_fraOutMsg)
        m_fraOutMsg->setTitle(tr("Outgoing Message"));
    if (m_rtfMsgOut)
        m_rtfMsgOut->clear();
    st.gbMsgUnsent = false;
    st.gsMsgFile.clear();
    st.gsMsgCmd.clear();

    const modGeneral::TwipsPerPixel tpp = modGeneral::twipsPerPixel(this);
    for (QTreeWidget *list : {lvUsrGrpMember, lvUsrGrpAvail})
        list->clear();
    lvUsrGrpMember->setHeaderLabels({tr("Member of Groups")});
    lvUsrGrpAvail->setHeaderLabels({tr("Available Groups")});
    for (QTreeWidget *list : {lvUsrGrpMember, lvUsrGrpAvail})
        list->setColumnWidth(0, modGeneral::twipsToPixels(GroupColumnTwips, tpp.x));
    TabStrip->blockSignals(true);
    TabStrip->setCurrentWidget(fraSystem);
    TabStrip->blockSignals(false);
    adjustSize();
    if (m_mainWindow)
        modGeneral::CenterForm(this, QStringLiteral("Form"), m_mainWindow, &st);

    // What the profile page needs of the shared settings.
    modCorvidel::IniProfileType(st, QStringLiteral("get"));
    gsDefFrmSiz(QStringLiteral("get"));
    gsDefNotifyMode(QStringLiteral("get"));
    gsDefUsrMode(QStringLiteral("get"));
    gsDefUsrSndList(QStringLiteral("get"));
    FillSystemPage();
    lockControlPage();

    GrpRecLst();
    UsrRecLst();

    m_firstActivate = true;
    cmdGroupUpdate->setEnabled(false);
    QApplication::restoreOverrideCursor();
}

void frmCorvidelSystem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    modGeneral::CenterOnceFramed(this, m_placedWithFrame, m_mainWindow, &st);
    Form_Activate();
}

void frmCorvidelSystem::Form_Activate()
{
    if (m_firstActivate) {
        m_firstActivate = false;
        TabStrip->setCurrentWidget(fraUsrSetup);
        ClearUsrFields();
        SetUsrButtons(console::UsrButtonMode::Clr);
    }
    // Whoever opened the console may show the hourglass; the administrator needs the arrow.
    if (!m_arrowPushed) {
        m_arrowPushed = true;
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
}

void frmCorvidelSystem::TabStrip_Click(int index)
{
    switch (index) {
    case 2:
        // Profiles added, changed or deleted since: the members as they are now.
        showGroupMembers();
        break;
    case 3:
        txtFind->setFocus(Qt::OtherFocusReason);
        break;
    case 4:
        // Profiles added or deleted since the list was filled are listed as they are now.
        for (int k = 0; k < 2; ++k) {
            if (picker->optSndType[k]->isEnabled() && picker->optSndType[k]->isChecked())
                picker->chooseList(k);
        }
        break;
    default:
        break;
    }
}

void frmCorvidelSystem::done(int r)
{
    if (!m_unloaded)
        Form_Unload();
    QDialog::done(r);
}

bool frmCorvidelSystem::hasUnsavedEdits() const
{
    // A login being typed, or a page whose Update button waits for the changes.
    return m_buttonMode == console::UsrButtonMode::Add || cmdGroupUpdate->isEnabled() ||
           cmdGlobalUpdate->isEnabled();
}

bool frmCorvidelSystem::mayClose()
{
    return !hasUnsavedEdits() ||
           askQuestion(tr("Close the console? The changes not yet updated are lost.")) == 2;
}

void frmCorvidelSystem::closeAsked()
{
    if (mayClose())
        done(QDialog::Rejected);
}

void frmCorvidelSystem::closeEvent(QCloseEvent *event)
{
    // The window's own close button asks as Escape and Close do.
    if (!m_unloaded && !mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    done(QDialog::Rejected);
}

void frmCorvidelSystem::Form_Unload()
{
    m_unloaded = true;
    // The main window reloads this station's profile when it is next activated.
    st.gbUsrUpdate = true;
    st.gsSendList.clear();
    st.gbMsgUnsent = false;
    st.gsMsgFile.clear();
    st.gsMsgCmd.clear();
    m_lock.unlock();
    if (m_arrowPushed) {
        m_arrowPushed = false;
        QApplication::restoreOverrideCursor();
    }
}

// --- New-user defaults -------------------------------------------------------------------

namespace {

void defaultAccessor(Station &st, const QString &sMode, const modCorvidel::SettingKey &key, QString &kept)
{
    if (Fault f = modCorvidel::IniSetting(st, sMode, key, kept))
        qCWarning(lcCorvidel) << "writing" << key.section << key.key << "failed:" << f.description;
}

} // namespace

void frmCorvidelSystem::gsDefUsrMode(const QString &sMode)
{
    defaultAccessor(st, sMode, modCorvidel::keys::UsrDefaultMode, m_defUsrMode);
}

void frmCorvidelSystem::gsDefNotifyMode(const QString &sMode)
{
    defaultAccessor(st, sMode, modCorvidel::keys::UsrDefaultNotify, m_defNotifyMode);
}

void frmCorvidelSystem::gsDefUsrSndList(const QString &sMode)
{
    defaultAccessor(st, sMode, modCorvidel::keys::UsrDefaultSndList, m_defUsrSndList);
}

void frmCorvidelSystem::gsDefFrmSiz(const QString &sMode)
{
    defaultAccessor(st, sMode, modCorvidel::keys::UsrDefaultSmallFrmSiz, m_defFrmSiz);
}

// --- Messages ----------------------------------------------------------------------------

int frmCorvidelSystem::askQuestion(const QString &text)
{
    st.gtMsgBox = {QStringLiteral("system"), msgicon::Question, text, tr("&No"), tr("&Yes"), QString(), 0};
    const int answer = st.msgBox->ownBox(st.gtMsgBox);
    takeBackFocus();
    return answer;
}

void frmCorvidelSystem::showMessage(int icon, const QString &text)
{
    st.gtMsgBox = {QStringLiteral("system"), icon, text, tr("&OK"), QString(), QString(), 0};
    st.msgBox->ownBox(st.gtMsgBox);
    takeBackFocus();
}

bool frmCorvidelSystem::refuseName(QLineEdit *box, console::NameField field)
{
    qsizetype at = 0;
    const QString why = console::nameRefusal(field, box->text(), &at);
    if (why.isEmpty())
        return false;
    showMessage(msgicon::Exclamation, why);
    box->setFocus(Qt::OtherFocusReason);
    box->setSelection(int(at), box->text().at(at).isHighSurrogate() ? 2 : 1);
    return true;
}

void frmCorvidelSystem::takeBackFocus()
{
    // Where no window manager hands the focus back once the box is gone, the keyboard would
    // reach nothing.
    if (isVisible())
        activateWindow();
}

// --- Profile page ------------------------------------------------------------------------

QTreeWidgetItem *frmCorvidelSystem::addUsrRow(const QString &login, const QString &desc, const QString &id,
                                              const QString &mode, const QString &membership)
{
    auto *item = new ConsoleItem;
    showProfileRow(item, login, desc, mode, membership);
    item->setData(0, TagRole, id);
    lvUsr->addTopLevelItem(item);
    return item;
}

void frmCorvidelSystem::showProfileRow(QTreeWidgetItem *item, const QString &login, const QString &desc,
                                       const QString &mode, const QString &membership) const
{
    const QString groups = console::groupNamesOf(m_grpNames, membership).join(QStringLiteral(", "));
    const QString texts[] = {login, desc, console::modeText(mode), groups};
    for (int c = 0; c < 4; ++c)
        item->setText(c, texts[c]);
    // What a narrow column cuts short is there in full.
    item->setToolTip(1, desc);
    item->setToolTip(3, groups);
    item->setData(0, ModeRole, mode);
    item->setData(0, GroupsRole, membership);
}

void frmCorvidelSystem::fitProfileColumns()
{
    // Logins and names whole where the list has room; the groups take what is left.
    const modGeneral::TwipsPerPixel tpp = modGeneral::twipsPerPixel(this);
    const int classic[] = {modGeneral::twipsToPixels(LoginColumnTwips, tpp.x), descColumnWidth(lvUsr, tpp)};
    const int room = lvUsr->viewport()->width() - lvUsr->columnWidth(2) -
                     modGeneral::twipsToPixels(GroupColumnTwips, tpp.x);
    for (int c = 0; c < 2; ++c) {
        lvUsr->resizeColumnToContents(c);
        const int other = c == 0 ? classic[1] : lvUsr->columnWidth(0);
        lvUsr->setColumnWidth(c, qMax(classic[c], qMin(lvUsr->columnWidth(c), room - other)));
    }
}

QList<UsrRecEntry> frmCorvidelSystem::listedProfiles() const
{
    QList<UsrRecEntry> profiles;
    for (int i = 0; i < lvUsr->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvUsr->topLevelItem(i);
        profiles.append({item->text(0), item->text(1), item->data(0, TagRole).toString(), rowNumber(item),
                         item->data(0, ModeRole).toString(), item->data(0, GroupsRole).toString()});
    }
    return profiles;
}

void frmCorvidelSystem::setUsrCountLabel()
{
    lblUsrRecCnt->setText(console::profileCountText(m_usrCount));
}

void frmCorvidelSystem::UsrRecLst()
{
    lvUsr->clear();
    setProfileCaptions();
    m_usrCount = 0;

    QList<UsrRecEntry> entries;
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
    fitProfileColumns();
    m_usrCount = qint16(rows.size());
    if (fault) {
        reportError(*st.msgBox, UsrRecLstWhere, fault);
        return;
    }
    setUsrCountLabel();
    lvUsr->clearSelection();
    showGroupMembers();
}

void frmCorvidelSystem::SetUsrButtons(console::UsrButtonMode mode)
{
    m_buttonMode = mode;
    const console::UsrButtons b = console::usrButtons(mode);
    cmdUsrDelete->setEnabled(b.cmdUsrDelete);
    cmdUsrAdd->setEnabled(b.cmdUsrAdd);
    cmdUsrUpdate->setEnabled(b.cmdUsrUpdate);
    cmdUsrCancel->setEnabled(b.cmdUsrCancel);
}

void frmCorvidelSystem::ClearUsrFields()
{
    txtUsr->clear();
    txtDesc->clear();
    const console::NewUserDefaults d =
        console::newUserDefaults(m_defUsrMode, m_defNotifyMode, m_defUsrSndList, m_defFrmSiz);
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

void frmCorvidelSystem::txtFind_Change()
{
    lvUsr->clearSelection();
    const QString find = txtFind->text();
    if (find.isEmpty())
        return;
    for (int i = 0; i < lvUsr->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvUsr->topLevelItem(i);
        if (item->text(0).startsWith(find, Qt::CaseInsensitive)) {
            lvUsr->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            lvUsr->scrollToItem(item);
            item->setSelected(true);
            return;
        }
    }
}

void frmCorvidelSystem::lvUsr_Click()
{
    if (lvUsr->topLevelItemCount() == 0)
        return;
    ClearUsrFields();
    const QList<QTreeWidgetItem *> selected = lvUsr->selectedItems();
    if (selected.isEmpty())
        return;
    m_usrRecNo = rowNumber(selected.first());
    UsrRecDsp();
}

void frmCorvidelSystem::UsrRecDsp()
{
    modGeneral::SetLockWindow(m_lock, lvUsr, true);
    UsrRec rec;
    if (const Fault fault = corvidel::UsrRecDsp(usrPath(), m_usrRecNo, rec)) {
        modGeneral::SetLockWindow(m_lock, lvUsr, false);
        reportError(*st.msgBox, UsrRecDspWhere, fault);
        return;
    }
    txtUsr->setText(rec.login());
    txtDesc->setText(modGeneral::TrimNulls(rec.Desc));
    if (rec.Mode == QLatin1String("a"))
        optUsrMode[0]->setChecked(true);
    else if (rec.Mode == QLatin1String("c"))
        optUsrMode[1]->setChecked(true);
    if (rec.Notify == QLatin1String("f"))
        optUsrNotify[0]->setChecked(true);
    else if (rec.Notify == QLatin1String("p"))
        optUsrNotify[1]->setChecked(true);
    chkUsrList->setChecked(rec.SndList == QLatin1String("y"));
    chkUsrFrmSiz->setChecked(rec.FrmSiz == QLatin1String("s"));
    // The console's own copy: the station's membership is its own until it reloads.
    m_membership = rec.groups();
    showMembership(m_membership);
    m_displayed = rec;
    modGeneral::SetLockWindow(m_lock, lvUsr, false);
    SetUsrButtons(console::UsrButtonMode::Dsp);
}

UsrProfile frmCorvidelSystem::editedProfile() const
{
    QList<int> members;
    for (int i = 0; i < lvUsrGrpMember->topLevelItemCount(); ++i)
        members.append(rowNumber(lvUsrGrpMember->topLevelItem(i)));
    return {optUsrMode[0]->isChecked() ? QStringLiteral("a") : QStringLiteral("c"),
            optUsrNotify[0]->isChecked() ? QStringLiteral("f") : QStringLiteral("p"),
            chkUsrList->isChecked() ? QStringLiteral("y") : QStringLiteral("n"),
            chkUsrFrmSiz->isChecked() ? QStringLiteral("s") : QStringLiteral("n"),
            txtUsr->text(),
            txtDesc->text(),
            usrMembership(members)};
}

void frmCorvidelSystem::cmdUsrAdd_Click()
{
    if (refuseName(txtUsr, console::NameField::Login) || refuseName(txtDesc, console::NameField::Description))
        return;
    const console::AddDecision decision = console::decideAdd(usrPath(), txtUsr->text());
    if (std::holds_alternative<console::NoLogin>(decision)) {
        txtFind->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (std::holds_alternative<console::AlreadyExists>(decision)) {
        showMessage(msgicon::Information, console::translated(console::UsrExistsText));
        txtUsr->selectAll();
        txtUsr->setFocus(Qt::OtherFocusReason);
    } else if (const auto *failed = std::get_if<console::CheckFailed>(&decision)) {
        // Without the file read, a duplicate cannot be ruled out: nothing is added.
        reportError(*st.msgBox, UsrRecChkExistWhere, failed->fault);
    } else if (askQuestion(std::get<console::AskAdd>(decision).question) == 2) {
        const AddOutcome added = UsrRecAdd();
        if (added == AddOutcome::Taken) {
            // Added by another console while the question stood: said as the check says it.
            showMessage(msgicon::Information, console::translated(console::UsrExistsText));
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
    SetUsrButtons(console::UsrButtonMode::Clr);
}

frmCorvidelSystem::AddOutcome frmCorvidelSystem::UsrRecAdd()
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
    const UsrProfile added = editedProfile();
    addUsrRow(modGeneral::TrimNulls(txtUsr->text()), modGeneral::TrimNulls(txtDesc->text()),
              UsrRec::recordId(recNo), added.Mode, added.Groups);
    lvUsr->sortItems(0, Qt::AscendingOrder);
    ++m_usrCount;
    setUsrCountLabel();
    return AddOutcome::Added;
}

void frmCorvidelSystem::cmdUsrUpdate_Click()
{
    if (refuseName(txtUsr, console::NameField::Login) || refuseName(txtDesc, console::NameField::Description))
        return;
    if (askQuestion(console::usrQuestionText(console::UsrQuestion::Update, txtUsr->text())) == 2) {
        if (UsrRecUpd())
            SendUpdate();
        ClearUsrFields();
    }
    SetUsrButtons(console::UsrButtonMode::Clr);
}

bool frmCorvidelSystem::UsrRecUpd()
{
    if (modGeneral::TrimNulls(txtUsr->text()).isEmpty())
        return true;
    UsrRecChange change;
    if (const Fault fault =
            corvidel::UsrRecUpd(usrPath(), m_usrRecNo, editedProfile(), m_displayed, &change)) {
        reportError(*st.msgBox, UsrRecUpdWhere, fault);
        return true;
    }
    if (change) {
        usrRecChanged(change);
        return false;
    }
    if (QTreeWidgetItem *row = rowWithNumber(*lvUsr, m_usrRecNo)) {
        const UsrProfile updated = editedProfile();
        showProfileRow(row, modGeneral::TrimNulls(txtUsr->text()), modGeneral::TrimNulls(txtDesc->text()),
                       updated.Mode, updated.Groups);
        lvUsr->sortItems(0, Qt::AscendingOrder);
    }
    m_usrRecNo = 0;
    return true;
}

void frmCorvidelSystem::usrRecChanged(const UsrRecChange &change)
{
    showMessage(msgicon::Exclamation, console::usrChangedText(m_displayed.login(), change));
    UsrRecLst();
}

void frmCorvidelSystem::cmdUsrDelete_Click()
{
    if (askQuestion(console::usrQuestionText(console::UsrQuestion::Delete, txtUsr->text())) == 2) {
        if (UsrRecDel())
            SendUpdate();
        ClearUsrFields();
    }
    SetUsrButtons(console::UsrButtonMode::Clr);
}

bool frmCorvidelSystem::UsrRecDel()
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
    if (QTreeWidgetItem *row = rowWithNumber(*lvUsr, m_usrRecNo)) {
        delete row;
        --m_usrCount;
        setUsrCountLabel();
    }
    return true;
}

void frmCorvidelSystem::cmdUsrCancel_Click()
{
    ClearUsrFields();
    SetUsrButtons(console::UsrButtonMode::Clr);
    txtFind->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelSystem::cmdCurrent_Click()
{
    st.gsUserName =
        (st.gsProfileType == QLatin1String("computer") ? st.gsComputerName : st.gsWinUser).toLower();
    txtUsr->setText(st.gsUserName);
    txtUsr->setFocus(Qt::OtherFocusReason);
    SetUsrButtons(console::UsrButtonMode::Add);
}

void frmCorvidelSystem::SendUpdate()
{
    const QString login = modGeneral::TrimNulls(txtUsr->text());
    if (login.isEmpty())
        return;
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
        st.gtMsgBox = {QStringLiteral("system"),
                       msgicon::Information,
                       unsignedCommandsNotice(),
                       tr("&OK"),
                       QString(),
                       QString(),
                       0};
        st.msgBox->ownBox(st.gtMsgBox);
    }
    m_winSock.setUp();
    if (!st.gsSendList[1].isEmpty())
        m_winSock.send(signForSending(st, st.gsSendList[1]));
}

// --- Group pages -------------------------------------------------------------------------

void frmCorvidelSystem::GrpRecLst()
{
    QStringList names;
    const Fault fault = corvidel::GrpRecLst(grpPath(), names);
    while (names.size() < GrpRec::GroupCount)
        names.append(QString());
    m_grpNames = names;
    for (int i = 1; i <= GrpRec::GroupCount; ++i)
        txtGrp[i]->setText(m_grpNames[i - 1]);
    // The profile list names the groups as they are called now.
    for (int i = 0; i < lvUsr->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvUsr->topLevelItem(i);
        showProfileRow(item, item->text(0), item->text(1), item->data(0, ModeRole).toString(),
                       item->data(0, GroupsRole).toString());
    }
    fillGroupMembersChoice();
    if (fault) {
        reportError(*st.msgBox, GrpRecLstWhere, fault);
        return;
    }
    ListAvailGroups();
}

void frmCorvidelSystem::addGroupRow(QTreeWidget &list, int grpNo)
{
    auto *item = new ConsoleItem(QStringList{console::groupRowText(grpNo, m_grpNames.value(grpNo - 1))});
    item->setData(0, TagRole, GrpRec::groupNumber(grpNo));
    list.addTopLevelItem(item);
}

void frmCorvidelSystem::ListAvailGroups()
{
    lvUsrGrpAvail->clear();
    for (int i = 1; i <= GrpRec::GroupCount; ++i) {
        if (!m_grpNames.value(i - 1).isEmpty())
            addGroupRow(*lvUsrGrpAvail, i);
    }
    lvUsrGrpAvail->sortItems(0, Qt::AscendingOrder);
}

void frmCorvidelSystem::showMembership(const QString &membership)
{
    lvUsrGrpMember->clear();
    lvUsrGrpAvail->clear();
    const console::GroupSplit split = console::splitGroups(m_grpNames, membership);
    for (int g : split.member)
        addGroupRow(*lvUsrGrpMember, g);
    for (int g : split.available)
        addGroupRow(*lvUsrGrpAvail, g);
}

void frmCorvidelSystem::txtGrp_Change(int Index)
{
    if (Index < 1 || Index > GrpRec::GroupCount)
        return;
    if (txtGrp[Index]->text() != m_grpNames.value(Index - 1))
        cmdGroupUpdate->setEnabled(true);
}

void frmCorvidelSystem::cmdGroupCancel_Click()
{
    cmdGroupUpdate->setEnabled(false);
    for (int i = 1; i <= GrpRec::GroupCount; ++i)
        txtGrp[i]->setText(m_grpNames.value(i - 1));
    // Restoring the names is no edit.
    cmdGroupUpdate->setEnabled(false);
}

void frmCorvidelSystem::cmdGroupUpdate_Click()
{
    for (int i = 1; i <= GrpRec::GroupCount; ++i) {
        if (refuseName(txtGrp[i], console::NameField::GroupName))
            return;
    }
    if (askQuestion(console::translated(console::GroupsQuestionText)) != 2) {
        cmdGroupCancel_Click();
        return;
    }
    GrpRecUpd();
    ClearUsrFields();
    cmdGroupUpdate->setEnabled(false);
}

void frmCorvidelSystem::GrpRecUpd()
{
    QStringList edited;
    for (int i = 1; i <= GrpRec::GroupCount; ++i)
        edited.append(txtGrp[i]->text());
    QList<GrpRecChange> changed;
    if (const Fault fault = corvidel::GrpRecUpd(grpPath(), m_grpNames, edited, &changed)) {
        reportError(*st.msgBox, GrpRecUpdWhere, fault);
        return;
    }
    if (!changed.isEmpty())
        showMessage(msgicon::Exclamation, console::groupsChangedText(changed));
    GrpRecLst();
}

bool frmCorvidelSystem::groupListActs(const QTreeWidget *list) const
{
    return list != lvUsrGrpAvail || !modGeneral::TrimNulls(txtUsr->text()).isEmpty();
}

void frmCorvidelSystem::groupList_GotFocus(QTreeWidget *list)
{
    if (!groupListActs(list))
        return;
    const int direction = list == lvUsrGrpAvail ? 1 : 0;
    // Moving on to the other list leaves nothing selected behind.
    if (direction != m_movDir)
        (list == lvUsrGrpAvail ? lvUsrGrpMember : lvUsrGrpAvail)->clearSelection();
    m_movDir = direction;
    showMoveDirection();
}

void frmCorvidelSystem::groupList_LostFocus()
{
    // The arrow stays: it says which way the button moves, also while the button has the focus.
}

void frmCorvidelSystem::showMoveDirection()
{
    // Towards the member list (left) from the available list, and back.
    cmdMovUsrGrp->setIcon(
        style()->standardIcon(m_movDir == 1 ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight));
}

void frmCorvidelSystem::groupList_Click(QTreeWidget *list)
{
    if (!groupListActs(list))
        return;
    showMoveDirection();
}

void frmCorvidelSystem::groupList_DblClick(QTreeWidget *list)
{
    if (groupListActs(list))
        cmdMovUsrGrp_Click();
}

void frmCorvidelSystem::cmdMovUsrGrp_Click()
{
    QTreeWidget *from = m_movDir == 0 ? lvUsrGrpMember : m_movDir == 1 ? lvUsrGrpAvail : nullptr;
    if (!from)
        return;
    QTreeWidget *to = from == lvUsrGrpMember ? lvUsrGrpAvail : lvUsrGrpMember;
    for (int i = from->topLevelItemCount() - 1; i >= 0; --i) {
        if (!from->topLevelItem(i)->isSelected())
            continue;
        QTreeWidgetItem *row = from->takeTopLevelItem(i);
        auto *moved = new ConsoleItem(QStringList{row->text(0)});
        moved->setData(0, TagRole, row->data(0, TagRole));
        to->addTopLevelItem(moved);
        delete row;
    }
    to->sortItems(0, Qt::AscendingOrder);
}

// --- Global Configuration page -----------------------------------------------------------

namespace {

int checkedIndex(const std::array<QRadioButton *, 2> &group)
{
    return group[1]->isChecked() ? 1 : 0;
}

QGroupBox *optionFrame(QWidget *parent, const QString &title, std::array<QRadioButton *, 2> &group,
                       const QString &caption0, const QString &caption1, const QString &name)
{
    auto *frame = new QGroupBox(title, parent);
    auto *lay = new QVBoxLayout(frame);
    group[0] = new QRadioButton(caption0, frame);
    group[1] = new QRadioButton(caption1, frame);
    group[0]->setObjectName(name + QStringLiteral("_0"));
    group[1]->setObjectName(name + QStringLiteral("_1"));
    lay->addWidget(group[0]);
    lay->addWidget(group[1]);
    return frame;
}

QLineEdit *labelledEdit(QWidget *parent, QGridLayout *grid, int row, const QString &label,
                        const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto *lbl = new QLabel(label, parent);
    lbl->setBuddy(edit);
    grid->addWidget(lbl, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

} // namespace

void frmCorvidelSystem::buildSystemPage()
{
    auto *page = fraSystem;
    // The first start: with no system password anyone at any station opens this console.
    fraNoPassword = new QFrame(page);
    fraNoPassword->setObjectName(QStringLiteral("fraNoPassword"));
    fraNoPassword->setFrameShape(QFrame::StyledPanel);
    {
        auto *row = new QHBoxLayout(fraNoPassword);
        auto *text =
            new QLabel(tr("No system password is set: anyone can open this console."), fraNoPassword);
        text->setObjectName(QStringLiteral("lblNoPassword"));
        text->setWordWrap(true);
        auto *set = new QPushButton(tr("Set a Password"), fraNoPassword);
        set->setObjectName(QStringLiteral("cmdSetPassword"));
        set->setAutoDefault(false);
        row->addWidget(text, 1);
        row->addWidget(set);
        connect(set, &QPushButton::clicked, this, [this] { txtUsrPassword->setFocus(Qt::OtherFocusReason); });
    }
    fraNoPassword->setVisible(st.gsSysPassword.isEmpty());
    ui->laySystem->addWidget(fraNoPassword);
    auto *top = new QGridLayout;
    ui->laySystem->addLayout(top);
    top->addWidget(optionFrame(page, tr("Signature Type"), optSignature, tr("Login Name"),
                               tr("Computer Name"), QStringLiteral("optSignature")),
                   0, 0);
    top->addWidget(optionFrame(page, tr("Profile Type"), optProfile, tr("Login Name"), tr("Computer Name"),
                               QStringLiteral("optProfile")),
                   0, 1);
    top->addWidget(
        optionFrame(page, tr("Time Format"), optTime, tr("12 hr"), tr("24 hr"), QStringLiteral("optTime")), 0,
        2);

    auto *fraPassword = new QGroupBox(tr("System Configuration Password"), page);
    auto *pwGrid = new QGridLayout(fraPassword);
    txtUsrPassword = labelledEdit(fraPassword, pwGrid, 0, tr("Password"), QStringLiteral("txtUsrPassword"));
    txtUsrPasswordConfirm =
        labelledEdit(fraPassword, pwGrid, 1, tr("Confirm"), QStringLiteral("txtUsrPasswordConfirm"));
    chkRemovePassword = new QCheckBox(tr("Remove the password"), fraPassword);
    chkRemovePassword->setObjectName(QStringLiteral("chkRemovePassword"));
    pwGrid->addWidget(chkRemovePassword, 2, 0, 1, 2);
    top->addWidget(fraPassword, 1, 0);

    auto *fraCtlCode = new QGroupBox(tr("LAN PC Control Password"), page);
    auto *ccGrid = new QGridLayout(fraCtlCode);
    txtCtlCode = labelledEdit(fraCtlCode, ccGrid, 0, tr("Password"), QStringLiteral("txtCtlCode"));
    txtCtlCodeConfirm =
        labelledEdit(fraCtlCode, ccGrid, 1, tr("Confirm"), QStringLiteral("txtCtlCodeConfirm"));
    top->addWidget(fraCtlCode, 1, 1);
    // Neither a stored password nor a new one is ever shown.
    for (QLineEdit *e : {txtUsrPassword, txtUsrPasswordConfirm, txtCtlCode, txtCtlCodeConfirm})
        e->setEchoMode(QLineEdit::Password);

    auto *fraMessages = new QGroupBox(tr("Messages"), page);
    auto *msgGrid = new QGridLayout(fraMessages);
    txtRetention =
        labelledEdit(fraMessages, msgGrid, 0, tr("Retention Days"), QStringLiteral("txtRetention"));
    chkShoRecent = new QCheckBox(tr("Show the newest message first"), fraMessages);
    chkShoRecent->setObjectName(QStringLiteral("chkShoRecent"));
    msgGrid->addWidget(chkShoRecent, 1, 0, 1, 2);
    top->addWidget(fraMessages, 1, 2);

    auto *fraScheduler = new QGroupBox(tr("Scheduler Pc"), page);
    auto *schGrid = new QGridLayout(fraScheduler);
    txtSchedulerPc = labelledEdit(fraScheduler, schGrid, 0, tr("PC Name"), QStringLiteral("txtSchedulerPc"));
    cmdCurrentPc = new QPushButton(tr("Get Current"), fraScheduler);
    cmdCurrentPc->setObjectName(QStringLiteral("cmdCurrentPc"));
    schGrid->addWidget(cmdCurrentPc, 0, 2);
    top->addWidget(fraScheduler, 2, 0);

    auto *fraDefaults = new QGroupBox(tr("New User Defaults"), page);
    auto *defLay = new QHBoxLayout(fraDefaults);
    defLay->addWidget(optionFrame(fraDefaults, tr("User"), optDefUsrMode, tr("Admin"), tr("Client"),
                                  QStringLiteral("optDefUsrMode")));
    defLay->addWidget(optionFrame(fraDefaults, tr("Notify"), optDefUsrNotify, tr("Flash"), tr("PopUp"),
                                  QStringLiteral("optDefUsrNotify")));
    auto *checks = new QVBoxLayout;
    chkDefUsrList = new QCheckBox(tr("User Send List"), fraDefaults);
    chkDefUsrList->setObjectName(QStringLiteral("chkDefUsrList"));
    chkDefUsrFrmSiz = new QCheckBox(tr("Small Form Size"), fraDefaults);
    chkDefUsrFrmSiz->setObjectName(QStringLiteral("chkDefUsrFrmSiz"));
    checks->addWidget(chkDefUsrList);
    checks->addWidget(chkDefUsrFrmSiz);
    defLay->addLayout(checks);
    top->addWidget(fraDefaults, 2, 1, 1, 2);

    auto *bottom = new QGridLayout;
    ui->laySystem->addLayout(bottom);
    txtAppPort = labelledEdit(page, bottom, 0, tr("UDP Port"), QStringLiteral("txtAppPort"));
    lblDataPath = new QLabel(page);
    lblDataPath->setObjectName(QStringLiteral("lblDataPath"));
    lblDataPath->setTextFormat(Qt::PlainText);
    bottom->addWidget(new QLabel(tr("Shared Network Folder"), page), 1, 0);
    bottom->addWidget(lblDataPath, 1, 1);
    auto *buttons = new QHBoxLayout;
    cmdGlobalUpdate = new QPushButton(tr("&Update"), page);
    cmdGlobalCancel = new QPushButton(tr("&Cancel"), page);
    cmdBackup = new QPushButton(tr("&Backup data files"), page);
    cmdGlobalUpdate->setObjectName(QStringLiteral("cmdGlobalUpdate"));
    cmdGlobalCancel->setObjectName(QStringLiteral("cmdGlobalCancel"));
    cmdBackup->setObjectName(QStringLiteral("cmdBackup"));
    buttons->addWidget(cmdBackup);
    buttons->addStretch();
    buttons->addWidget(cmdGlobalUpdate);
    buttons->addWidget(cmdGlobalCancel);
    ui->laySystem->addLayout(buttons);
    ui->laySystem->addStretch();

    for (QPushButton *b : {cmdGlobalUpdate, cmdGlobalCancel, cmdBackup, cmdCurrentPc})
        b->setAutoDefault(false);

    // Change tracking: against what the page was filled with.
    connect(txtAppPort, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t != m_loadedPort)
            globalChanged();
    });
    connect(txtRetention, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t != m_loadedRetention)
            globalChanged();
    });
    connect(txtSchedulerPc, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t != m_loadedScheduler)
            globalChanged();
    });
    // Typing the password alone is not enough: it must be confirmed.
    connect(txtUsrPasswordConfirm, &QLineEdit::textChanged, this, [this] {
        if (!txtUsrPassword->text().isEmpty() && !txtUsrPasswordConfirm->text().isEmpty())
            globalChanged();
    });
    connect(txtCtlCodeConfirm, &QLineEdit::textChanged, this, [this] {
        if (!txtCtlCode->text().isEmpty() && !txtCtlCodeConfirm->text().isEmpty())
            globalChanged();
    });
    connect(chkRemovePassword, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            globalChanged();
    });
    const auto trackOptions = [this](std::array<QRadioButton *, 2> &group, const int *remembered) {
        for (int i = 0; i < 2; ++i) {
            connect(group[i], &QRadioButton::clicked, this, [this, i, remembered] {
                if (i != *remembered)
                    globalChanged();
            });
        }
    };
    trackOptions(optSignature, &m_remSignature);
    trackOptions(optProfile, &m_remProfile);
    trackOptions(optTime, &m_remTime);
    trackOptions(optDefUsrMode, &m_remDefMode);
    trackOptions(optDefUsrNotify, &m_remDefNotify);
    const auto trackCheck = [this](QCheckBox *box, const bool *remembered) {
        connect(box, &QCheckBox::clicked, this, [this, remembered](bool on) {
            if (on != *remembered)
                globalChanged();
        });
    };
    trackCheck(chkShoRecent, &m_remShoRecent);
    trackCheck(chkDefUsrList, &m_remDefList);
    trackCheck(chkDefUsrFrmSiz, &m_remDefFrmSiz);

    connect(cmdCurrentPc, &QPushButton::clicked, this, [this] { cmdCurrentPc_Click(); });
    connect(cmdGlobalUpdate, &QPushButton::clicked, this, [this] { cmdGlobalUpdate_Click(); });
    connect(cmdGlobalCancel, &QPushButton::clicked, this, [this] { cmdGlobalCancel_Click(); });
    connect(cmdBackup, &QPushButton::clicked, this, [this] { cmdBackup_Click(); });
    for (QLineEdit *e : {txtUsrPassword, txtUsrPasswordConfirm, txtCtlCode, txtCtlCodeConfirm})
        e->installEventFilter(this);
}

void frmCorvidelSystem::globalChanged()
{
    cmdGlobalUpdate->setEnabled(true);
}

void frmCorvidelSystem::setProfileCaptions()
{
    const console::UsrCaptions captions = console::usrCaptions(st.gsProfileType);
    lvUsr->setHeaderLabels({captions.column1, captions.column2, tr("Mode"), tr("Groups")});
    const modGeneral::TwipsPerPixel tpp = modGeneral::twipsPerPixel(this);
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

void frmCorvidelSystem::FillSystemPage()
{
    lblDataPath->setText(st.gsDataPath + QLatin1Char(' '));
    modCorvidel::IniSchedulerPc(st, QStringLiteral("get"));
    modCorvidel::IniWinSockPort(st, QStringLiteral("get"));
    modCorvidel::IniMsgRetention(st, QStringLiteral("get"));
    m_loadedScheduler = st.gsSchedulerPc;
    m_loadedPort = st.gsPort;
    m_loadedRetention = st.gsRetentionDays;
    txtSchedulerPc->setText(st.gsSchedulerPc);
    txtAppPort->setText(st.gsPort);
    txtRetention->setText(st.gsRetentionDays);

    modCorvidel::IniTimeFormat(st, QStringLiteral("get"));
    m_remTime = st.gsTimeFormat == QLatin1String("12hr") ? 0 : 1;
    // The defaults were read with the profile page's needs.
    m_remDefFrmSiz = m_defFrmSiz == QLatin1String("true");
    m_remDefNotify = m_defNotifyMode == QLatin1String("popup") ? 1 : 0;
    m_remDefMode = m_defUsrMode == QLatin1String("client") ? 1 : 0;
    m_remDefList = m_defUsrSndList == QLatin1String("true");
    m_remProfile = st.gsProfileType == QLatin1String("login") ? 0 : 1;
    setProfileCaptions();
    modCorvidel::IniSignatureType(st, QStringLiteral("get"));
    m_remSignature = st.gsSignatureType == QLatin1String("login") ? 0 : 1;
    modCorvidel::IniShowRecent(st, QStringLiteral("get"));
    m_remShoRecent = st.gsShowRecent == QLatin1String("true");
    // The stored password is a hash: the boxes start empty and, left so, keep it.
    txtUsrPassword->clear();
    txtUsrPasswordConfirm->clear();
    chkRemovePassword->setChecked(false);
    txtCtlCode->clear();
    txtCtlCodeConfirm->clear();
    restoreGlobalOptions(true);
    cmdGlobalUpdate->setEnabled(false);
}

void frmCorvidelSystem::restoreGlobalOptions(bool all)
{
    optTime[m_remTime]->setChecked(true);
    optProfile[m_remProfile]->setChecked(true);
    optSignature[m_remSignature]->setChecked(true);
    chkShoRecent->setChecked(m_remShoRecent);
    if (!all)
        return;
    optDefUsrMode[m_remDefMode]->setChecked(true);
    optDefUsrNotify[m_remDefNotify]->setChecked(true);
    chkDefUsrList->setChecked(m_remDefList);
    chkDefUsrFrmSiz->setChecked(m_remDefFrmSiz);
}

void frmCorvidelSystem::cmdCurrentPc_Click()
{
    st.gsSchedulerPc = st.gsComputerName.toLower();
    txtSchedulerPc->setText(st.gsSchedulerPc);
    txtSchedulerPc->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelSystem::cmdGlobalUpdate_Click()
{
    const console::GlobalCheck check =
        console::checkGlobalUpdate({txtAppPort->text(), txtUsrPassword->text(), txtUsrPasswordConfirm->text(),
                                    txtCtlCode->text(), txtCtlCodeConfirm->text(), txtRetention->text()});
    if (check != console::GlobalCheck::Ask) {
        showMessage(msgicon::Exclamation, console::globalCheckText(check));
        QLineEdit *box =
            check == console::GlobalCheck::BadPort ? txtAppPort
            : check == console::GlobalCheck::PasswordsDiffer || check == console::GlobalCheck::BlankPassword
                ? txtUsrPassword
            : check == console::GlobalCheck::ControlCodesDiffer ? txtCtlCode
                                                                : txtRetention;
        box->selectAll();
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (askQuestion(console::translated(console::GlobalQuestionText)) == 2) {
        GlobalUpd();
    } else {
        txtAppPort->setText(st.gsPort);
        txtRetention->setText(st.gsRetentionDays);
        restoreGlobalOptions(false);
    }
    cmdGlobalUpdate->setEnabled(false);
}

void frmCorvidelSystem::GlobalUpd()
{
    const QString where = QStringLiteral("frmCorvidelSystem GlobalUpd");
    const auto failed = [&](const Fault &f) {
        if (f)
            reportError(*st.msgBox, where, f);
        return bool(f);
    };
    // Only what was changed on this page is written: another console may have saved other
    // settings since the page was filled, and writing them back from here would undo that.
    const QString port = txtAppPort->text().trimmed();
    if (port != m_loadedPort.trimmed()) {
        st.gsPort = port;
        if (failed(modCorvidel::IniWinSockPort(st, QStringLiteral("set"))))
            return;
        m_loadedPort = port;
    }
    // Boxes left empty keep the stored password. Kept as typed, blanks included: the prompt
    // compares exactly what is typed there.
    const QString typed = txtUsrPassword->text();
    if (chkRemovePassword->isChecked() || !typed.isEmpty()) {
        modCorvidel::SetTypedPassword(st, chkRemovePassword->isChecked() ? QString() : typed);
        if (failed(modCorvidel::IniPassword(st, QStringLiteral("set"))))
            return;
        fraNoPassword->setVisible(st.gsSysPassword.isEmpty());
    }
    if (!txtCtlCode->text().isEmpty() &&
        failed(modCorvidel::IniControlCode(st, QStringLiteral("set"), m_controlCode, txtCtlCode->text())))
        return;
    // Saved without its blanks: the setting is read back three characters long.
    const QString retention = txtRetention->text().trimmed();
    if (retention != m_loadedRetention.trimmed()) {
        st.gsRetentionDays = retention;
        if (failed(modCorvidel::IniMsgRetention(st, QStringLiteral("set"))))
            return;
        m_loadedRetention = retention;
    }
    for (QLineEdit *e : {txtUsrPassword, txtUsrPasswordConfirm, txtCtlCode, txtCtlCodeConfirm})
        e->clear();
    chkRemovePassword->setChecked(false);

    using Accessor = Fault (*)(Station &, const QString &);
    QList<Accessor> changed;
    const QString schedulerPc = txtSchedulerPc->text().toLower();
    if (schedulerPc != m_loadedScheduler.toLower()) {
        st.gsSchedulerPc = schedulerPc;
        m_loadedScheduler = schedulerPc;
        changed.append(modCorvidel::IniSchedulerPc);
    }
    if (checkedIndex(optTime) != m_remTime) {
        st.gsTimeFormat = optTime[0]->isChecked() ? QStringLiteral("12hr") : QStringLiteral("24hr");
        m_remTime = checkedIndex(optTime);
        changed.append(modCorvidel::IniTimeFormat);
    }
    if (checkedIndex(optProfile) != m_remProfile) {
        st.gsProfileType = optProfile[0]->isChecked() ? QStringLiteral("login") : QStringLiteral("computer");
        m_remProfile = checkedIndex(optProfile);
        // The headers follow the type; the rows are the profiles as they are.
        setProfileCaptions();
        changed.append(modCorvidel::IniProfileType);
    }
    if (checkedIndex(optSignature) != m_remSignature) {
        st.gsSignatureType =
            optSignature[0]->isChecked() ? QStringLiteral("login") : QStringLiteral("computer");
        m_remSignature = checkedIndex(optSignature);
        changed.append(modCorvidel::IniSignatureType);
    }
    if (chkShoRecent->isChecked() != m_remShoRecent) {
        st.gsShowRecent = chkShoRecent->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
        m_remShoRecent = chkShoRecent->isChecked();
        changed.append(modCorvidel::IniShowRecent);
    }
    const bool defNotify = checkedIndex(optDefUsrNotify) != m_remDefNotify;
    const bool defMode = checkedIndex(optDefUsrMode) != m_remDefMode;
    const bool defFrmSiz = chkDefUsrFrmSiz->isChecked() != m_remDefFrmSiz;
    const bool defList = chkDefUsrList->isChecked() != m_remDefList;
    m_defNotifyMode = optDefUsrNotify[0]->isChecked() ? QStringLiteral("flash") : QStringLiteral("popup");
    m_defUsrMode = optDefUsrMode[0]->isChecked() ? QStringLiteral("admin") : QStringLiteral("client");
    m_defFrmSiz = chkDefUsrFrmSiz->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    m_defUsrSndList = chkDefUsrList->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    m_remDefNotify = checkedIndex(optDefUsrNotify);
    m_remDefMode = checkedIndex(optDefUsrMode);
    m_remDefFrmSiz = chkDefUsrFrmSiz->isChecked();
    m_remDefList = chkDefUsrList->isChecked();

    for (Accessor accessor : changed) {
        if (failed(accessor(st, QStringLiteral("set"))))
            return;
    }
    if (defFrmSiz)
        gsDefFrmSiz(QStringLiteral("set"));
    if (defNotify)
        gsDefNotifyMode(QStringLiteral("set"));
    if (defMode)
        gsDefUsrMode(QStringLiteral("set"));
    if (defList)
        gsDefUsrSndList(QStringLiteral("set"));
    ClearUsrFields();
}

void frmCorvidelSystem::cmdGlobalCancel_Click()
{
    txtAppPort->setText(st.gsPort);
    txtRetention->setText(st.gsRetentionDays);
    restoreGlobalOptions(true);
    cmdGlobalUpdate->setEnabled(false);
}

void frmCorvidelSystem::cmdBackup_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BackupReport report = BackupFiles(st);
    QApplication::restoreOverrideCursor();
    QStringList notCopied;
    for (const QString &name : report.missing)
        notCopied.append(console::backupMissingLine(name));
    if (report.complete()) {
        showMessage(msgicon::Information, console::backupConfirmationText(notCopied));
        return;
    }
    const bool copiesTried =
        !report.copied.isEmpty() || !report.missing.isEmpty() || !report.notCopied.isEmpty();
    QString why;
    if (!copiesTried) {
        why = errorReportText(QStringLiteral("frmCorvidelSystem BackupFiles"), report.fault.number,
                              report.fault.description);
        notCopied = console::backupSources();
    } else if (report.fault) {
        why = tr("The backup counter could not be written: %1").arg(report.fault.description);
    }
    notCopied = report.notCopied + notCopied;
    showMessage(msgicon::Exclamation, console::backupFailureText(why, report.copied, notCopied));
}

// --- LAN PC Control page -----------------------------------------------------------------

frmCorvidelSystem::AgentHooks &frmCorvidelSystem::agentHooks()
{
    static AgentHooks hooks;
    return hooks;
}

void frmCorvidelSystem::buildControlPage()
{
    auto *page = fraControl;
    auto *columns = new QHBoxLayout;
    ui->layControl->addLayout(columns);
    auto *left = new QVBoxLayout;
    columns->addLayout(left, 1);

    auto *pwRow = new QHBoxLayout;
    txtPassword = new QLineEdit(page);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto *lblPassword = new QLabel(tr("Control Password"), page);
    lblPassword->setBuddy(txtPassword);
    pwRow->addWidget(lblPassword);
    pwRow->addWidget(txtPassword);
    left->addLayout(pwRow);

    const QStringList captions = console::controlCaptions();
    for (int i = 0; i < console::ControlActionCount; ++i) {
        optControl[i] = new QRadioButton(captions[i], page);
        optControl[i]->setObjectName(QStringLiteral("optControl_%1").arg(i));
        left->addWidget(optControl[i]);
        connect(optControl[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optControl_Click(i);
        });
        if (i == console::ShellAppAction || i == console::PlayWavAction) {
            auto *box = new QComboBox(page);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setObjectName(i == console::ShellAppAction ? QStringLiteral("comRunApp")
                                                            : QStringLiteral("comPlayWav"));
            (i == console::ShellAppAction ? comRunApp : comPlayWav) = box;
            box->setAccessibleName(i == console::ShellAppAction ? tr("Program to run")
                                                                : tr("Sound file to play"));
            left->addWidget(box);
            box->installEventFilter(this);
            box->lineEdit()->installEventFilter(this);
        }
    }

    fraMsgBox = new QGroupBox(page);
    fraMsgBox->setObjectName(QStringLiteral("fraMsgBox"));
    auto *msgLay = new QGridLayout(fraMsgBox);
    const QStringList icons{tr("Information"), tr("Exclamation"), tr("Critical"), tr("Question")};
    for (int i = 0; i < 4; ++i) {
        optMsgBox[i] = new QRadioButton(icons[i], fraMsgBox);
        optMsgBox[i]->setObjectName(QStringLiteral("optMsgBox_%1").arg(i));
        msgLay->addWidget(optMsgBox[i], i / 2, i % 2);
        connect(optMsgBox[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_msgIcon = i;
        });
    }
    txtMsgBox = new QLineEdit(fraMsgBox);
    txtMsgBox->setObjectName(QStringLiteral("txtMsgBox"));
    txtMsgBox->setAccessibleName(tr("Message box text"));
    msgLay->addWidget(txtMsgBox, 2, 0, 1, 2);
    left->addWidget(fraMsgBox);

    fraAgent = new QGroupBox(page);
    fraAgent->setObjectName(QStringLiteral("fraAgent"));
    auto *agentLay = new QGridLayout(fraAgent);
    comAgent = new QComboBox(fraAgent);
    comAgent->setObjectName(QStringLiteral("comAgent"));
    comAgent->setAccessibleName(tr("Character"));
    chkBalloon = new QCheckBox(tr("Balloon"), fraAgent);
    chkBalloon->setObjectName(QStringLiteral("chkBalloon"));
    txtAgent = new QLineEdit(fraAgent);
    txtAgent->setObjectName(QStringLiteral("txtAgent"));
    txtAgent->setAccessibleName(tr("Words the character speaks"));
    // What a person still listens to; stations cut anything longer.
    txtAgent->setMaxLength(agent::MaxSpokenChars);
    cmdAgentTest = new QPushButton(tr("Try It"), fraAgent);
    cmdAgentTest->setObjectName(QStringLiteral("cmdAgentTest"));
    cmdAgentTest->setAutoDefault(false);
    agentLay->addWidget(comAgent, 0, 0);
    agentLay->addWidget(chkBalloon, 0, 1);
    agentLay->addWidget(txtAgent, 1, 0);
    agentLay->addWidget(cmdAgentTest, 1, 1);
    left->addWidget(fraAgent);
    left->addStretch();

    auto *right = new QVBoxLayout;
    columns->addLayout(right, 1);
    picker = new RecipientPicker(st, RecipientPicker::Variant::LanControl, page);
    picker->setObjectName(QStringLiteral("picker"));
    txtControlFind = picker->txtFind;
    txtControlFind->setObjectName(QStringLiteral("txtControlFind"));
    cmdSelect = picker->cmdSelect;
    lvSend = picker->lvSend;
    right->addWidget(picker, 1);
    chkInclude = new QCheckBox(tr("Enable control message on this PC"), page);
    chkInclude->setObjectName(QStringLiteral("chkInclude"));
    right->addWidget(chkInclude);
    auto *buttons = new QHBoxLayout;
    cmdSend = new QPushButton(tr("&Send"), page);
    cmdCancel = new QPushButton(tr("&Cancel"), page);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSend->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdCancel);
    right->addLayout(buttons);
    picker->setSendButton(cmdSend);

    connect(txtPassword, &QLineEdit::textChanged, this, [this] { txtPassword_Change(); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdAgentTest, &QPushButton::clicked, this, [this] { cmdAgentTest_Click(); });
    // The picker empties its find box itself; the mouse-up focus goes there.
    connect(picker, &RecipientPicker::listChosen, this,
            [this] { txtControlFind->setFocus(Qt::OtherFocusReason); });
}

namespace {

// An input that cannot be used now shows the button face; one that can, the text background.
void setInputEnabled(QWidget *w, bool on)
{
    w->setEnabled(on);
    QPalette pal = w->palette();
    const QColor back = on ? QApplication::palette().color(QPalette::HighlightedText)
                           : QApplication::palette().color(QPalette::Button);
    pal.setColor(QPalette::Base, back);
    w->setPalette(pal);
}

} // namespace

void frmCorvidelSystem::lockControlPage()
{
    for (QRadioButton *o : optControl)
        o->setEnabled(false);
    for (QRadioButton *o : picker->optSndType)
        o->setEnabled(false);
    for (QPushButton *b : cmdSelect)
        b->setEnabled(false);
    for (QRadioButton *o : optMsgBox)
        o->setEnabled(false);
    cmdSend->setEnabled(false);
    cmdCancel->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{comRunApp, comPlayWav, txtMsgBox, comAgent, txtAgent})
        setInputEnabled(w, false);
    fraMsgBox->setEnabled(false);
    fraAgent->setEnabled(false);
    chkBalloon->setEnabled(false);
    cmdAgentTest->setEnabled(false);
    chkInclude->setEnabled(false);
    optControl[0]->setChecked(true);

    comAgent->clear();
    if (agentHooks().characters)
        comAgent->addItems(agentHooks().characters());
    m_hasAgent = comAgent->count() > 0;
    if (m_hasAgent)
        comAgent->setCurrentIndex(0);
    // With no character installed there is nothing to speak: the action is not offered.
    optControl[console::AgentAction]->setVisible(m_hasAgent);
    fraAgent->setVisible(m_hasAgent);

    // Read now so that a missing code gets its default before the page is used.
    if (const Fault f = modCorvidel::IniControlCode(st, QStringLiteral("get"), m_controlCode))
        qCWarning(lcCorvidel) << "writing the control code failed:" << f.description;
}

// An Argon2 check takes a tenth of a second or more, too long for every keystroke on the
// window's thread: one check at a time runs in the thread pool, and the text typed meanwhile is
// checked when it ends.
void frmCorvidelSystem::txtPassword_Change()
{
    if (!m_codeCheckRunning)
        startControlCodeCheck();
}

void frmCorvidelSystem::startControlCodeCheck()
{
    m_codeCheckRunning = true;
    m_codeChecked = txtPassword->text();
    m_codeCheckedAgainst = m_controlCode;
    auto promise = std::make_shared<QPromise<bool>>();
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QFuture<bool> done = watcher->future();
        controlCodeChecked(done.resultCount() > 0 && done.result());
    });
    watcher->setFuture(promise->future());
    // Only copies go to the pool: a console closed meanwhile loses nothing but the answer.
    QThreadPool::globalInstance()->start([promise, stored = m_codeCheckedAgainst, typed = m_codeChecked] {
        promise->start();
        promise->addResult(modCorvidel::ControlCodeMatches(stored, typed));
        promise->finish();
    });
}

void frmCorvidelSystem::controlCodeChecked(bool matched)
{
    m_codeCheckRunning = false;
    if (!txtPassword->isEnabled())
        return;
    if (txtPassword->text() != m_codeChecked || m_controlCode != m_codeCheckedAgainst) {
        startControlCodeCheck();
        return;
    }
    if (matched)
        unlockControlPage();
}

void frmCorvidelSystem::unlockControlPage()
{
    for (int i = console::ControlActionCount - 1; i >= 0; --i)
        optControl[i]->setEnabled(true);
    for (QRadioButton *o : picker->optSndType)
        o->setEnabled(true);
    cmdSelect[1]->setEnabled(true);
    cmdCancel->setEnabled(true);
    txtPassword->setEnabled(false);
    picker->chooseList(1);
    chkInclude->setEnabled(true);
    txtControlFind->setFocus(Qt::OtherFocusReason);
    if (!st.signingKey && !st.unsignedNoticeShown) {
        // Said once: without a key every station refuses what this page sends.
        st.unsignedNoticeShown = true;
        showMessage(msgicon::Information, unsignedCommandsNotice());
    }
}

void frmCorvidelSystem::optControl_Click(int Index)
{
    for (QWidget *w : std::initializer_list<QWidget *>{comRunApp, comPlayWav, txtMsgBox, comAgent, txtAgent})
        setInputEnabled(w, false);
    for (QRadioButton *o : optMsgBox)
        o->setEnabled(false);
    fraMsgBox->setEnabled(false);
    chkBalloon->setEnabled(false);
    cmdAgentTest->setEnabled(false);
    fraAgent->setEnabled(false);
    switch (Index) {
    case console::ShellAppAction:
    case console::PlayWavAction: {
        QComboBox *box = Index == console::ShellAppAction ? comRunApp : comPlayWav;
        setInputEnabled(box, true);
        box->setFocus(Qt::OtherFocusReason);
        break;
    }
    case console::MsgBoxAction:
        fraMsgBox->setEnabled(true);
        for (QRadioButton *o : optMsgBox)
            o->setEnabled(true);
        setInputEnabled(txtMsgBox, true);
        optMsgBox[0]->setChecked(true);
        m_msgIcon = 0;
        txtMsgBox->setFocus(Qt::OtherFocusReason);
        break;
    case console::AgentAction:
        fraAgent->setEnabled(true);
        setInputEnabled(comAgent, true);
        chkBalloon->setEnabled(true);
        setInputEnabled(txtAgent, true);
        cmdAgentTest->setEnabled(true);
        txtAgent->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

void frmCorvidelSystem::rememberEntry(QComboBox *box)
{
    const QString text = box->currentText();
    if (text.isEmpty() || box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    box->addItem(text);
    box->setCurrentText(text);
}

void frmCorvidelSystem::cmdAgentTest_Click()
{
    // The character speaks here; nothing is sent.
    if (agentHooks().show)
        agentHooks().show(m_mainWindow, comAgent->currentText(), txtAgent->text(), chkBalloon->isChecked());
}

void frmCorvidelSystem::cmdSend_Click()
{
    int action = 0;
    for (int i = 0; i < console::ControlActionCount; ++i) {
        if (optControl[i]->isChecked()) {
            action = i;
            break;
        }
    }
    const console::ControlCommand command = console::composeControl(
        {action, comRunApp->currentText(), comPlayWav->currentText(), m_msgIcon, txtMsgBox->text(),
         comAgent->currentText(), chkBalloon->isChecked(), txtAgent->text()});
    if (command.refusal != console::ControlRefusal::None) {
        showMessage(msgicon::Information, console::refusalText(command.refusal));
        QWidget *input = command.refusal == console::ControlRefusal::NoApp ? static_cast<QWidget *>(comRunApp)
                         : command.refusal == console::ControlRefusal::NoWav
                             ? static_cast<QWidget *>(comPlayWav)
                             : txtMsgBox;
        input->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!command.action) {
        reportError(*st.msgBox, QStringLiteral("frmCorvidelSystem SendMessage"), command.action.fault);
        return;
    }
    st.gsMsgAction = command.action.text;
    if (askQuestion(console::confirmationText(command.caption, st.gsMsgCmd, controlRows())) != 2) {
        st.gsMsgAction.clear();
        st.gsMsgCmd.clear();
        st.gsSndGroups = QString(datagram::GroupFlagCount, QLatin1Char('o'));
        return;
    }
    st.gbCtlIgnore = !chkInclude->isChecked();
    SendMessage();
}

QList<console::ControlRow> frmCorvidelSystem::controlRows() const
{
    QList<console::ControlRow> rows;
    for (int i = 0; i < lvSend->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvSend->topLevelItem(i);
        rows.append(
            {item->text(0), RecipientPicker::rowTag(i, *lvSend).trimmed().toInt(), item->isSelected()});
    }
    return rows;
}

void frmCorvidelSystem::SendMessage()
{
    const QList<console::ControlRow> rows = controlRows();
    datagram::Built action;
    action.text = st.gsMsgAction;
    const QStringList datagrams = console::controlDatagrams(st.gsMsgCmd, rows, action);
    if (st.gsMsgCmd == QLatin1String("ctg")) {
        st.gsSndGroups = QString(datagram::GroupFlagCount, QLatin1Char('o'));
        for (const console::ControlRow &row : rows) {
            if (row.selected && row.grpNo >= 1 && row.grpNo <= datagram::GroupFlagCount)
                st.gsSndGroups[row.grpNo - 1] = QLatin1Char('x');
        }
    }
    if (st.gsMsgCmd != QLatin1String("ctu") && st.gsMsgCmd != QLatin1String("ctg"))
        return;
    if (st.gsMsgCmd == QLatin1String("ctu") && rows.isEmpty())
        return;
    st.gsSendList = QStringList{QString()} + datagrams;
    st.giSendCount = int(datagrams.size());
    m_winSock.setUp();
    QCoreApplication::processEvents();
    int sent = 0;
    for (const QString &text : datagrams) {
        if (m_winSock.send(signControlForSending(st, text)))
            ++sent;
        QCoreApplication::processEvents();
    }
    // The choice holds for this send only.
    st.gbCtlIgnore = false;
    showMessage(msgicon::Information,
                console::sentText(sent, st.signingKey.has_value(), int(datagrams.size()) - sent));
}

void frmCorvidelSystem::cmdCancel_Click()
{
    st.gsMsgCmd.clear();
    st.gsSndGroups = QString(datagram::GroupFlagCount, QLatin1Char('o'));
    txtControlFind->clear();
    modCorvidel::ClearSelection(*lvSend);
    cmdSelect[1]->setEnabled(true);
    cmdSelect[0]->setEnabled(false);
    cmdSend->setEnabled(false);
    picker->chooseList(1);
    optControl[0]->setChecked(true);
    for (QRadioButton *o : optMsgBox) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{comRunApp, comPlayWav, txtMsgBox})
        setInputEnabled(w, false);
}

// --- Events ------------------------------------------------------------------------------

bool frmCorvidelSystem::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            const bool altF4 = key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier;
            if ((key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) || altF4) {
                closeAsked();
                return true;
            }
        }
        if (watched == txtFind && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            lvUsr->setFocus(Qt::OtherFocusReason);
            lvUsr_Click();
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
                QMetaObject::invokeMethod(
                    this, [this] { lvUsr_Click(); }, Qt::QueuedConnection);
            }
        }
    } else if (type == QEvent::MouseButtonRelease && watched == lvUsr->viewport()) {
        QMetaObject::invokeMethod(
            this, [this] { lvUsr_Click(); }, Qt::QueuedConnection);
    } else if (type == QEvent::FocusIn && (watched == lvUsrGrpMember || watched == lvUsrGrpAvail)) {
        groupList_GotFocus(static_cast<QTreeWidget *>(watched));
    } else if (type == QEvent::FocusOut && (watched == lvUsrGrpMember || watched == lvUsrGrpAvail)) {
        groupList_LostFocus();
    } else if (type == QEvent::FocusIn && (watched == txtUsrPassword || watched == txtUsrPasswordConfirm ||
                                           watched == txtCtlCode || watched == txtCtlCodeConfirm)) {
        auto *box = static_cast<QLineEdit *>(watched);
        QMetaObject::invokeMethod(
            box, [box] { box->selectAll(); }, Qt::QueuedConnection);
    } else if (type == QEvent::FocusOut && comRunApp && comPlayWav &&
               (watched == comRunApp || watched == comPlayWav || watched == comRunApp->lineEdit() ||
                watched == comPlayWav->lineEdit())) {
        rememberEntry(watched == comRunApp || watched == comRunApp->lineEdit() ? comRunApp : comPlayWav);
    } else if (type == QEvent::FocusIn && watched == txtFind) {
        QMetaObject::invokeMethod(
            txtFind, [this] { txtFind->selectAll(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace corvidel
