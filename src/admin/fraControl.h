// The console's "LAN PC Control" page: opened by the control password, it sends one of eight
// actions to the stations or groups chosen in its recipient list.

#pragma once

#include "LanControl.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace Ui {
class frmCorvidelSystem;
}

namespace corvidel {

struct Station;
class Endpoint;
class RecipientPicker;
class frmCorvidelSystem;

class fraControl : public QObject
{
    Q_OBJECT

public:
    // Takes over the page of the console's form and fills it with its controls; the talking
    // character speaks over `mainWindow`.
    fraControl(frmCorvidelSystem &console, Ui::frmCorvidelSystem &ui, Station &st, Endpoint &winSock,
               QWidget *mainWindow);

    QWidget *page = nullptr;
    QLineEdit *txtPassword = nullptr;
    std::array<QRadioButton *, 8> optControl{};
    QComboBox *comRunApp = nullptr;
    QComboBox *comPlayWav = nullptr;
    QGroupBox *fraMsgBox = nullptr;
    std::array<QRadioButton *, 4> optMsgBox{};
    QLineEdit *txtMsgBox = nullptr;
    QGroupBox *fraAgent = nullptr;
    QComboBox *comAgent = nullptr;
    QCheckBox *chkBalloon = nullptr;
    QLineEdit *txtAgent = nullptr;
    QPushButton *cmdAgentTest = nullptr;
    RecipientPicker *picker = nullptr;
    QLineEdit *txtControlFind = nullptr;
    std::array<QPushButton *, 2> cmdSelect{};
    QTreeWidget *lvSend = nullptr;
    QCheckBox *chkInclude = nullptr;
    QPushButton *cmdSend = nullptr;
    QPushButton *cmdCancel = nullptr;

    void txtPassword_Change();
    // An access code check is still being made (they run off the window's thread).
    bool controlCodeChecking() const { return m_codeCheckRunning; }
    void optControl_Click(int Index);
    void cmdSend_Click();
    void cmdCancel_Click();
    void cmdAgentTest_Click();
    // Sends gsMsgAction to the selected rows of lvSend with the keyword gsMsgCmd.
    void SendMessage();
    // The rows of the recipient list, in list order.
    QList<console::ControlRow> controlRows() const;

    // The talking character of this station: the characters installed and the preview that
    // makes one speak here. With no character the Agent action is hidden.
    struct AgentHooks
    {
        std::function<QStringList()> characters;
        std::function<void(QWidget *owner, const QString &character, const QString &text, bool balloon)> show;
    };
    static AgentHooks &agentHooks();

    // Locked until the control password is typed; reads the stored code.
    void lockControlPage();
    // The recipient list shown again as the profiles and groups are now.
    void listAsNow();
    // The stored hash of the control password, which the global page replaces.
    QString &storedCode() { return m_controlCode; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rememberEntry(QComboBox *box);
    void startControlCodeCheck();
    void controlCodeChecked(bool matched);
    void unlockControlPage();

    frmCorvidelSystem &m_console;
    Station &st;
    Endpoint &m_winSock;
    QWidget *m_mainWindow;

    QString m_controlCode; // the stored hash
    bool m_codeCheckRunning = false;
    QString m_codeChecked; // the text and the hash of the check being made
    QString m_codeCheckedAgainst;
    int m_msgIcon = 0;
    bool m_hasAgent = false;
};

} // namespace corvidel
