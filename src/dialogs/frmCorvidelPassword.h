#pragma once

#include "platform/Fault.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QThreadPool;

namespace Ui {
class frmCorvidelPassword;
}

namespace corvidel {

struct Station;

// What the right password opens. `open` shows the console modally and returns when it has
// closed. The rest, if given, let the console be made while the user types and the password is
// checked, so that Accept costs only the check and the showing: `prepare` builds its window
// ahead, reading nothing, while the prompt waits; `readAhead` reads what it lists, writing and
// reporting nothing, while a stored hash is checked; `discard` drops what was built when the
// password proves wrong or the prompt closes, with no trace outside it.
struct ConsoleOpening
{
    std::function<void()> open;
    std::function<void()> prepare;
    std::function<void()> readAhead;
    std::function<void()> discard;
};

// "System Password": the prompt in front of the administration console. The stored password is
// read afresh every time the prompt opens, so a password changed at another station counts at
// once. With no password stored only an empty entry is accepted. On the right password the
// prompt hides and opens the console, then closes; a wrong one only selects the typed text
// again. It fails closed: a settings file that cannot be read, or a stored hash that is damaged,
// is reported and the console stays shut. A stored hash is checked on a pool thread, so the
// window stays live, and the console reads its lists meanwhile.
class frmCorvidelPassword : public QDialog
{
    Q_OBJECT

public:
    frmCorvidelPassword(Station &st, QWidget *mainWindow, std::function<void()> openConsole);
    frmCorvidelPassword(Station &st, QWidget *mainWindow, ConsoleOpening console);
    ~frmCorvidelPassword() override;

    void done(int r) override;

    QLabel *lblPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdAccept = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblWrong = nullptr;

    void cmdAccept_Click();
    void cmdCancel_Click();
    // Whether a typed password is being checked.
    bool isChecking() const { return m_checking; }
    // The pool a stored hash is checked on: the global one, unless a test holds its own.
    void setCheckPool(QThreadPool *pool) { m_checkPool = pool; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void passwordChecked(int check);
    void prepareConsole();
    void readAhead();
    void discardConsole();

    std::unique_ptr<Ui::frmCorvidelPassword> ui;
    Station &st;
    QWidget *m_mainWindow;
    ConsoleOpening m_console;
    QThreadPool *m_checkPool = nullptr;
    bool m_prepared = false;
    bool m_placedWithFrame = false;
    bool m_accepting = false;
    bool m_checking = false;
    // Why the stored password could not be read, if it could not.
    Fault m_readFault;
};

} // namespace corvidel
