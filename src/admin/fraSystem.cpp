// The console's "Global Configuration" page: the shared settings, the passwords, the new-user
// defaults and the backup of the shared files.
#include "fraSystem.h"

#include "ui_frmCorvidelSystem.h"

#include "Backup.h"
#include "directory/ConsoleChoices.h"
#include "fraControl.h"
#include "fraUsrSetup.h"
#include "frmCorvidelSystem.h"
#include "platform/ErrorReport.h"
#include "settings/Station.h"
#include "settings/modCorvidel.h"
#include "widgets/QtMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvidel {

namespace {

// mode is passed through to the setting accessor, and kept is read into or written from. A failure
// is only logged, unlike the failures in GlobalUpd, which are reported to the user.
void defaultAccessor(Station &st, const QString &sMode, const modCorvidel::SettingKey &key, QString &kept)
{
    if (Fault f = modCorvidel::IniSetting(st, sMode, key, kept))
        qCWarning(lcCorvidel) << "writing" << key.section << key.key << "failed:" << f.description;
}

} // namespace

// Each of these four ties one new-user default to its key and its member.
void fraSystem::gsDefUsrMode(const QString &sMode)
{
    defaultAccessor(st, sMode, modCorvidel::keys::UsrDefaultMode, m_defUsrMode);
}

void fraSystem::gsDefNotifyMode(const QString &sMode)
{
    defaultAccessor(st, sMode, modCorvidel::keys::UsrDefaultNotify, m_defNotifyMode);
}

void fraSystem::gsDefUsrSndList(const QString &sMode)
{
    defaultAccessor(st, sMode, modCorvidel::keys::UsrDefaultSndList, m_defUsrSndList);
}

void fraSystem::gsDefFrmSiz(const QString &sMode)
{
    defaultAccessor(st, sMode, modCorvidel::keys::UsrDefaultSmallFrmSiz, m_defFrmSiz);
}

namespace {

// Gives 1 only when the second button is checked, and 0 otherwise, even when neither button is
// checked.
int checkedIndex(const std::array<QRadioButton *, 2> &group)
{
    return group[1]->isChecked() ? 1 : 0;
}

// Both buttons share the frame, so checking one unchecks the other. Their object names are name
// with "_0" or "_1" added.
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

// Places the label in column 0 and the box in column 1 of the given row, with the label as the
// box's buddy.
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

// Builds the whole page in code into laySystem and wires its change tracking. link() must be
// called before FillSystemPage or Update, since both use m_usrSetup and m_control.
fraSystem::fraSystem(frmCorvidelSystem &console, Ui::frmCorvidelSystem &ui, Station &station)
    : QObject(&console), m_console(console), st(station)
{
    page = ui.fraSystem;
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
        // The button does nothing but move the focus to the password box.
        connect(set, &QPushButton::clicked, this, [this] { txtUsrPassword->setFocus(Qt::OtherFocusReason); });
    }
    // This check is made again in GlobalUpd after a password is written.
    fraNoPassword->setVisible(st.gsSysPassword.isEmpty());
    ui.laySystem->addWidget(fraNoPassword);
    auto *top = new QGridLayout;
    ui.laySystem->addLayout(top);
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
    ui.laySystem->addLayout(bottom);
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
    ui.laySystem->addLayout(buttons);
    ui.laySystem->addStretch();

    // With auto-default off, pressing Enter in a box does not click one of these buttons.
    for (QPushButton *b : {cmdGlobalUpdate, cmdGlobalCancel, cmdBackup, cmdCurrentPc})
        b->setAutoDefault(false);

    // Change tracking: against what the page was filled with.
    connect(txtAppPort, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Changes are measured against the loaded values. Typing back to the loaded value does not
        // disable Update again.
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
        // Only the confirm box reports a change, and only when both boxes hold text, so typing in
        // the password box alone leaves Update disabled.
        if (!txtUsrPassword->text().isEmpty() && !txtUsrPasswordConfirm->text().isEmpty())
            globalChanged();
    });
    connect(txtCtlCodeConfirm, &QLineEdit::textChanged, this, [this] {
        if (!txtCtlCode->text().isEmpty() && !txtCtlCodeConfirm->text().isEmpty())
            globalChanged();
    });
    // Only ticking the box counts as a change.
    connect(chkRemovePassword, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            globalChanged();
    });
    // The lambda captures a pointer to the remembered member, so each click compares with the
    // value at that moment, which FillSystemPage and GlobalUpd update. For example, with m_remTime
    // at 0, clicking "24 hr" (i = 1) enables Update, and clicking "12 hr" afterwards leaves it
    // enabled.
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
    // The filter selects a box's text when it gains focus.
    for (QLineEdit *e : {txtUsrPassword, txtUsrPasswordConfirm, txtCtlCode, txtCtlCodeConfirm})
        e->installEventFilter(this);
}

