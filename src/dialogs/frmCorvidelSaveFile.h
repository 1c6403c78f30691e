#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Ui {
class frmCorvidelSaveFile;
}

namespace corvidel {

struct Station;

// "Save Message File": names the file of the Messages folder that the outgoing editor is saved
// to. On return gsMsgFile holds the name, ".rtf" appended unless it already ends so, or is
// empty when the user left without saving. A name must be a plain file name; an existing file
// is replaced only when the user agrees, and an instant message file never, since every
// station's message list refers to it.
class frmCorvidelSaveFile : public QDialog
{
    Q_OBJECT

public:
    frmCorvidelSaveFile(Station &st, QWidget *mainWindow);
    ~frmCorvidelSaveFile() override;

    QLabel *lblFile = nullptr;
    QLineEdit *txtFileName = nullptr;
    QListWidget *filMsgFile = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;

    void txtFileName_Change();
    void filMsgFile_Click();
    void filMsgFile_DblClick();
    void cmdSave_Click();
    void cmdCancel_Click();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    // Shows the program's box with one "&OK"; the dialog stays open.
    void refuse(const QString &text);

    std::unique_ptr<Ui::frmCorvidelSaveFile> ui;
    Station &st;
    QWidget *m_mainWindow;
    bool m_placedWithFrame = false;
};

} // namespace corvidel
