#pragma once

#include "protocol/MessageIndex.h"
#include "protocol/Receiver.h"
#include "settings/Station.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvidel {

// The main window's controls that show the message store.
struct MessageStoreControls
{
    QTreeWidget *lvMsg = nullptr;
    QTextEdit *rtfMsgIn = nullptr;
    QLabel *lblMsgCnt = nullptr;
    QGroupBox *fraIncMsg = nullptr;
    QGroupBox *fraOutMsg = nullptr;
    QPushButton *cmdMsgBwd = nullptr;
    QPushButton *cmdMsgFwd = nullptr;
    QPushButton *cmdMsgDelete = nullptr;
};

// The station's message store as the main window shows it. The index is the one source of
// the listed messages; lvMsg is a view of it, row for row in index order. Positions here
// count from 1, as giMsgIdx does. The three buttons and double-clicks on the incoming editor
// are connected by the constructor.
class MessageStore : public QObject
{
    Q_OBJECT

public:
    static constexpr int LoadAttempts = 4;
    static constexpr int LoadRetryMs = 200;
    // Set on the "Msg From" cell of a message from an unverified sender.
    static constexpr int UnverifiedRole = Qt::UserRole + 1;

    MessageStore(Station &st, const MessageStoreControls &controls, QObject *parent = nullptr);
    ~MessageStore() override;

    const MessageIndex &index() const { return m_index; }

    // Lists an entry at the end of the index and selects it.
    void addEntry(const MessageEntry &entry);
    // A message the receiver accepted: listed and selected, and shown with the count
    // refreshed when the decision says so. The rest of the arrival is the window's.
    void listNewMessage(const receive::NewMessage &message);
    // "pur": removes every entry listing the file (compared exactly), refreshing the count
    // after each removal. The message on display stays; the count keeps naming its entry.
    // Returns how many entries went.
    int purge(const QString &file);
    // Lists again the messages this station kept from earlier runs whose files are still
    // there, without announcing them, and shows the newest.
    void restoreKept();

    // Shows the first selected entry (else entry giMsgIdx). The file is tried up to
    // LoadAttempts times, LoadRetryMs apart, on timers; a newer call abandons the attempts
    // of an older one. The first attempt runs before this returns.
    void LoadMsgFile();
    void ShowMsgCount();
    void cmdMsgFwd_Click();
    void cmdMsgBwd_Click();
    void cmdMsgDelete_Click();
    // Underlines and colours every span between "<" and ">" of the incoming text.
    void MarkLinks();

    // Attempts of a LoadMsgFile still wait for their timer.
    bool isLoading() const { return m_retry.isActive(); }

    // "Incoming Message from <from>, <date> @ <time>" for an entry, the date in the session's
    // locale, the time on a 12-hour clock when the format is "12hr", else on a 24-hour one.
    static QString captionFor(const MessageEntry &entry, const QString &timeFormat);
    static QString expiredText();
    // The incoming frame's caption for a message from an unverified sender.
    static QString unverifiedCaption(const QString &caption);

Q_SIGNALS:
    // Delete begins: the window stops its flash timer.
    void stopFlashing();
    // Delete left the index empty: a client station goes back to the tray, an administrator
    // station puts the focus in the outgoing editor.
    void indexEmptied();
    // A double-click in the incoming text found a "<...>" span around the caret (the text
    // between the nearest "<" before it and the nearest ">" after it); the window opens it
    // with the browser.
    void openLink(const QString &text);
    // A LoadMsgFile has ended: the file is shown, or after the last attempt the expired text.
    void loadFinished(bool loaded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectEntry(int position);
    // Writes the list to the user's state folder, so that a restart shows it again.
    void keepList();
    void markUnverified(QTreeWidgetItem *item);
    void removeEntry(int position);
    void attemptLoad();
    void endLoad();
    bool openLinkAt(int caret);
    // Shows or hides the warning above the incoming text.
    void showUnverified(bool unverified);

    Station &st;
    MessageStoreControls c;
    MessageIndex m_index;
    QList<QTreeWidgetItem *> m_items; // lvMsg's rows, in index order
    QTimer m_retry;
    QString m_loadFile; // in the Messages folder; empty when the name was not a plain one
    int m_attempt = 0;
    bool m_hourglass = false;
    QObject *m_inViewport = nullptr;
    // Above the incoming text while it is from an unverified sender: a warning icon and words.
    QWidget *m_unverified = nullptr;
};

} // namespace corvidel
