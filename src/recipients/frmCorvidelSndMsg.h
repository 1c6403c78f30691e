#pragma once

#include "send/InstantMessageMark.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;

namespace Ui {
class frmCorvidelSndMsg;
}

namespace corvidel {

struct Station;
class RecipientPicker;

// "Send Message": the modal dialog in which the user picks the recipients of the outgoing
// message. Send stamps the outgoing editor with the "From:" line, saves its content as the
// message file in gsMsgPath, prepares the datagram texts in gsSendList and closes. Nothing
// is sent from here: the main window broadcasts the prepared send when it is active again.
class frmCorvidelSndMsg : public QDialog
{
    Q_OBJECT

public:
    // `rtfMsgOut` is the main window's outgoing editor; `fraOutMsg` (may be null) its frame.
    frmCorvidelSndMsg(Station &st, QTextEdit &rtfMsgOut, QGroupBox *fraOutMsg, QWidget *parent = nullptr);
    ~frmCorvidelSndMsg() override;

    RecipientPicker *picker = nullptr;
    std::array<QRadioButton *, 2> optSndType{};
    QTreeWidget *lvSend = nullptr;
    QLineEdit *txtFind = nullptr;
    std::array<QPushButton *, 2> cmdSelect{};
    QPushButton *cmdSend = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdSend_Click();
    void cmdCancel_Click();

    // How the message file is marked hidden; tests replace the attempt and its interval.
    void setMarkAttempt(InstantMessageMarker::Attempt attempt, int retryMs = InstantMessageMarker::RetryMs);

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void BuildSendList();
    void finishSend(bool marked);
    // Pointer changes of this dialog, all undone by the time it unloads.
    void pushCursor(Qt::CursorShape shape);
    void popCursor();

    std::unique_ptr<Ui::frmCorvidelSndMsg> ui;
    Station &st;
    QTextEdit &rtfMsgOut;
    QGroupBox *fraOutMsg;
    InstantMessageMarker::Attempt m_markAttempt = markHidden;
    int m_markRetryMs = InstantMessageMarker::RetryMs;
    InstantMessageMarker *m_marker = nullptr;
    int m_cursorsPushed = 0;
    bool m_activated = false;
    bool m_placedWithFrame = false;
    bool m_unloaded = false;
};

} // namespace corvidel
