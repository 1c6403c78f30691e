/*
 * Asks for the system password and, when it matches, runs the console opening callback and
 * accepts. A ConsoleOpening bundle lets the console be prepared while the user types, read ahead
 * during a slow check, and discarded when a try fails or the dialog closes. m_prepared records
 * whether a prepared console is outstanding, and m_accepting stops any new preparation once
 * opening has begun. A slow check runs on a thread pool with copies of its inputs and reports back
 * through a QFutureWatcher. passwordChecked is the one place where a result is acted on.
 */
#include "frmCorvidelPassword.h"

#include "ui_frmCorvidelPassword.h"

#include "settings/Station.h"
#include "settings/modCorvidel.h"
#include "widgets/WindowHelpers.h"

#include "platform/ErrorReport.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QShowEvent>
#include <QThreadPool>
#include <QTimer>

namespace corvidel {

frmCorvidelPassword::frmCorvidelPassword(Station &station, QWidget *mainWindow,
                                         std::function<void()> openConsole)
    : frmCorvidelPassword(station, mainWindow, ConsoleOpening{std::move(openConsole), {}, {}, {}})
{}

frmCorvidelPassword::frmCorvidelPassword(Station &station, QWidget *mainWindow, ConsoleOpening console)
    : QDialog(mainWindow), ui(std::make_unique<Ui::frmCorvidelPassword>()), st(station),
      m_mainWindow(mainWindow), m_console(std::move(console))
{
    ui->setupUi(this);
    modGeneral::keepTitleWhole(this);
    lblPassword = ui->lblPassword;
    txtPassword = ui->txtPassword;
    cmdAccept = ui->cmdAccept;
    cmdCancel = ui->cmdCancel;
    // Said in words, not only by the selected text: the password was wrong.
    lblWrong = new QLabel(tr("Wrong password. Try again."), this);
    lblWrong->setObjectName(QStringLiteral("lblWrong"));
    lblWrong->setTextFormat(Qt::PlainText);
    lblWrong->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblWrong->hide();
    // The warning sits at position 1 of layPassword and stays hidden until a wrong try.
    ui->layPassword->insertWidget(1, lblWrong);
    // Only the user's edits hide it again; programmatic changes such as selectAll do not.
    connect(txtPassword, &QLineEdit::textEdited, lblWrong, &QWidget::hide);
    connect(cmdAccept, &QPushButton::clicked, this, &frmCorvidelPassword::cmdAccept_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCorvidelPassword::cmdCancel_Click);
    Form_Load();
}

frmCorvidelPassword::~frmCorvidelPassword()
{
    // A console that was prepared but never opened is dropped.
    discardConsole();
    // The watcher is a child of this dialog and is destroyed with it, so its handler would never
    // restore the busy cursor.
    if (m_checking)
        QApplication::restoreOverrideCursor();
}

void frmCorvidelPassword::done(int r)
{
    // Closed while the check runs: the console built meanwhile goes at once.
    if (r != QDialog::Accepted)
        discardConsole();
    QDialog::done(r);
}

void frmCorvidelPassword::prepareConsole()
{
    // A console is prepared at most once per try, and only while the dialog is shown, before
    // acceptance has begun, and when a prepare callback exists.
    if (!isVisible() || m_accepting || m_prepared || !m_console.prepare)
        return;
    m_prepared = true;
    m_console.prepare();
}

void frmCorvidelPassword::readAhead()
{
    if (!m_checking)
        return;
    prepareConsole();
    if (m_prepared && m_console.readAhead)
        m_console.readAhead();
}

void frmCorvidelPassword::discardConsole()
{
    // m_prepared guards against discarding twice.
    if (!m_prepared)
        return;
    m_prepared = false;
    if (m_console.discard)
        m_console.discard();
}

void frmCorvidelPassword::Form_Load()
{
    adjustSize();
    if (m_mainWindow)
        modGeneral::CenterForm(this, QStringLiteral("Form"), m_mainWindow, &st);
    // A true value marks a failed read; cmdAccept_Click tries the read again.
    m_readFault = modCorvidel::IniPassword(st, QStringLiteral("get"));
}

void frmCorvidelPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    modGeneral::CenterOnceFramed(this, m_placedWithFrame, m_mainWindow, &st);
    txtPassword->setFocus(Qt::OtherFocusReason);
    // Built while the password is typed, once the prompt is up.
    QTimer::singleShot(0, this, &frmCorvidelPassword::prepareConsole);
}

void frmCorvidelPassword::cmdAccept_Click()
{
    // Repeats are ignored while accepting or while a slow check is still running.
    if (m_accepting || m_checking)
        return;
    if (m_readFault) {
        // The share may be back: read again before saying so.
        m_readFault = modCorvidel::IniPassword(st, QStringLiteral("get"));
        if (m_readFault) {
            reportError(*st.msgBox, QStringLiteral("frmCorvidelPassword cmdAccept_Click"), m_readFault);
            // Handled as Wrong so the usual retry path runs, although lblWrong stays hidden
            // because of the fault.
            passwordChecked(int(modCorvidel::PasswordCheck::Wrong));
            return;
        }
    }
    const QString typed = txtPassword->text();
    if (!modCorvidel::PasswordCheckIsSlow(st)) {
        // Fast path: the password is checked on this thread and the result is acted on at once.
        passwordChecked(int(modCorvidel::CheckPassword(st.gsSysPassword, st.sysPasswordOnFile, typed)));
        return;
    }
    m_checking = true;
    txtPassword->setReadOnly(true);
    cmdAccept->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The shared promise stays alive in the pool task even after the watcher and the dialog are
    // gone.
    auto promise = std::make_shared<QPromise<int>>();
    auto *watcher = new QFutureWatcher<int>(this);
    connect(watcher, &QFutureWatcher<int>::finished, this, [this, watcher] {
        watcher->deleteLater();
        QApplication::restoreOverrideCursor();
        m_checking = false;
        txtPassword->setReadOnly(false);
        cmdAccept->setEnabled(true);
        // Cancelled while the check ran: nothing opens.
        if (!isVisible()) {
            discardConsole();
            return;
        }
        const QFuture<int> done = watcher->future();
        // A future that holds no result counts as Wrong.
        passwordChecked(done.resultCount() > 0 ? done.result() : int(modCorvidel::PasswordCheck::Wrong));
    });
    watcher->setFuture(promise->future());
    // Only copies go to the pool: a prompt closed meanwhile loses nothing but the answer.
    (m_checkPool ? m_checkPool : QThreadPool::globalInstance())
        ->start([promise, held = st.gsSysPassword, onFile = st.sysPasswordOnFile, typed] {
            promise->start();
            promise->addResult(int(modCorvidel::CheckPassword(held, onFile, typed)));
            promise->finish();
        });
    // Read on this thread while the pool checks, once the prompt has shown that it is checking.
    QTimer::singleShot(0, this, &frmCorvidelPassword::readAhead);
}

void frmCorvidelPassword::passwordChecked(int check)
{
    // Damaged shows its box and then takes the failure path below, as any other non-match does.
    if (check == int(modCorvidel::PasswordCheck::Damaged)) {
        st.gtMsgBox = {
            QStringLiteral("system"),
            msgicon::Critical,
            tr("The system password stored in CorvidelSys.ini is damaged: it is no password hash this "
               "program makes, or it asks for far more work than one. The console stays shut.\r\r"
               "To set a new password, remove the Password line of the [Main] section from "
               "CorvidelSys.ini in the shared data folder; the console then opens without one."),
            tr("&OK"),
            QString(),
            QString(),
            0};
        st.msgBox->ownBox(st.gtMsgBox);
    }
    if (check != int(modCorvidel::PasswordCheck::Matches)) {
        // What was read for this try goes; the next try gets a console built afresh.
        discardConsole();
        // Deferred to the event loop, so a fresh console is prepared only after this handler
        // returns.
        QTimer::singleShot(0, this, &frmCorvidelPassword::prepareConsole);
        if (check == int(modCorvidel::PasswordCheck::Wrong) && !m_readFault)
            lblWrong->show();
        txtPassword->selectAll();
        txtPassword->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_accepting = true;
    // The console clears the hourglass once it is up.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hide();
    // The console built ahead is now the open one's to keep or drop.
    m_prepared = false;
    if (m_console.open)
        m_console.open();
    QApplication::restoreOverrideCursor();
    // Accepted, so done does not call discardConsole.
    done(QDialog::Accepted);
}

void frmCorvidelPassword::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

void frmCorvidelPassword::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter submits when there is no modifier other than the keypad flag.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        cmdAccept_Click();
        return;
    }
    const bool altF4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
    if (altF4) {
        event->accept();
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvidel
