/*
 * Lets the user pick or type the name of a message file to save to, and leaves that name in
 * st.gsMsgFile. The list shows the files of the messages folder, and a selected entry is copied
 * into the name box. The Save button, Enter or a double click all go through cmdSave_Click, which
 * checks the name in order: not empty, a plain name, deliverable once ".rtf" is added, and then,
 * if the file exists, refused outright or replaced only after a Yes. Each refusal uses the
 * "openfile" box owner registered in the constructor and keeps the dialog open. Cancel, Escape and
 * Alt+F4 go through reject, which empties gsMsgFile.
 */
#include "frmCorvidelSaveFile.h"

#include "ui_frmCorvidelSaveFile.h"

#include "MessageFiles.h"
#include "platform/FileNames.h"
#include "platform/MsgBoxBlock.h"
#include "protocol/MessageFileName.h"
#include "recipients/InstantMessageMark.h"
#include "settings/Station.h"
#include "widgets/QtMessageBox.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace corvidel {

frmCorvidelSaveFile::frmCorvidelSaveFile(Station &station, QWidget *mainWindow)
    : QDialog(mainWindow), ui(std::make_unique<Ui::frmCorvidelSaveFile>()), st(station),
      m_mainWindow(mainWindow)
{
    ui->setupUi(this);
    modGeneral::keepTitleWhole(this);
    lblFile = ui->lblFile;
    txtFileName = ui->txtFileName;
    filMsgFile = ui->filMsgFile;
    cmdSave = ui->cmdSave;
    cmdCancel = ui->cmdCancel;
    filMsgFile->setAccessibleName(tr("Message files"));
    // The file dialogs' questions and refusals are placed over them.
    registerOwnerWindow(*st.msgBox, QStringLiteral("openfile"), this);

    connect(txtFileName, &QLineEdit::textChanged, this, &frmCorvidelSaveFile::txtFileName_Change);
    // Selecting an entry copies its text into the name box, and that in turn enables Save through
    // txtFileName_Change.
    connect(filMsgFile, &QListWidget::itemSelectionChanged, this, [this] { filMsgFile_Click(); });
    // Not itemActivated: on some desktops a single click activates.
    connect(filMsgFile, &QListWidget::itemDoubleClicked, this, [this] { filMsgFile_DblClick(); });
    connect(cmdSave, &QPushButton::clicked, this, &frmCorvidelSaveFile::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCorvidelSaveFile::cmdCancel_Click);
    // Run from the constructor, so the list is full and the window is sized and centred before the
    // caller shows it.
    Form_Load();
}

frmCorvidelSaveFile::~frmCorvidelSaveFile() = default;

void frmCorvidelSaveFile::Form_Load()
{
    // The wait cursor is pushed here and popped at the end; nothing in between returns early, so
    // the push and pop stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdSave->setEnabled(false);
    // The list holds the shown form of each name, and that shown text is what a selection puts in
    // the name box.
    for (const QString &name : messagefiles::list(st.gsMsgPath, false))
        filMsgFile->addItem(filenames::shown(name));
    // The size is fixed before centring so that CenterForm places the window at its final size.
    adjustSize();
    if (m_mainWindow)
        modGeneral::CenterForm(this, QStringLiteral("Form"), m_mainWindow, &st);
    QApplication::restoreOverrideCursor();
}

void frmCorvidelSaveFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore from minimised, neither re-place the window nor move
    // the focus.
    if (event->spontaneous())
        return;
    modGeneral::CenterOnceFramed(this, m_placedWithFrame, m_mainWindow, &st);
    txtFileName->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelSaveFile::txtFileName_Change()
{
    // Save is enabled only while the box has text; cmdSave_Click checks again because Enter and a
    // double click do not pass through the button.
    cmdSave->setEnabled(!txtFileName->text().isEmpty());
}

void frmCorvidelSaveFile::filMsgFile_Click()
{
    const QList<QListWidgetItem *> selected = filMsgFile->selectedItems();
    if (!selected.isEmpty())
        txtFileName->setText(selected.first()->text());
}

void frmCorvidelSaveFile::filMsgFile_DblClick()
{
    // The double click has already selected the item and filled the box, so this normally saves
    // the clicked name.
    if (!txtFileName->text().isEmpty())
        cmdSave_Click();
}

void frmCorvidelSaveFile::refuse(const QString &text)
{
    // A single "&OK" button is offered, and the box's return value is ignored.
    st.gtMsgBox = {
        QStringLiteral("openfile"), msgicon::Exclamation, text, tr("&OK"), QString(), QString(), 0};
    st.msgBox->ownBox(st.gtMsgBox);
    txtFileName->setFocus(Qt::OtherFocusReason);
    txtFileName->selectAll();
}

void frmCorvidelSaveFile::cmdSave_Click()
{
    if (txtFileName->text().isEmpty())
        return;
    // Only a name inside the messages folder: no path, no way up.
    if (!messagefiles::isPlainName(txtFileName->text())) {
        refuse(tr("A message file name cannot contain \"/\", \"..\" or control characters..."));
        return;
    }
    // Every station must be able to find it from a datagram, a schedule's included.
    const QString typed = txtFileName->text();
    // The check runs on the name as it will be saved: "notes" is checked as "notes.rtf", and
    // "a.rtf" is checked as it stands.
    if (!msgfile::isDeliverable(typed.endsWith(QLatin1String(".rtf")) ? typed
                                                                      : typed + QStringLiteral(".rtf"))) {
        refuse(tr("A message file name cannot contain \"|\", blanks at its start or end, or characters "
                  "other stations cannot read..."));
        return;
    }
    // The match is case-sensitive, so "A.RTF" becomes "A.RTF.rtf", which is the same form the
    // check above used.
    if (!txtFileName->text().endsWith(QLatin1String(".rtf"), Qt::CaseSensitive))
        txtFileName->setText(txtFileName->text() + QStringLiteral(".rtf"));
    const QString name = txtFileName->text();
    const QFileInfo existing(QDir(st.gsMsgPath).filePath(name));
    // A dangling symbolic link is not reported by exists(), but isSymLink still counts it as
    // taken; isFile() is false for it, so it is refused below along with folders.
    if (existing.exists() || existing.isSymLink()) {
        if (isInstantMessageName(name) || messagefiles::isHidden(st.gsMsgPath, name) || !existing.isFile()) {
            refuse(tr("This is a sent message file and cannot be replaced...") + QStringLiteral("\r\r") +
                   name);
            return;
        }
        // "&No" is the first button and "&Yes" the second.
        st.gtMsgBox = {QStringLiteral("openfile"),
                       msgicon::Question,
                       tr("Replace this file?") + QStringLiteral("\r\r") + name,
                       tr("&No"),
                       tr("&Yes"),

                       QString(),
                       0};
        // Only 2, the second button ("&Yes"), goes on to save; any other answer returns to the
        // name box with nothing saved.
        if (st.msgBox->ownBox(st.gtMsgBox) != 2) {
            txtFileName->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Set before closing so that the caller can read the name once exec returns.
    st.gsMsgFile = name;
    hide();
    done(QDialog::Accepted);
}

void frmCorvidelSaveFile::cmdCancel_Click()
{
    reject();
}

void frmCorvidelSaveFile::reject()
{
    // An empty name tells the caller that nothing is to be saved.
    st.gsMsgFile.clear();
    hide();
    QDialog::reject();
}

void frmCorvidelSaveFile::keyPressEvent(QKeyEvent *event)
{
    // Alt+F4 is routed through reject so that gsMsgFile is emptied here too.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        event->accept();
        reject();
        return;
    }
    // Enter in the name box or the list saves; the buttons take no default.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (txtFileName->hasFocus() || filMsgFile->hasFocus())) {
        event->accept();
        cmdSave_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvidel
