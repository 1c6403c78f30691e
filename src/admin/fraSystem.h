// The console's "Global Configuration" page: the shared settings of every station, the system
// and control passwords, the defaults of new profiles, and the backup of the shared files.

#pragma once

#include "directory/ConsoleRules.h"

#include <QObject>
#include <QString>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class frmCorvidelSystem;
}

namespace corvidel {

struct Station;
class frmCorvidelSystem;
class fraUsrSetup;
class fraControl;

class fraSystem : public QObject
{
    Q_OBJECT

public:
    // Takes over the page of the console's form and fills it with its controls.
    fraSystem(frmCorvidelSystem &console, Ui::frmCorvidelSystem &ui, Station &st);
    // The profile page follows the profile type and takes the new-user defaults; the control
    // page checks its password against the code saved here.
    void link(fraUsrSetup *usrSetup, fraControl *control);

    QWidget *page = nullptr;
    std::array<QRadioButton *, 2> optSignature{};
    std::array<QRadioButton *, 2> optProfile{};
    std::array<QRadioButton *, 2> optTime{};
    std::array<QRadioButton *, 2> optDefUsrMode{};
    std::array<QRadioButton *, 2> optDefUsrNotify{};
    QCheckBox *chkDefUsrList = nullptr;
    QCheckBox *chkDefUsrFrmSiz = nullptr;
    QLineEdit *txtUsrPassword = nullptr;
    QLineEdit *txtUsrPasswordConfirm = nullptr;
    QCheckBox *chkRemovePassword = nullptr;
    QLineEdit *txtCtlCode = nullptr;
    QLineEdit *txtCtlCodeConfirm = nullptr;
    QLineEdit *txtRetention = nullptr;
    QCheckBox *chkShoRecent = nullptr;
    QLineEdit *txtSchedulerPc = nullptr;
    QPushButton *cmdCurrentPc = nullptr;
    QLineEdit *txtAppPort = nullptr;
    QLabel *lblDataPath = nullptr;
    QPushButton *cmdGlobalUpdate = nullptr;
    QPushButton *cmdGlobalCancel = nullptr;
    QPushButton *cmdBackup = nullptr;
    // Said at the page's top while no system password is stored.
    QFrame *fraNoPassword = nullptr;

    void cmdCurrentPc_Click();
    void cmdGlobalUpdate_Click();
    void cmdGlobalCancel_Click();
    void cmdBackup_Click();

    // The new-user defaults of [UsrDefault], kept by the console.
    void gsDefUsrMode(const QString &sMode);
    void gsDefNotifyMode(const QString &sMode);
    void gsDefUsrSndList(const QString &sMode);
    void gsDefFrmSiz(const QString &sMode);
    // What a cleared profile editor takes from them.
    console::NewUserDefaults newUserDefaults() const;

    void FillSystemPage();
    // Changes wait for their Update.
    bool hasUnsavedEdits() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void GlobalUpd();
    void globalChanged();
    void restoreGlobalOptions(bool all);

    frmCorvidelSystem &m_console;
    Station &st;
    fraUsrSetup *m_usrSetup = nullptr;
    fraControl *m_control = nullptr;

    QString m_defUsrMode;
    QString m_defNotifyMode;
    QString m_defUsrSndList;
    QString m_defFrmSiz;
    // The page as filled and last saved.
    QString m_loadedPort;
    QString m_loadedRetention;
    QString m_loadedScheduler;
    int m_remTime = 0;
    int m_remProfile = 0;
    int m_remSignature = 0;
    int m_remDefMode = 0;
    int m_remDefNotify = 0;
    bool m_remShoRecent = false;
    bool m_remDefList = false;
    bool m_remDefFrmSiz = false;
};

} // namespace corvidel
