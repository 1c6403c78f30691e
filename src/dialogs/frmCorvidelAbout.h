#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class frmCorvidelAbout;
}

namespace corvidel {

struct Station;

// "About Corvidel": the program's name and version, the maker's web site and the support
// address, each a link. Modal over the main window, which it is centred on.
class frmCorvidelAbout : public QDialog
{
    Q_OBJECT

public:
    frmCorvidelAbout(Station &st, QWidget *mainWindow);
    ~frmCorvidelAbout() override;

    // "2.4.21": major, minor and revision of this build.
    static QString versionText();

    QLabel *lblProgram = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblWebSite = nullptr;
    QLabel *lblEmailSupportCaption = nullptr;
    QLabel *lblEmail = nullptr;
    QPushButton *cmdOK = nullptr;

    void cmdOk_Click();
    void lblWebSite_Click();
    void lblEmail_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();

    std::unique_ptr<Ui::frmCorvidelAbout> ui;
    Station &m_station;
    QWidget *m_mainWindow;
    bool m_placedWithFrame = false;
};

} // namespace corvidel
