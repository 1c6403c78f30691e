// The console's "LAN PC Control" page: behind its own password, sends a control action to
// chosen stations or groups.
#include "fraControl.h"

#include "ui_frmCorvidelSystem.h"

#include "frmCorvidelSystem.h"
#include "platform/AgentFolders.h"
#include "platform/ErrorReport.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "protocol/Outgoing.h"
#include "settings/Station.h"
#include "settings/modCorvidel.h"
#include "widgets/QtMessageBox.h"
#include "widgets/RecipientPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QRadioButton>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvidel {

// A function-local static: every fraControl shares one set of hooks, created on first use. Either
// hook may be unset, so callers test it before calling.
fraControl::AgentHooks &fraControl::agentHooks()
{
    static AgentHooks hooks;
    return hooks;
}

// Builds the page into ui.fraControl's layout: on the left, the password row, the eight action
// buttons (the shell and sound actions each followed by an editable combo box), and the
// message-box and character groups; on the right, the recipient picker with the include box and
// Send and Cancel. Which widgets are enabled is decided later by lockControlPage and the click
// handlers.
fraControl::fraControl(frmCorvidelSystem &console, Ui::frmCorvidelSystem &ui, Station &station,
                       Endpoint &winSock, QWidget *mainWindow)
    : QObject(&console), m_console(console), st(station), m_winSock(winSock), m_mainWindow(mainWindow)
{
    page = ui.fraControl;
    auto *columns = new QHBoxLayout;
    ui.layControl->addLayout(columns);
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
        // Index i here is the action index composeControl expects, because the captions come from
        // controlCaptions in the same order.
        optControl[i] = new QRadioButton(captions[i], page);
        optControl[i]->setObjectName(QStringLiteral("optControl_%1").arg(i));
        left->addWidget(optControl[i]);
        // The button being turned off also emits toggled(false); only the one turned on runs
        // optControl_Click.
        connect(optControl[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optControl_Click(i);
        });
        if (i == console::ShellAppAction || i == console::PlayWavAction) {
            auto *box = new QComboBox(page);
            box->setEditable(true);
            // Enter never adds an item; rememberEntry adds the typed text when focus leaves the
            // box.
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setObjectName(i == console::ShellAppAction ? QStringLiteral("comRunApp")
                                                            : QStringLiteral("comPlayWav"));
            (i == console::ShellAppAction ? comRunApp : comPlayWav) = box;
            box->setAccessibleName(i == console::ShellAppAction ? tr("Program to run")
                                                                : tr("Sound file to play"));
            left->addWidget(box);
            // The filter goes on both the combo box and its line edit, so eventFilter sees focus
            // leaving either one.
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
        // Four icons sit in two rows of two (row i/2, column i%2), and the text box spans row 2
        // below them.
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
    // These pointers refer to widgets owned by the picker; the page uses them for focus, the
    // selection buttons, and reading the rows.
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

// Puts the page back in its locked state: all actions, list choices, selection buttons, inputs,
// Send and Cancel are disabled. It then refills the character list through the hooks and reads the
// stored control code that the password check compares against.
void fraControl::lockControlPage()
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
    // If this changes which button is checked, the toggled signal also runs optControl_Click(0).
    optControl[0]->setChecked(true);

    comAgent->clear();
    // When the characters hook is unset, the list stays empty, so m_hasAgent is false and the
    // agent action is hidden.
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
void fraControl::txtPassword_Change()
{
    // While a check is running, keystrokes start nothing; controlCodeChecked starts another check
    // if the text changed in the meantime.
    if (!m_codeCheckRunning)
        startControlCodeCheck();
}

void fraControl::startControlCodeCheck()
{
    // The exact text and stored code used in this check are kept, so the answer can be matched
    // against what is current when it arrives.
    m_codeCheckRunning = true;
    m_codeChecked = txtPassword->text();
    m_codeCheckedAgainst = m_controlCode;
    // The promise is held through a shared pointer because the pool task must be copyable, while
    // QPromise can only be moved.
    auto promise = std::make_shared<QPromise<bool>>();
    // The watcher belongs to this page and deletes itself once the answer arrives.
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QFuture<bool> done = watcher->future();
        // A future that finished without a result counts as no match.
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

void fraControl::controlCodeChecked(bool matched)
{
    m_codeCheckRunning = false;
    // A late answer is ignored once the password field is disabled, that is, once the page has
    // been unlocked.
    if (!txtPassword->isEnabled())
        return;
    // If the typed text or the stored code changed during the check, the answer is stale: a fresh
    // check starts and this result is dropped, even if it matched.
    if (txtPassword->text() != m_codeChecked || m_controlCode != m_codeCheckedAgainst) {
        startControlCodeCheck();
        return;
    }
    // A mismatch does nothing; the next keystroke starts another check.
    if (matched)
        unlockControlPage();
}

void fraControl::unlockControlPage()
{
    for (int i = console::ControlActionCount - 1; i >= 0; --i)
        optControl[i]->setEnabled(true);
    for (QRadioButton *o : picker->optSndType)
        o->setEnabled(true);
    cmdSelect[1]->setEnabled(true);
    cmdCancel->setEnabled(true);
    // A disabled password field marks the page as unlocked; controlCodeChecked relies on this.
    txtPassword->setEnabled(false);
    picker->chooseList(1);
    chkInclude->setEnabled(true);
    txtControlFind->setFocus(Qt::OtherFocusReason);
    // The notice is shown once per Station; the flag is set before showing it.
    if (!st.signingKey && !st.unsignedNoticeShown) {
        // Said once: without a key every station refuses what this page sends.
        st.unsignedNoticeShown = true;
        m_console.showMessage(msgicon::Information, unsignedCommandsNotice());
    }
}

// Disables every action input, then enables only those of the chosen action. Indices 0 to 3 take
// no input and fall to the default case.
void fraControl::optControl_Click(int Index)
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
        // Set directly as well, because checking a button that is already checked emits no toggled
        // signal.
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

// Adds the typed text to the box's list only once. Empty text is skipped, and so is an exact,
// case-sensitive match, so "Foo" and "foo" can both be kept.
void fraControl::rememberEntry(QComboBox *box)
{
    const QString text = box->currentText();
    if (text.isEmpty() || box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    box->addItem(text);
    box->setCurrentText(text);
}

void fraControl::cmdAgentTest_Click()
{
    // The character speaks here; nothing is sent.
    if (agentHooks().show)
        agentHooks().show(m_mainWindow, comAgent->currentText(), txtAgent->text(), chkBalloon->isChecked());
}

void fraControl::cmdSend_Click()
{
    // If no button is checked, action 0 is used.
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
        m_console.showMessage(msgicon::Information, console::refusalText(command.refusal));
        // NoApp focuses the program box, NoWav the sound box, and the remaining refusal
        // (NoMsgText) the message text.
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
    // The action text is stored in the station before the question is asked, because SendMessage
    // reads it from st.gsMsgAction rather than from the command.
    st.gsMsgAction = command.action.text;
    // Only the answer 2 goes on; any other answer clears the pending action and keyword and resets
    // all group flags to 'o'.
    if (m_console.askQuestion(console::confirmationText(command.caption, st.gsMsgCmd, controlRows())) != 2) {
        st.gsMsgAction.clear();
        st.gsMsgCmd.clear();
        st.gsSndGroups = QString(datagram::GroupFlagCount, QLatin1Char('o'));
        return;
    }
    // An unchecked include box sets gbCtlIgnore; SendMessage resets it after a send.
    st.gbCtlIgnore = !chkInclude->isChecked();
    SendMessage();
}

// Gives one row per top-level item, in list order. The group number comes from the row's tag,
// trimmed and parsed, and is 0 when the tag is not a number.
QList<console::ControlRow> fraControl::controlRows() const
{
    QList<console::ControlRow> rows;
    for (int i = 0; i < lvSend->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvSend->topLevelItem(i);
        rows.append(
            {item->text(0), RecipientPicker::rowTag(i, *lvSend).trimmed().toInt(), item->isSelected()});
    }
    return rows;
}

void fraControl::SendMessage()
{
    const QList<console::ControlRow> rows = controlRows();
    datagram::Built action;
    action.text = st.gsMsgAction;
    const QStringList datagrams = console::controlDatagrams(st.gsMsgCmd, rows, action);
    // The group flags are stored before sendsControl is checked, so a "ctg" send with nothing
    // selected still records all 'o'.
    if (st.gsMsgCmd == QLatin1String("ctg"))
        st.gsSndGroups = console::sentGroupFlags(rows);
    if (!console::sendsControl(st.gsMsgCmd, rows))
        return;
    // gsSendList starts with an empty entry followed by the datagrams; giSendCount counts only the
    // datagrams.
    st.gsSendList = QStringList{QString()} + datagrams;
    st.giSendCount = int(datagrams.size());
    m_winSock.setUp();
    // processEvents keeps the window responsive between sends, and other handlers may run during
    // it.
    QCoreApplication::processEvents();
    int sent = 0;
    for (const QString &text : datagrams) {
        // Each text is passed through signControlForSending just before it goes out; only a send
        // that reports success is counted.
        if (m_winSock.send(signControlForSending(st, text)))
            ++sent;
        QCoreApplication::processEvents();
    }
    // The choice holds for this send only.
    st.gbCtlIgnore = false;
    // Failures are built minus sent; datagrams that controlDatagrams could not build are not
    // counted here.
    m_console.showMessage(msgicon::Information,
                          console::sentText(sent, st.signingKey.has_value(), int(datagrams.size()) - sent));
}

void fraControl::cmdCancel_Click()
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
    // Auto-exclusive radio buttons cannot all be unchecked, so exclusivity is switched off for
    // each uncheck and then back on, leaving no icon chosen.
    for (QRadioButton *o : optMsgBox) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{comRunApp, comPlayWav, txtMsgBox})
        setInputEnabled(w, false);
}

void fraControl::listAsNow()
{
    // Profiles added or deleted since the list was filled are listed as they are now.
    for (int k = 0; k < 2; ++k) {
        // A list is refilled by choosing it again, and only the choice that is both enabled and
        // checked is refilled.
        if (picker->optSndType[k]->isEnabled() && picker->optSndType[k]->isChecked())
            picker->chooseList(k);
    }
}

bool fraControl::eventFilter(QObject *watched, QEvent *event)
{
    // The null checks cover focus events that arrive before both boxes exist, since the filter is
    // installed on the program box while the sound box is still null.
    if (event->type() == QEvent::FocusOut && comRunApp && comPlayWav &&
        (watched == comRunApp || watched == comPlayWav || watched == comRunApp->lineEdit() ||
         watched == comPlayWav->lineEdit())) {
        rememberEntry(watched == comRunApp || watched == comRunApp->lineEdit() ? comRunApp : comPlayWav);
    }
    // Falls through to the base filter, so the event is never consumed here.
    return QObject::eventFilter(watched, event);
}

} // namespace corvidel
