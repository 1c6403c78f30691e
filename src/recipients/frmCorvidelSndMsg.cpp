/*
 * Runs the send dialog around a RecipientPicker, which supplies the list, the find box and the
 * selection buttons, while this dialog adds Send and Cancel. A send claims a free message file,
 * appends the "From:" line to the outgoing editor, saves the document into that file, builds the
 * send list from the picker's rows and then hands the file to an InstantMessageMarker. The dialog
 * closes as accepted only when that marker finishes. Each override cursor it pushes is counted, so
 * Form_Unload, reached through done() or the destructor, whichever comes first, pops every one of
 * them.
 */
#include "frmCorvidelSndMsg.h"

#include "ui_frmCorvidelSndMsg.h"

#include "platform/ErrorReport.h"
#include "platform/SharedFs.h"
#include "richtext/Rtf.h"
#include "send/MessageFile.h"
#include "send/rich/MessageDocument.h"
#include "send/MessageStamp.h"
#include "send/SendList.h"
#include "settings/Station.h"
#include "widgets/RecipientPicker.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace corvidel {

frmCorvidelSndMsg::frmCorvidelSndMsg(Station &station, QTextEdit &editor, QGroupBox *frame, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCorvidelSndMsg>()), st(station), rtfMsgOut(editor),
      fraOutMsg(frame)
{
    ui->setupUi(this);
    modGeneral::keepTitleWhole(this);
    // The picker is parented to the dialog; the public member pointers below alias its widgets so
    // the rest of the dialog reaches them directly.
    picker = new RecipientPicker(st, RecipientPicker::Variant::SendDialog, this);
    ui->layPicker->addWidget(picker);
    optSndType = picker->optSndType;
    lvSend = picker->lvSend;
    txtFind = picker->txtFind;
    cmdSelect = picker->cmdSelect;
    // The picker is made after the dialog's own buttons; Tab still reaches them last.
    QWidget::setTabOrder(cmdSelect[1], ui->cmdSend);
    QWidget::setTabOrder(ui->cmdSend, ui->cmdCancel);
    cmdSend = ui->cmdSend;
    cmdCancel = ui->cmdCancel;
    picker->setSendButton(cmdSend);

    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Runs in the constructor, before any show, so the radio text and the chosen list are in place
    // for the first showEvent.
    Form_Load();
}

frmCorvidelSndMsg::~frmCorvidelSndMsg()
{
    // Destroyed while open: the send state is still left as an unload leaves it.
    Form_Unload();
}

void frmCorvidelSndMsg::setMarkAttempt(InstantMessageMarker::Attempt attempt, int retryMs)
{
    m_markAttempt = std::move(attempt);
    m_markRetryMs = retryMs;
}

void frmCorvidelSndMsg::Form_Load()
{
    // This wait cursor is set and restored inside the call, so it is not counted in
    // m_cursorsPushed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    adjustSize();
    if (parentWidget())
        modGeneral::CenterForm(this, QStringLiteral("Form"), parentWidget(), &st);

    cmdSelect[0]->setEnabled(false);
    optSndType[1]->setText(st.gsProfileType == QLatin1String("computer") ? tr("&Computer") : tr("&Login"));
    // A gsUsrSndType of "u" selects list 1; any other value selects list 0.
    picker->chooseList(st.gsUsrSndType == QLatin1String("u") ? 1 : 0);
    QApplication::restoreOverrideCursor();
}

void frmCorvidelSndMsg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimised window;
    // only a show the application asks for centres the dialog and runs Form_Activate.
    if (event->spontaneous())
        return;
    modGeneral::CenterOnceFramed(this, m_placedWithFrame, parentWidget(), &st);
    Form_Activate();
}

void frmCorvidelSndMsg::Form_Activate()
{
    // Whoever opened the dialog may show the hourglass; the user needs the arrow here.
    if (!m_activated) {
        // The flag keeps the arrow to one push however often the dialog is shown, so the count
        // popped at unload stays in step.
        m_activated = true;
        pushCursor(Qt::ArrowCursor);
    }
    txtFind->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelSndMsg::cmdSend_Click()
{
    // While a marker exists, a send is already being finished; a second call does nothing.
    if (m_marker)
        return;
    pushCursor(Qt::WaitCursor);
    if (fraOutMsg)
        fraOutMsg->setTitle(tr("Outgoing Message"));

    // One reading for the file name, the date and the time, so they never disagree; a stamp
    // moved on to a free name moves the "From:" line with it.
    QDateTime stamp = st.now();
    QString path;
    Fault claimFault;
    // claimMessageFile may move `stamp` on to reach a free name and returns an open descriptor, or
    // a negative value on failure; claimFault can be empty then, which is when the generic
    // access-error fault below is reported.
    const int fd = claimMessageFile(st.gsMsgPath, st.gsDataPath, stamp, path, claimFault);
    if (fd < 0) {
        popCursor();
        reportError(*st.msgBox, QStringLiteral("frmCorvidelSndMsg cmdSend Click"),
                    claimFault
                        ? claimFault
                        : Fault{errnum::PathFileAccessError,
                                QStringLiteral("Path/File access error (no free message file name in ") +
                                    st.gsMsgPath + QLatin1Char(')')});
        return;
    }
    st.gsMsgFile = messageFileName(stamp);
    const QString header = fromLine(st.gsSignature, stamp, st.gsTimeFormat);

    QTextCursor cursor(rtfMsgOut.document());
    cursor.movePosition(QTextCursor::End);
    // appendFromLine reports where the header begins and the format after it; the editor's current
    // format is set to that format so text typed next continues in it.
    const AppendedFromLine added = appendFromLine(*rtfMsgOut.document(), header, cursor.charFormat());
    const int headerStart = added.start;
    cursor.movePosition(QTextCursor::End);
    rtfMsgOut.setTextCursor(cursor);
    rtfMsgOut.setCurrentCharFormat(added.format);

    if (const Fault fault = saveMessageFile(*rtfMsgOut.document(), fd, path)) {
        // Nothing was sent: the claimed name is given back and the stamp comes off again, so
        // that another try stamps once.
        QFile::remove(path);
        // Selecting from headerStart to the end takes out exactly the appended header, since
        // nothing was added after it.
        cursor.setPosition(headerStart);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        rtfMsgOut.setTextCursor(cursor);
        st.gsMsgFile.clear();
        popCursor();
        reportError(*st.msgBox, QStringLiteral("frmCorvidelSndMsg cmdSend Click"), fault);
        return;
    }

    // BuildSendList reads the station, so it runs only once gsMsgFile holds the new name and the
    // file is saved.
    BuildSendList();

    // The dialog stays up, untouchable, until the file is marked or the attempts are over.
    setEnabled(false);
    // The marker is a child of the dialog; its finished signal is the only way this send path
    // closes the dialog.
    m_marker = new InstantMessageMarker(path, this, m_markAttempt, m_markRetryMs);
    connect(m_marker, &InstantMessageMarker::finished, this, &frmCorvidelSndMsg::finishSend);
    m_marker->start();
}

void frmCorvidelSndMsg::finishSend(bool marked)
{
    // glRet tells the opener whether the file was marked (1) or not (0); the dialog is accepted
    // either way.
    st.glRet = marked ? 1 : 0;
    st.gsMsgFile.clear();
    popCursor();
    done(QDialog::Accepted);
}

void frmCorvidelSndMsg::BuildSendList()
{
    QList<SendRow> rows;
    rows.reserve(lvSend->topLevelItemCount());
    for (int i = 0; i < lvSend->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvSend->topLevelItem(i);
        // Each row carries the column-0 text, the picker's tag for that index and whether the row
        // is selected.
        rows.append({item->text(0), RecipientPicker::rowTag(i, *lvSend), item->isSelected()});
    }
    // The flag goes in from the picker, may be changed by BuildSendList, and is written back.
    bool any = picker->anyRowSelected();
    const Fault fault = corvidel::BuildSendList(st, rows, any);
    picker->setAnyRowSelected(any);
    // A fault is only reported; cmdSend_Click goes on to start the marker regardless.
    if (fault)
        reportError(*st.msgBox, QStringLiteral("frmCorvidelSndMsg BuildSendList"), fault);
}

void frmCorvidelSndMsg::cmdCancel_Click()
{
    // The chosen list keeps its keyword, so that a Send after this still addresses it.
    st.gsSndGroups = noGroupsMask();
    // The dialog stays open; the buttons return to the nothing-selected state: cmdSelect[1] on,
    // cmdSelect[0] and Send off.
    st.gbSendReady = false;
    txtFind->clear();
    modCorvidel::ClearSelection(*lvSend);
    cmdSelect[1]->setEnabled(true);
    cmdSelect[0]->setEnabled(false);
    cmdSend->setEnabled(false);
    txtFind->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelSndMsg::keyPressEvent(QKeyEvent *event)
{
    const bool altF4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
    // Escape and Alt+F4 both reject through done(), so Form_Unload runs as on any other close;
    // other keys get QDialog's handling.
    if (event->key() == Qt::Key_Escape || altF4) {
        event->accept();
        hide();
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCorvidelSndMsg::done(int r)
{
    // Each close ends here; Form_Unload runs before QDialog::done, so groups are cleared and
    // cursors popped before the result is delivered.
    Form_Unload();
    QDialog::done(r);
}

void frmCorvidelSndMsg::Form_Unload()
{
    // done() and the destructor both call this; the flag stops a second call from touching
    // gsSndGroups or the cursor stack again.
    if (m_unloaded)
        return;
    m_unloaded = true;
    st.gsSndGroups = noGroupsMask();
    while (m_cursorsPushed > 0)
        popCursor();
}

void frmCorvidelSndMsg::pushCursor(Qt::CursorShape shape)
{
    QApplication::setOverrideCursor(shape);
    ++m_cursorsPushed;
}

void frmCorvidelSndMsg::popCursor()
{
    // Keeps this dialog from popping application cursors it never pushed.
    if (m_cursorsPushed == 0)
        return;
    QApplication::restoreOverrideCursor();
    --m_cursorsPushed;
}

} // namespace corvidel
