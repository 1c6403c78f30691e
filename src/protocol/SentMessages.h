#pragma once

#include "platform/Fault.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvidel {

// The messages this user sent and who has read them, kept in a small file of the user's
// state folder so a station and corvidel-send, run by the same user, share it. It holds the
// newest MaxMessages messages; older ones are forgotten.
class SentMessages
{
public:
    static constexpr int MaxMessages = 200;
    static constexpr int MaxRecipients = 1000;
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    enum class ReadState { Unread, Unverified, Read };

    struct Reader
    {
        QString login;
        ReadState state = ReadState::Unread;
        QDateTime at; // when the receipt came
    };

    struct Message
    {
        QString file;
        QDateTime sentAt;
        QList<Reader> readers;
    };

    explicit SentMessages(QString path = defaultPath()) : m_path(std::move(path)) {}

    // $XDG_STATE_HOME (else ~/.local/state)/corvidel/sent-messages.
    static QString defaultPath();

    // Reads the file again; a missing file holds nothing, a damaged one reads as empty.
    Fault load();
    // Replaces the file atomically.
    Fault save() const;

    // A message just sent to these logins.
    void addSent(const QString &file, const QDateTime &sentAt, const QStringList &recipients);
    // A receipt: only for a message listed here and a reader it was sent to. A verified
    // receipt marks read; an unverified one marks only what is still unread. Returns whether
    // anything changed.
    bool noteReceipt(const QString &file, const QString &reader, const QDateTime &at, bool verified);

    // Newest first.
    const QList<Message> &messages() const { return m_messages; }
    const QString &path() const { return m_path; }

    // Loads, changes and saves under a lock beside the file, so that a station and
    // corvidel-send of the same user writing at once lose nothing. `change` says whether it
    // changed anything; `changed` (when given) gets that, `busy` whether it failed only because
    // another writer held the lock past the wait.
    static Fault update(const QString &path, const std::function<bool(SentMessages &)> &change,
                        bool *changed = nullptr, bool *busy = nullptr);
    // Loads, adds and saves in one go: what a sender does after sending.
    static Fault recordSent(const QString &path, const QString &file, const QDateTime &sentAt,
                            const QStringList &recipients);

private:
    QString m_path;
    QList<Message> m_messages;
};

// Who the "usr" and "grp" datagrams of one send address: the logins named, and each member of
// the groups named as the user file lists them. `file` gets the message file they name.
Fault recipientsOf(const QString &usrPath, const QStringList &datagrams, QString &file, QStringList &logins);

} // namespace corvidel