bool fraSystem::hasUnsavedEdits() const
{
    return cmdGlobalUpdate->isEnabled();
}

void fraSystem::globalChanged()
{
    // This only enables Update; hasUnsavedEdits reads that state.
    cmdGlobalUpdate->setEnabled(true);
}

void fraSystem::FillSystemPage()
{
    // A space is appended after the path for display.
    lblDataPath->setText(st.gsDataPath + QLatin1Char(' '));
    modCorvidel::IniSchedulerPc(st, QStringLiteral("get"));
    modCorvidel::IniWinSockPort(st, QStringLiteral("get"));
    modCorvidel::IniMsgRetention(st, QStringLiteral("get"));
    // The loaded values are set before the boxes' texts, so the textChanged handlers find no
    // difference and Update stays disabled.
    m_loadedScheduler = st.gsSchedulerPc;
    m_loadedPort = st.gsPort;
    m_loadedRetention = st.gsRetentionDays;
    txtSchedulerPc->setText(st.gsSchedulerPc);
    txtAppPort->setText(st.gsPort);
    txtRetention->setText(st.gsRetentionDays);

    modCorvidel::IniTimeFormat(st, QStringLiteral("get"));
    m_usrSetup->setProfileCaptions();
    modCorvidel::IniSignatureType(st, QStringLiteral("get"));
    modCorvidel::IniShowRecent(st, QStringLiteral("get"));
    // The defaults were read with the profile page's needs.
    const console::GlobalOptions stored =
        console::globalOptions({st.gsTimeFormat, st.gsProfileType, st.gsSignatureType, st.gsShowRecent,
                                m_defUsrMode, m_defNotifyMode, m_defUsrSndList, m_defFrmSiz});
    m_remTime = stored.time;
    m_remProfile = stored.profile;
    m_remSignature = stored.signature;
    m_remDefMode = stored.defMode;
    m_remDefNotify = stored.defNotify;
    m_remShoRecent = stored.showRecent;
    m_remDefList = stored.defList;
    m_remDefFrmSiz = stored.defFrmSiz;
    // The stored password is a hash: the boxes start empty and, left so, keep it.
    txtUsrPassword->clear();
    txtUsrPasswordConfirm->clear();
    chkRemovePassword->setChecked(false);
    txtCtlCode->clear();
    txtCtlCodeConfirm->clear();
    // setChecked does not emit clicked, so restoring the options does not trigger the tracking.
    restoreGlobalOptions(true);
    cmdGlobalUpdate->setEnabled(false);
}

void fraSystem::restoreGlobalOptions(bool all)
{
    // The remembered values index the button arrays directly, so each must be 0 or 1.
    optTime[m_remTime]->setChecked(true);
    optProfile[m_remProfile]->setChecked(true);
    optSignature[m_remSignature]->setChecked(true);
    chkShoRecent->setChecked(m_remShoRecent);
    // With all false, the new-user defaults are left as shown.
    if (!all)
        return;
    optDefUsrMode[m_remDefMode]->setChecked(true);
    optDefUsrNotify[m_remDefNotify]->setChecked(true);
    chkDefUsrList->setChecked(m_remDefList);
    chkDefUsrFrmSiz->setChecked(m_remDefFrmSiz);
}

void fraSystem::cmdCurrentPc_Click()
{
    // Written to st at once, before any Update. The box's textChanged then compares it with the
    // loaded value.
    st.gsSchedulerPc = st.gsComputerName.toLower();
    txtSchedulerPc->setText(st.gsSchedulerPc);
    txtSchedulerPc->setFocus(Qt::OtherFocusReason);
}

void fraSystem::cmdGlobalUpdate_Click()
{
    const console::GlobalCheck check =
        console::checkGlobalUpdate({txtAppPort->text(), txtUsrPassword->text(), txtUsrPasswordConfirm->text(),
                                    txtCtlCode->text(), txtCtlCodeConfirm->text(), txtRetention->text()});
    // Any result other than Ask is a refusal. The refused field picks the box to focus, and any
    // field other than the port, the password or the control code falls to the retention box.
    if (check != console::GlobalCheck::Ask) {
        m_console.showMessage(msgicon::Exclamation, console::globalCheckText(check));
        const console::GlobalField field = console::refusedField(check);
        QLineEdit *box = field == console::GlobalField::Port          ? txtAppPort
                         : field == console::GlobalField::Password    ? txtUsrPassword
                         : field == console::GlobalField::ControlCode ? txtCtlCode
                                                                      : txtRetention;
        box->selectAll();
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An answer of 2 writes the page. Any other answer restores the port, the retention and the
    // four shared options from st and the remembered values; the password boxes and the new-user
    // defaults are left as they are. Update is disabled either way.
    if (m_console.askQuestion(console::translated(console::GlobalQuestionText)) == 2) {
        GlobalUpd();
    } else {
        txtAppPort->setText(st.gsPort);
        txtRetention->setText(st.gsRetentionDays);
        restoreGlobalOptions(false);
    }
    cmdGlobalUpdate->setEnabled(false);
}

// Writes the port, the password, the control code and the retention one at a time, stopping at the
// first failure. It then clears the password boxes and writes the changed options in order. After
// a failure, the remembered values of what was already written stay updated, and the later
// settings are not written.
void fraSystem::GlobalUpd()
{
    const QString where = QStringLiteral("frmCorvidelSystem GlobalUpd");
    // Reports a fault and returns true when there is one.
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
        // Ticking the removal wins over any typed text, and an empty password is stored.
        modCorvidel::SetTypedPassword(st, chkRemovePassword->isChecked() ? QString() : typed);
        if (failed(modCorvidel::IniPassword(st, QStringLiteral("set"))))
            return;
        fraNoPassword->setVisible(st.gsSysPassword.isEmpty());
    }
    // The new hash is written into the control page's stored code through the reference, so that
    // page checks against it without reading the setting again.
    if (!txtCtlCode->text().isEmpty() &&
        failed(modCorvidel::IniControlCode(st, QStringLiteral("set"), m_control->storedCode(),
                                           txtCtlCode->text())))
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
    // This is the complement of checkedIndex; the two agree whenever one button of the pair is
    // checked.
    const auto shown = [](const std::array<QRadioButton *, 2> &group) {
        return group[0]->isChecked() ? 0 : 1;
    };
    const console::GlobalWords words = console::globalWords(
        {shown(optTime), shown(optProfile), shown(optSignature), shown(optDefUsrMode), shown(optDefUsrNotify),
         chkShoRecent->isChecked(), chkDefUsrList->isChecked(), chkDefUsrFrmSiz->isChecked()});
    // Both sides are lower-cased, so a change of case alone is no change. A loaded "PC1" against a
    // typed "pc1" writes nothing.
    const QString schedulerPc = txtSchedulerPc->text().toLower();
    if (schedulerPc != m_loadedScheduler.toLower()) {
        st.gsSchedulerPc = schedulerPc;
        m_loadedScheduler = schedulerPc;
        changed.append(modCorvidel::IniSchedulerPc);
    }
    // Each changed option updates st and its remembered index and queues its accessor. The queued
    // accessors are written only after every option has been compared.
    if (checkedIndex(optTime) != m_remTime) {
        st.gsTimeFormat = words.timeFormat;
        m_remTime = checkedIndex(optTime);
        changed.append(modCorvidel::IniTimeFormat);
    }
    if (checkedIndex(optProfile) != m_remProfile) {
        st.gsProfileType = words.profileType;
        m_remProfile = checkedIndex(optProfile);
        // The headers follow the type; the rows are the profiles as they are.
        m_usrSetup->setProfileCaptions();
        changed.append(modCorvidel::IniProfileType);
    }
    if (checkedIndex(optSignature) != m_remSignature) {
        st.gsSignatureType = words.signatureType;
        m_remSignature = checkedIndex(optSignature);
        changed.append(modCorvidel::IniSignatureType);
    }
    if (chkShoRecent->isChecked() != m_remShoRecent) {
        st.gsShowRecent = words.showRecent;
        m_remShoRecent = chkShoRecent->isChecked();
        changed.append(modCorvidel::IniShowRecent);
    }
    // The change flags for the defaults are computed before their remembered values are
    // overwritten just below. The m_def strings are set whether or not they changed.
    const bool defNotify = checkedIndex(optDefUsrNotify) != m_remDefNotify;
    const bool defMode = checkedIndex(optDefUsrMode) != m_remDefMode;
    const bool defFrmSiz = chkDefUsrFrmSiz->isChecked() != m_remDefFrmSiz;
    const bool defList = chkDefUsrList->isChecked() != m_remDefList;
    m_defNotifyMode = words.defNotifyMode;
    m_defUsrMode = words.defUsrMode;
    m_defFrmSiz = words.defFrmSiz;
    m_defUsrSndList = words.defUsrSndList;
    m_remDefNotify = checkedIndex(optDefUsrNotify);
    m_remDefMode = checkedIndex(optDefUsrMode);
    m_remDefFrmSiz = chkDefUsrFrmSiz->isChecked();
    m_remDefList = chkDefUsrList->isChecked();

    // The queued writes run in the order scheduler, time, profile, signature, show recent, and the
    // first failure stops the rest.
    for (Accessor accessor : changed) {
        if (failed(accessor(st, QStringLiteral("set"))))
            return;
    }
    // The defaults go through defaultAccessor, so their failures are only logged and stop nothing.
    // ClearUsrFields runs in any case.
    if (defFrmSiz)
        gsDefFrmSiz(QStringLiteral("set"));
    if (defNotify)
        gsDefNotifyMode(QStringLiteral("set"));
    if (defMode)
        gsDefUsrMode(QStringLiteral("set"));
    if (defList)
        gsDefUsrSndList(QStringLiteral("set"));
    m_usrSetup->ClearUsrFields();
}

