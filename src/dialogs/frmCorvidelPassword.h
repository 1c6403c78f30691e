#pragma once

#include "platform/Fault.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class frmCorvidelPassword;
}

namespace corvidel {

struct Station;

// "System Password": the prompt in front of the administration console. The stored password is
// read afresh every time the prompt opens, so a password changed at another station counts at
// once. With no password stored only an empty entry is accepted. On the right password the
// prompt hides and runs `openConsole` (which shows the console modally and returns when it has
// closed), then closes; a wrong one only selects the typed text again. It fails closed: a
// settings file that cannot be read, or a stored hash that is damaged, is reported and the
// console stays shut. A stored hash is checked on a pool thread, so the window stays live.
class frmCorvidelPassword : public QDialog
{
    Q_OBJECT

public:
    frmCorvidelPassword(Station &st, QWidget *mainWindow, std::function<void()> openConsole);
    ~frmCorvidelPassword() override;

    QLabel *lblPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdAccept = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblWrong = nullptr;

    void cmdAccept_Click();
    void cmdCancel_Click();
    // Whether a typed password is being checked.
    bool isChecking() const { return m_checking; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void passwordChecked(int check);

    std::unique_ptr<Ui::frmCorvidelPassword> ui;
    Station &st;
    QWidget *m_mainWindow;
    std::function<void()> m_openConsole;
    bool m_placedWithFrame = false;
    bool m_accepting = false;
    bool m_checking = false;
    // Why the stored password could not be read, if it could not.
    Fault m_readFault;
};

} // namespace corvidel
