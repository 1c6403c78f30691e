#include "frmCorvidelPassword.h"

#include "ui_frmCorvidelPassword.h"

#include "settings/Station.h"
#include "settings/modCorvidel.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace corvidel {

frmCorvidelPassword::frmCorvidelPassword(Station &station, QWidget *mainWindow,
                                         std::function<void()> openConsole)
    : QDialog(mainWindow), ui(std::make_unique<Ui::frmCorvidelPassword>()), st(station),
      m_mainWindow(mainWindow), m_openConsole(std::move(openConsole))
{
    ui->setupUi(this);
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
    ui->layPassword->insertWidget(1, lblWrong);
    connect(txtPassword, &QLineEdit::textEdited, lblWrong, &QWidget::hide);
    connect(cmdAccept, &QPushButton::clicked, this, &frmCorvidelPassword::cmdAccept_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCorvidelPassword::cmdCancel_Click);
    Form_Load();
}

frmCorvidelPassword::~frmCorvidelPassword() = default;

void frmCorvidelPassword::Form_Load()
{
    adjustSize();
    if (m_mainWindow)
        modGeneral::CenterForm(this, QStringLiteral("Form"), m_mainWindow, &st);
    modCorvidel::IniPassword(st, QStringLiteral("get"));
}

void frmCorvidelPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    modGeneral::CenterOnceFramed(this, m_placedWithFrame, m_mainWindow, &st);
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelPassword::cmdAccept_Click()
{
    if (m_accepting)
        return;
    if (!modCorvidel::PasswordMatches(st, txtPassword->text())) {
        lblWrong->show();
        txtPassword->selectAll();
        txtPassword->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_accepting = true;
    // The console clears the hourglass once it is up.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hide();
    if (m_openConsole)
        m_openConsole();
    QApplication::restoreOverrideCursor();
    done(QDialog::Accepted);
}

void frmCorvidelPassword::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

void frmCorvidelPassword::keyPressEvent(QKeyEvent *event)
{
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