void fraSystem::cmdGlobalCancel_Click()
{
    // Restores from st and the remembered values. The password boxes and the scheduler box are not
    // touched.
    txtAppPort->setText(st.gsPort);
    txtRetention->setText(st.gsRetentionDays);
    restoreGlobalOptions(true);
    cmdGlobalUpdate->setEnabled(false);
}

void fraSystem::cmdBackup_Click()
{
    // BackupFiles runs on this thread, so the wait cursor covers the whole copy.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BackupReport report = BackupFiles(st);
    QApplication::restoreOverrideCursor();
    QStringList notCopied;
    for (const QString &name : report.missing)
        notCopied.append(console::backupMissingLine(name));
    // A complete backup is confirmed with the lines for the files found missing.
    if (report.complete()) {
        m_console.showMessage(msgicon::Information, console::backupConfirmationText(notCopied));
        return;
    }
    const bool copiesTried =
        !report.copied.isEmpty() || !report.missing.isEmpty() || !report.notCopied.isEmpty();
    QString why;
    // If nothing was attempted, the fault itself is shown, and every source is listed as not
    // copied. In that case missing is empty, so replacing notCopied loses nothing.
    if (!copiesTried) {
        why = errorReportText(QStringLiteral("frmCorvidelSystem BackupFiles"), report.fault.number,
                              report.fault.description);
        notCopied = console::backupSources();
    } else if (report.fault) {
        why = tr("The backup counter could not be written: %1").arg(report.fault.description);
    }
    // Files that failed to copy are listed first, followed by the missing lines, or by the sources
    // when nothing was attempted.
    notCopied = report.notCopied + notCopied;
    m_console.showMessage(msgicon::Exclamation, console::backupFailureText(why, report.copied, notCopied));
}

void fraSystem::link(fraUsrSetup *usrSetup, fraControl *control)
{
    m_usrSetup = usrSetup;
    m_control = control;
}

console::NewUserDefaults fraSystem::newUserDefaults() const
{
    // Built from the four stored default strings, as last read or written.
    return console::newUserDefaults(m_defUsrMode, m_defNotifyMode, m_defUsrSndList, m_defFrmSiz);
}

bool fraSystem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtUsrPassword || watched == txtUsrPasswordConfirm ||
                                             watched == txtCtlCode || watched == txtCtlCodeConfirm)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // The selection is queued so it runs after the line edit's own focus and mouse handling,
        // which would otherwise undo it. The event still passes on.
        QMetaObject::invokeMethod(
            box, [box] { box->selectAll(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvidel
