#pragma once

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
// closed), then closes; a wrong one only selects the typed text again.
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

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();

    std::unique_ptr<Ui::frmCorvidelPassword> ui;
    Station &st;
    QWidget *m_mainWindow;
    std::function<void()> m_openConsole;
    bool m_placedWithFrame = false;
    bool m_accepting = false;
};

} // namespace corvidel
