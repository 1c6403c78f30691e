#include "frmCorvidelSystem.h"

#include "ui_frmCorvidelSystem.h"

#include "settings/Station.h"
#include "settings/modCorvidel.h"
#include "widgets/QtMessageBox.h"
#include "widgets/RecipientPicker.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace corvidel {

frmCorvidelSystem::frmCorvidelSystem(Station &station, Endpoint &winSock, QWidget *mainWindow,
                                     QTextEdit *rtfMsgOut, QGroupBox *fraOutMsg, Loading loading)
    : QDialog(mainWindow), ui(std::make_unique<Ui::frmCorvidelSystem>()), st(station),
      m_mainWindow(mainWindow), m_rtfMsgOut(rtfMsgOut), m_fraOutMsg(fraOutMsg)
{
    ui->setupUi(this);
    TabStrip = ui->TabStrip;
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
    // The pages add their controls in this order, which is their tab order.
    m_usrSetup = new corvidel::fraUsrSetup(*this, *ui, st, winSock);
    m_groups = new corvidel::fraGlobalGroups(*this, *ui, st);
    m_system = new corvidel::fraSystem(*this, *ui, st);
    m_control = new corvidel::fraControl(*this, *ui, st, winSock, mainWindow);
    m_usrSetup->link(m_groups, m_system);
    m_groups->link(m_usrSetup);
    m_system->link(m_usrSetup, m_control);
    namePageControls();

    connect(TabStrip, &QTabWidget::currentChanged, this, [this](int i) { TabStrip_Click(i + 1); });
    if (loading == Loading::Ahead) {
        // Nothing to unload until the rest is loaded.
        m_ahead = true;
        m_unloaded = true;
        layOutPages();
        return;
    }
    attachAndLoad();
}

frmCorvidelSystem::~frmCorvidelSystem()
{
    qApp->removeEventFilter(this);
    if (!m_unloaded)
        Form_Unload();
}

void frmCorvidelSystem::loadRest()
{
    if (!m_ahead)
        return;
    m_unloaded = false;
    attachAndLoad();
    m_ahead = false;
}

void frmCorvidelSystem::readListsAhead()
{
    if (m_ahead && !m_listsAhead)
        m_listsAhead = m_groups->GrpRecLstAhead() && m_usrSetup->UsrRecLstAhead();
}

void frmCorvidelSystem::attachAndLoad()
{
    // Escape and Alt+F4 close the console whichever control has the focus.
    qApp->installEventFilter(this);
    registerOwnerWindow(*st.msgBox, QStringLiteral("system"), this);
    Form_Load();
}

void frmCorvidelSystem::layOutPages()
{
    m_usrSetup->headGroupLists();
    TabStrip->blockSignals(true);
    TabStrip->setCurrentWidget(fraSystem);
    TabStrip->blockSignals(false);
    adjustSize();
}

void frmCorvidelSystem::namePageControls()
{
    const corvidel::fraUsrSetup &u = *m_usrSetup;
    txtFind = u.txtFind;
    lvUsr = u.lvUsr;
    lblUsrRecCnt = u.lblUsrRecCnt;
    lblUsr = u.lblUsr;
    lblDesc = u.lblDesc;
    txtUsr = u.txtUsr;
    txtDesc = u.txtDesc;
    cmdCurrent = u.cmdCurrent;
    optUsrMode = u.optUsrMode;
    optUsrNotify = u.optUsrNotify;
    chkUsrList = u.chkUsrList;
    chkUsrFrmSiz = u.chkUsrFrmSiz;
    lvUsrGrpMember = u.lvUsrGrpMember;
    lvUsrGrpAvail = u.lvUsrGrpAvail;
    cmdMovUsrGrp = u.cmdMovUsrGrp;
    cmdUsrAdd = u.cmdUsrAdd;
    cmdUsrUpdate = u.cmdUsrUpdate;
    cmdUsrDelete = u.cmdUsrDelete;
    cmdUsrCancel = u.cmdUsrCancel;

    const corvidel::fraGlobalGroups &g = *m_groups;
    txtGrp = g.txtGrp;
    lblGrp = g.lblGrp;
    lblAllUsers = g.lblAllUsers;
    comGrpMembers = g.comGrpMembers;
    lblGrpMembers = g.lblGrpMembers;
    cmdGroupUpdate = g.cmdGroupUpdate;
    cmdGroupCancel = g.cmdGroupCancel;

    const corvidel::fraSystem &s = *m_system;
    optSignature = s.optSignature;
    optProfile = s.optProfile;
    optTime = s.optTime;
    optDefUsrMode = s.optDefUsrMode;
    optDefUsrNotify = s.optDefUsrNotify;
    chkDefUsrList = s.chkDefUsrList;
    chkDefUsrFrmSiz = s.chkDefUsrFrmSiz;
    txtUsrPassword = s.txtUsrPassword;
    txtUsrPasswordConfirm = s.txtUsrPasswordConfirm;
    chkRemovePassword = s.chkRemovePassword;
    txtCtlCode = s.txtCtlCode;
    txtCtlCodeConfirm = s.txtCtlCodeConfirm;
    txtRetention = s.txtRetention;
    chkShoRecent = s.chkShoRecent;
    txtSchedulerPc = s.txtSchedulerPc;
    cmdCurrentPc = s.cmdCurrentPc;
    txtAppPort = s.txtAppPort;
    lblDataPath = s.lblDataPath;
    cmdGlobalUpdate = s.cmdGlobalUpdate;
    cmdGlobalCancel = s.cmdGlobalCancel;
    cmdBackup = s.cmdBackup;
    fraNoPassword = s.fraNoPassword;

    const corvidel::fraControl &c = *m_control;
    txtPassword = c.txtPassword;
    optControl = c.optControl;
    comRunApp = c.comRunApp;
    comPlayWav = c.comPlayWav;
    fraMsgBox = c.fraMsgBox;
    optMsgBox = c.optMsgBox;
    txtMsgBox = c.txtMsgBox;
    fraAgent = c.fraAgent;
    comAgent = c.comAgent;
    chkBalloon = c.chkBalloon;
    txtAgent = c.txtAgent;
    cmdAgentTest = c.cmdAgentTest;
    picker = c.picker;
    txtControlFind = c.txtControlFind;
    cmdSelect = c.cmdSelect;
    lvSend = c.lvSend;
    chkInclude = c.chkInclude;
    cmdSend = c.cmdSend;
    cmdCancel = c.cmdCancel;
}

void frmCorvidelSystem::lvUsr_Click()
{
    m_usrSetup->lvUsr_Click();
}

QString frmCorvidelSystem::editedMembership() const
{
    return m_usrSetup->editedMembership();
}

console::UsrButtonMode frmCorvidelSystem::buttonMode() const
{
    return m_usrSetup->buttonMode();
}

int frmCorvidelSystem::moveDirection() const
{
    return m_usrSetup->moveDirection();
}

bool frmCorvidelSystem::controlCodeChecking() const
{
    return m_control->controlCodeChecking();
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

    if (!m_ahead)
        layOutPages();
    if (m_mainWindow)
        modGeneral::CenterForm(this, QStringLiteral("Form"), m_mainWindow, &st);

    // What the profile page needs of the shared settings.
    modCorvidel::IniProfileType(st, QStringLiteral("get"));
    m_system->gsDefFrmSiz(QStringLiteral("get"));
    m_system->gsDefNotifyMode(QStringLiteral("get"));
    m_system->gsDefUsrMode(QStringLiteral("get"));
    m_system->gsDefUsrSndList(QStringLiteral("get"));
    m_system->FillSystemPage();
    m_control->lockControlPage();

    if (m_listsAhead) {
        // The captions were set again with the profile type just read.
        m_usrSetup->fitProfileColumns();
    } else {
        m_groups->GrpRecLst();
        m_usrSetup->UsrRecLst();
    }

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
        m_usrSetup->ClearUsrFields();
        m_usrSetup->SetUsrButtons(console::UsrButtonMode::Clr);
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
        m_groups->showGroupMembers();
        break;
    case 3:
        txtFind->setFocus(Qt::OtherFocusReason);
        break;
    case 4:
        m_control->listAsNow();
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
    return m_usrSetup->hasUnsavedEdits() || m_groups->hasUnsavedEdits() || m_system->hasUnsavedEdits();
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
    m_usrSetup->unlockWindow();
    if (m_arrowPushed) {
        m_arrowPushed = false;
        QApplication::restoreOverrideCursor();
    }
}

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

bool frmCorvidelSystem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            const bool altF4 = key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier;
            if ((key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) || altF4) {
                closeAsked();
                return true;
            }
        }
    }
    // The pages watch their own controls; every event passes here first.
    for (QObject *page : std::initializer_list<QObject *>{m_usrSetup, m_system, m_control}) {
        if (page->eventFilter(watched, event))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace corvidel
