/*
 * Shows the message files of st.gsMsgPath in a list, with an optional RTF preview and a switch for
 * hidden files, and lets the user open or delete the selected file. m_fileName holds the selected
 * name as decoded. Every change of the list selection goes through filMsgFile_Click, which updates
 * that name, the name label, the buttons and the preview. Opening writes the name to st.gsMsgFile
 * and accepts. Cancel, Alt+F4 and a double click with nothing selected go through reject, which
 * empties st.gsMsgFile.
 */
#include "frmCorvidelOpenFile.h"

#include "ui_frmCorvidelOpenFile.h"

#include "MessageFiles.h"
#include "platform/ErrorReport.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"
#include "platform/modGeneral.h"
#include "richtext/Rtf.h"
#include "settings/Station.h"
#include "widgets/QtMessageBox.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextEdit>

#include <sys/stat.h>
#include <unistd.h>

namespace corvidel {

namespace {

// Shows the wait cursor for one scope and restores it on every way out of that scope, early
// returns included.
class Hourglass
{
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

} // namespace

frmCorvidelOpenFile::frmCorvidelOpenFile(Station &station, QWidget *mainWindow)
    : QDialog(mainWindow), ui(std::make_unique<Ui::frmCorvidelOpenFile>()), st(station),
      m_mainWindow(mainWindow)
{
    ui->setupUi(this);
    filMsgFile = ui->filMsgFile;
    lblFile = ui->lblFile;
    lblFileName = ui->lblFileName;
    chkPreview = ui->chkPreview;
    txtPreview = ui->txtPreview;
    chkHidden = ui->chkHidden;
    cmdOpen = ui->cmdOpen;
    cmdDelete = ui->cmdDelete;
    cmdCancel = ui->cmdCancel;
    filMsgFile->setAccessibleName(tr("Message files"));
    lblFileName->setAccessibleName(tr("Selected file"));
    // The file dialogs' questions and refusals are placed over them.
    registerOwnerWindow(*st.msgBox, QStringLiteral("openfile"), this);

    connect(filMsgFile, &QListWidget::itemSelectionChanged, this, [this] { filMsgFile_Click(); });
    // Not itemActivated: on some desktops a single click activates.
    connect(filMsgFile, &QListWidget::itemDoubleClicked, this, [this] { filMsgFile_DblClick(); });
    connect(chkPreview, &QCheckBox::clicked, this, &frmCorvidelOpenFile::chkPreview_Click);
    connect(chkHidden, &QCheckBox::clicked, this, &frmCorvidelOpenFile::chkHidden_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frmCorvidelOpenFile::cmdOpen_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmCorvidelOpenFile::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCorvidelOpenFile::cmdCancel_Click);
    Form_Load();
}

frmCorvidelOpenFile::~frmCorvidelOpenFile() = default;

void frmCorvidelOpenFile::Form_Load()
{
    Hourglass hourglass;
    // Nothing is selected yet, so Open and Delete wait for filMsgFile_Click to enable them.
    cmdOpen->setEnabled(false);
    cmdDelete->setEnabled(false);
    txtPreview->setVisible(false);
    setWidthTwips(NarrowTwips);
    if (m_mainWindow)
        modGeneral::CenterForm(this, QStringLiteral("Form"), m_mainWindow, &st);
    refreshList();
}

void frmCorvidelOpenFile::setWidthTwips(int twips)
{
    // Before it is shown the dialog has no screen of its own: the main window's counts.
    const auto tpp = modGeneral::twipsPerPixel(m_mainWindow ? m_mainWindow : static_cast<QWidget *>(this));
    // The height is fixed at 4200 twips; only the width changes with the preview.
    setFixedSize(modGeneral::twipsToPixels(twips, tpp.x), modGeneral::twipsToPixels(4200, tpp.y));
}

void frmCorvidelOpenFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows leave position and focus alone.
    if (event->spontaneous())
        return;
    modGeneral::CenterOnceFramed(this, m_placedWithFrame, m_mainWindow, &st);
    filMsgFile->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelOpenFile::refreshList()
{
    const QString current = m_fileName;
    // Signals are blocked so that clearing and refilling do not run filMsgFile_Click. m_fileName
    // therefore keeps the old name, and callers that need the label and buttons brought up to date
    // call filMsgFile_Click afterwards.
    const QSignalBlocker block(filMsgFile);
    filMsgFile->clear();
    for (const QString &name : messagefiles::list(st.gsMsgPath, chkHidden->isChecked())) {
        auto *item = new QListWidgetItem(filenames::shown(name), filMsgFile);
        // The display text may carry a mark; the exact decoded name travels in UserRole, and that
        // is what gets compared, opened and deleted.
        item->setData(Qt::UserRole, name);
        // The selection survives a new listing as long as the file is listed.
        if (!current.isEmpty() && name == current)
            filMsgFile->setCurrentItem(item);
    }
}

void frmCorvidelOpenFile::filMsgFile_Click()
{
    // The selection, not the current row: the list's focus alone moves the current row.
    const QList<QListWidgetItem *> selected = filMsgFile->selectedItems();
    const QString name = selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
    m_fileName = name;
    lblFileName->setText(filenames::shown(name));
    cmdOpen->setEnabled(!name.isEmpty());
    cmdDelete->setEnabled(!name.isEmpty());
    // With preview off or nothing selected the pane is left as it is; chkPreview_Click clears it
    // when preview is turned off.
    if (name.isEmpty() || !chkPreview->isChecked())
        return;
    // Too large for a message: a note, never a layout that would stop the station.
    struct stat info;
    // The size is checked with stat before any read, so an oversized regular file is never loaded.
    // A failed stat falls through to the read below.
    if (::stat(filenames::encode(QDir(st.gsMsgPath).filePath(name)).constData(), &info) == 0 &&
        S_ISREG(info.st_mode) && info.st_size > richtext::MaxMessageBytes) {
        txtPreview->setPlainText(richtext::tooLargeText(filenames::shown(name), info.st_size));
        return;
    }
    // A file that cannot be shown leaves the pane as it was.
    QByteArray data;
    // A true result means the file could not be read.
    if (safefile::readRegularFileIn(st.gsMsgPath, name, richtext::MaxMessageBytes, data))
        return;
    QTextDocument doc;
    // The file is parsed into a scratch document first, so one that fails to parse never touches
    // the pane. Only a good file is parsed a second time, into the pane.
    if (!richtext::readRtf(doc, data))
        return;
    richtext::readRtf(*txtPreview->document(), data);
}

void frmCorvidelOpenFile::filMsgFile_DblClick()
{
    // With a name this opens the file and the dialog is gone. With no name the dialog is still
    // visible, and the double click cancels.
    if (!m_fileName.isEmpty())
        cmdOpen_Click();
    if (isVisible())
        reject();
}

void frmCorvidelOpenFile::chkPreview_Click()
{
    if (chkPreview->isChecked()) {
        txtPreview->setVisible(true);
        setWidthTwips(WideTwips);
    } else {
        txtPreview->setVisible(false);
        txtPreview->clear();
        setWidthTwips(NarrowTwips);
    }
    // Runs the selection handler again so the preview fills for the current file, or the label and
    // buttons are refreshed.
    filMsgFile_Click();
}

void frmCorvidelOpenFile::chkHidden_Click()
{
    refreshList();
    // If the selected file is now hidden, no item is selected, and this clears the name, the label
    // and the buttons.
    filMsgFile_Click();
}

void frmCorvidelOpenFile::cmdOpen_Click()
{
    const QString name = m_fileName;
    if (name.isEmpty())
        return;
    hide();
    st.gsMsgFile = modGeneral::TrimNulls(name);
    st.gbMsgUnsent = true;
    Form_Unload();
    done(QDialog::Accepted);
}

void frmCorvidelOpenFile::cmdDelete_Click()
{
    const QString name = m_fileName;
    if (name.isEmpty())
        return;
    st.gtMsgBox = {QStringLiteral("openfile"),
                   msgicon::Question,
                   tr("Delete this file?") + QStringLiteral("\r\r") + filenames::shown(name),
                   tr("&No"),
                   tr("&Yes"),

                   QString(),
                   0};
    // Only a result of 2 from the No/Yes box goes on to delete.
    if (st.msgBox->ownBox(st.gtMsgBox) != 2)
        return;
    // A failed delete is not reported: the list shows what is there.
    if (messagefiles::isPlainName(name))
        ::unlink(filenames::encode(QDir(st.gsMsgPath).filePath(name)).constData());
    m_fileName.clear();
    lblFileName->clear();
    refreshList();
    filMsgFile->clearSelection();
    m_fileName.clear();
    lblFileName->clear();
    txtPreview->clear();
    cmdOpen->setEnabled(false);
    cmdDelete->setEnabled(false);
}

void frmCorvidelOpenFile::cmdCancel_Click()
{
    reject();
}

void frmCorvidelOpenFile::reject()
{
    // An empty gsMsgFile tells the caller that no file was chosen.
    st.gsMsgFile.clear();
    Form_Unload();
    QDialog::reject();
}

void frmCorvidelOpenFile::Form_Unload()
{
    Hourglass hourglass;
    hide();
}

void frmCorvidelOpenFile::keyPressEvent(QKeyEvent *event)
{
    // Enter on the list opens, as a double click does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && filMsgFile->hasFocus()) {
        event->accept();
        filMsgFile_DblClick();
        return;
    }
    // Alt+F4 goes through reject, so gsMsgFile is emptied just as it is for Cancel.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvidel
