// The schedule editor's message file pane: listing, preview and the copy of an instant message file.
#include "ScheduleMessageFiles.h"

#include "dialogs/MessageFiles.h"
#include "dialogs/frmCorvidelSaveFile.h"
#include "platform/ErrorReport.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"
#include "platform/SharedFs.h"
#include "protocol/MessageFileName.h"
#include "recipients/InstantMessageMark.h"
#include "richtext/Rtf.h"
#include "settings/Station.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace corvidel {

// Each widget is parented to `form`, which owns and deletes them; the pane only keeps pointers.
// The note and the save button stay hidden until show() meets an instant message file.
ScheduleMessageFiles::ScheduleMessageFiles(Station &station, QWidget &owner) : st(station), form(owner)
{
    filMsgFile = new QListWidget(&form);
    filMsgFile->setObjectName(QStringLiteral("filMsgFile"));
    chkInstant = new QCheckBox(tr("Sho&w instant message files"), &form);
    chkInstant->setObjectName(QStringLiteral("chkInstant"));
    txtPreview = new QTextEdit(&form);
    txtPreview->setObjectName(QStringLiteral("txtPreview"));
    txtPreview->setReadOnly(true);
    txtPreview->setAccessibleName(tr("Preview of the message file"));
    lblFileNote = new QLabel(&form);
    lblFileNote->setObjectName(QStringLiteral("lblFileNote"));
    lblFileNote->setTextFormat(Qt::PlainText);
    lblFileNote->setWordWrap(true);
    lblFileNote->setVisible(false);
    cmdSaveCopy = new QPushButton(tr("Sa&ve a Copy As..."), &form);
    cmdSaveCopy->setObjectName(QStringLiteral("cmdSaveCopy"));
    cmdSaveCopy->setVisible(false);
    filMsgFile->setAccessibleName(tr("Message file"));
}

QLayout *ScheduleMessageFiles::makeColumn()
{
    // The file list and the preview both take stretch 1, so they share the column's spare height
    // evenly; the check box, note and button keep their natural heights.
    auto *files = new QVBoxLayout;
    files->addWidget(filMsgFile, 1);
    files->addWidget(chkInstant);
    files->addWidget(txtPreview, 1);
    files->addWidget(lblFileNote);
    files->addWidget(cmdSaveCopy);
    return files;
}

void ScheduleMessageFiles::list(const QString &chosen)
{
    // Blocked so that clearing and refilling emit no itemSelectionChanged, which the editor's
    // handler would otherwise answer at each step of the refill.
    const QSignalBlocker block(filMsgFile);
    filMsgFile->clear();
    for (const QString &name : messagefiles::list(st.gsMsgPath, chkInstant->isChecked())) {
        auto *item = new QListWidgetItem(filenames::shown(name), filMsgFile);
        // Listed, but no schedule can name it: the schedule file and the datagram hold
        // Windows-1252 names, and this one is not even UTF-8.
        if (filenames::hasRawBytes(name)) {
            // With no flags the row can be neither selected nor enabled, so it can never become
            // the chosen file.
            item->setFlags(Qt::NoItemFlags);
            item->setToolTip(tr("This file name is not valid text; rename the file to schedule it."));
        }
    }
    // Rows are matched by their shown text. An empty `chosen` could match a row with empty text,
    // so then nothing is selected.
    for (QListWidgetItem *item : filMsgFile->findItems(chosen, Qt::MatchExactly))
        item->setSelected(!chosen.isEmpty());
}

void ScheduleMessageFiles::show(const QString &file)
{
    const bool instant = !file.isEmpty() && isInstantMessageName(file);
    lblFileNote->setText(instant ? tr("This schedule sends the file of a message sent at once (an instant "
                                      "message file). Save a copy under a name of its own, so that it is "
                                      "kept apart from the sent messages.")
                                 : QString());
    lblFileNote->setVisible(instant);
    cmdSaveCopy->setVisible(instant);
    txtPreview->clear();
    if (file.isEmpty())
        return;
    // A file that cannot be shown leaves the pane empty.
    QByteArray data;
    // An empty result from the lookup leaves the preview empty; the name it returns, not `file`,
    // is the one read.
    const QString onDisk = msgfile::findCaseBlind(st.gsMsgPath, file);
    if (onDisk.isEmpty() ||
        safefile::readRegularFileIn(st.gsMsgPath, onDisk, richtext::MaxMessageBytes, data))
        return;
    // The data is read once into a scratch document and, only when that read answers true, again
    // into the preview.
    QTextDocument doc;
    if (richtext::readRtf(doc, data))
        richtext::readRtf(*txtPreview->document(), data);
}

void ScheduleMessageFiles::choose(const QString &file)
{
    // A record that names an instant message file shows it listed.
    if (filMsgFile->findItems(file, Qt::MatchExactly).isEmpty() && isInstantMessageName(file))
        chkInstant->setChecked(true);
    // Ticking the box above emits toggled, and the editor answers by listing the folder again with
    // instant files included, so the loop below can find the name.
    filMsgFile->clearSelection();
    for (int i = 0; i < filMsgFile->count(); ++i) {
        if (filMsgFile->item(i)->text() == file)
            filMsgFile->item(i)->setSelected(true);
    }
    show(file);
}

QString ScheduleMessageFiles::saveCopy(const QString &from)
{
    if (from.isEmpty())
        return {};
    QByteArray data;
    // The copy is read with the MaxFileBytes bound, while the preview reads at most
    // MaxMessageBytes.
    if (const Fault fault = safefile::readRegularFileIn(st.gsMsgPath, from, richtext::MaxFileBytes, data)) {
        reportError(*st.msgBox, QStringLiteral("frmCorvidelSchedule cmdSaveCopy Click"), fault);
        return {};
    }
    // The save dialog answers in gsMsgFile, which belongs to the outgoing editor.
    const QString outgoing = st.gsMsgFile;
    frmCorvidelSaveFile dialog(st, &form);
    dialog.exec();
    // The outgoing editor's value is put back right after the answer is read, whatever the dialog
    // left there; an empty answer means no name was chosen.
    const QString to = st.gsMsgFile;
    st.gsMsgFile = outgoing;
    if (to.isEmpty())
        return {};
    // The copy is written inside the message folder under the chosen name; on success that name
    // goes back to the caller, who lists and selects it.
    if (const Fault fault = sharedfs::replaceFile(QDir(st.gsMsgPath).filePath(to), data, st.gsDataPath)) {
        reportError(*st.msgBox, QStringLiteral("frmCorvidelSchedule cmdSaveCopy Click"), fault);
        return {};
    }
    return to;
}

} // namespace corvidel
