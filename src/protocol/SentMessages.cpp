/*
 * Keeps the user's sent messages and each reader's receipt state as one JSON array: every message
 * has its file, its ISO send time and its readers, each with a login, a state and an optional
 * receipt time. load and save work on one in-memory copy. update is the path for callers that may
 * race another process: under a lock file beside the data it loads a fresh copy, lets the caller
 * change it, and saves only when the caller reports a change. recordSent is update with addSent.
 * recipientsOf turns one send's datagrams into the logins that addSent takes.
 */
#include "SentMessages.h"
#include "platform/modGeneral.h"

#include "Datagram.h"
#include "directory/UsrFile.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace corvidel {

namespace {

// Unread falls out of the switch to the final return, so every state gets a name.
QString stateName(SentMessages::ReadState s)
{
    switch (s) {
    case SentMessages::ReadState::Read:
        return QStringLiteral("read");
    case SentMessages::ReadState::Unverified:
        return QStringLiteral("unverified");
    case SentMessages::ReadState::Unread:
        break;
    }
    return QStringLiteral("unread");
}

// Any unknown or missing name reads as Unread.
SentMessages::ReadState stateFor(const QString &name)
{
    if (name == QLatin1String("read"))
        return SentMessages::ReadState::Read;
    if (name == QLatin1String("unverified"))
        return SentMessages::ReadState::Unverified;
    return SentMessages::ReadState::Unread;
}

} // namespace

QString SentMessages::defaultPath()
{
    return modGeneral::UserStateFolder() + QStringLiteral("/sent-messages");
}

Fault SentMessages::load()
{
    m_messages.clear();
    QFile file(m_path);
    // A missing file is an empty list, not a fault; a directory at the path is a fault.
    if (!file.exists())
        return {};
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
        return Fault::fileError(m_path, file.error(), file.errorString());
    // Reading one byte past the limit tells an oversized file apart from one of exactly
    // MaxFileBytes. An oversized file faults and leaves the list empty.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes)
        return {errnum::PathFileAccessError, QStringLiteral("File too large (") + m_path + QLatin1Char(')')};
    // Invalid JSON or a non-array document yields an empty array, so a damaged file loads as no
    // messages.
    const QJsonArray list = QJsonDocument::fromJson(bytes).array();
    for (const QJsonValue &v : list) {
        if (m_messages.size() >= MaxMessages)
            break;
        const QJsonObject o = v.toObject();
        Message m{o.value(QLatin1String("file")).toString(),
                  QDateTime::fromString(o.value(QLatin1String("sent")).toString(), Qt::ISODate),
                  {}};
        // Entries without a file name are skipped and do not count towards MaxMessages.
        if (m.file.isEmpty())
            continue;
        for (const QJsonValue &r : o.value(QLatin1String("readers")).toArray()) {
            if (m.readers.size() >= MaxRecipients)
                break;
            const QJsonObject ro = r.toObject();
            m.readers.append({ro.value(QLatin1String("login")).toString(),
                              stateFor(ro.value(QLatin1String("state")).toString()),
                              QDateTime::fromString(ro.value(QLatin1String("at")).toString(), Qt::ISODate)});
        }
        m_messages.append(m);
    }
    return {};
}

Fault SentMessages::save() const
{
    QJsonArray list;
    for (const Message &m : m_messages) {
        QJsonArray readers;
        for (const Reader &r : m.readers) {
            QJsonObject ro{{QStringLiteral("login"), r.login}, {QStringLiteral("state"), stateName(r.state)}};
            // An invalid receipt time is left out of the JSON, so on reload it reads back as
            // invalid.
            if (r.at.isValid())
                ro.insert(QStringLiteral("at"), r.at.toString(Qt::ISODate));
            readers.append(ro);
        }
        list.append(QJsonObject{{QStringLiteral("file"), m.file},
                                {QStringLiteral("sent"), m.sentAt.toString(Qt::ISODate)},
                                {QStringLiteral("readers"), readers}});
    }
    // The result of mkpath is ignored; if the folder is missing, the failure shows up in open
    // below.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and commit moves it into place, so readers never see a
    // half-written array.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return Fault::fileError(m_path, file.error(), file.errorString());
    file.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return Fault::fileError(m_path, file.error(), file.errorString());
    return {};
}

void SentMessages::addSent(const QString &file, const QDateTime &sentAt, const QStringList &recipients)
{
    Message m{file, sentAt, {}};
    for (const QString &login : recipients) {
        if (m.readers.size() >= MaxRecipients)
            break;
        // Logins are trimmed and lower-cased, so " Alice " and "alice" become the single reader
        // "alice"; blank logins are dropped.
        const QString name = login.trimmed().toLower();
        const bool listed = std::any_of(m.readers.cbegin(), m.readers.cend(),
                                        [&](const Reader &r) { return r.login == name; });
        if (!name.isEmpty() && !listed)
            m.readers.append({name, ReadState::Unread, {}});
    }
    // Sending the same file again replaces its old entry, with every reader reset to Unread.
    // Prepending keeps the list newest first, so the trimming below drops the oldest messages.
    m_messages.removeIf([&](const Message &old) { return old.file == file; });
    m_messages.prepend(m);
    while (m_messages.size() > MaxMessages)
        m_messages.removeLast();
}

bool SentMessages::noteReceipt(const QString &file, const QString &reader, const QDateTime &at, bool verified)
{
    for (Message &m : m_messages) {
        // Only the first message whose file matches, ignoring case, is looked at; if the reader is
        // not on it, the result is false even when a later entry for the same file lists them.
        if (m.file.compare(file, Qt::CaseInsensitive) != 0)
            continue;
        for (Reader &r : m.readers) {
            // The comparison is exact, and addSent stores logins lower-cased, so a reader in
            // another case matches no one.
            if (r.login != reader)
                continue;
            // Transitions: Unread with an unverified receipt becomes Unverified; Unverified with a
            // verified receipt becomes Read. Unverified with another unverified receipt, and Read
            // with any receipt, change nothing and return false.
            if (r.state == ReadState::Read || (!verified && r.state == ReadState::Unverified))
                return false;
            r.state = verified ? ReadState::Read : ReadState::Unverified;
            r.at = at;
            return true;
        }
        return false;
    }
    return false;
}

Fault SentMessages::update(const QString &path, const std::function<bool(SentMessages &)> &change,
                           bool *changed, bool *busy)
{
    if (changed)
        *changed = false;
    if (busy)
        *busy = false;
    // Both outputs are reset first, so on an early return they read false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The file itself is replaced on each save, so the lock lives on a file of its own.
    const QByteArray lockPath = QFile::encodeName(path + QStringLiteral(".lock"));
    // The lock file is created readable by the user only and is never replaced, so every writer
    // locks the same inode.
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return Fault::fromErrno(errno);
    Fault fault;
    {
        // The block ends the lock's lifetime before the descriptor is closed. busy is taken from
        // the lock whether or not acquiring it failed.
        FileLock lock;
        fault = lock.acquire(fd, path);
        if (busy)
            *busy = lock.timedOut();
        // A fresh copy is loaded under the lock, so changes another writer saved meanwhile are
        // kept; a failed acquire skips both load and change.
        SentMessages sent(path);
        if (!fault)
            fault = sent.load();
        // The file is saved only when change returns true; changed becomes true only when that
        // save succeeded.
        if (!fault && change(sent)) {
            fault = sent.save();
            if (changed)
                *changed = !fault;
        }
    }
    ::close(fd);
    return fault;
}

Fault SentMessages::recordSent(const QString &path, const QString &file, const QDateTime &sentAt,
                               const QStringList &recipients)
{
    return update(path, [&](SentMessages &sent) {
        sent.addSent(file, sentAt, recipients);
        // The change always reports true, so recordSent always rewrites the file.
        return true;
    });
}

Fault recipientsOf(const QString &usrPath, const QStringList &datagrams, QString &file, QStringList &logins)
{
    QString groupFlags;
    for (const QString &text : datagrams) {
        const ParsedDatagram d = ParsedDatagram::parse(text);
        if (d.command() != Command::Usr && d.command() != Command::Grp)
            continue;
        // file takes field 3 of the last "usr" or "grp" datagram seen, and the group flags come
        // from the last "grp".
        file = datagram::trimBlanks(d.field(3));
        if (d.command() == Command::Usr) {
            if (!logins.contains(d.recipient()))
                logins.append(d.recipient());
        } else {
            groupFlags = d.groupFlags();
        }
    }
    // Without a "grp", the user file is not read; logins is appended to, never cleared.
    if (groupFlags.isEmpty())
        return {};
    int count = 0;
    if (const Fault f = usrRecCount(usrPath, count))
        return f;
    // Records are numbered from 1 to count. A read error returns at once, leaving the logins
    // gathered so far in place.
    for (int n = 1; n <= count; ++n) {
        UsrRec rec;
        if (const Fault f = usrRecRead(usrPath, n, rec))
            return f;
        const QString login = rec.login().trimmed().toLower();
        if (!login.isEmpty() && !logins.contains(login) &&
            datagram::groupFlagsMatch(groupFlags, rec.groups().toLower(), groupFlags.size()))
            logins.append(login);
    }
    return {};
}

} // namespace corvidel
