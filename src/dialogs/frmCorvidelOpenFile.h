#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextEdit;

namespace Ui {
class frmCorvidelOpenFile;
}

namespace corvidel {

struct Station;

// "Open Message File": picks a message file of the Messages folder for the outgoing editor, or
// deletes one. It never leaves that folder. On return gsMsgFile holds the chosen name, or is
// empty when the user left without opening. Instant message files (those the send dialog
// wrote) are listed only while "Show instant message files" is checked.
class frmCorvidelOpenFile : public QDialog
{
    Q_OBJECT

public:
    // The widths of the dialog without and with the preview pane.
    static constexpr int NarrowTwips = 3645;
    static constexpr int WideTwips = 7140;

    frmCorvidelOpenFile(Station &st, QWidget *mainWindow);
    ~frmCorvidelOpenFile() override;

    QListWidget *filMsgFile = nullptr;
    QLabel *lblFile = nullptr;
    QLabel *lblFileName = nullptr;
    QCheckBox *chkPreview = nullptr;
    QTextEdit *txtPreview = nullptr;
    QCheckBox *chkHidden = nullptr;
    QPushButton *cmdOpen = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdCancel = nullptr;

    void filMsgFile_Click();
    void filMsgFile_DblClick();
    void chkPreview_Click();
    void chkHidden_Click();
    void cmdOpen_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

    // Lists the folder again.
    void refreshList();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void setWidthTwips(int twips);
    void Form_Unload();

    std::unique_ptr<Ui::frmCorvidelOpenFile> ui;
    Station &st;
    QWidget *m_mainWindow;
    bool m_placedWithFrame = false;
    // The selected file's name as its bytes decode (filenames::decode); lblFileName shows it
    // with a mark where the name is not UTF-8.
    QString m_fileName;
};

} // namespace corvidel
