#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace corvidel {

// One announced message as this station listed it (the columns of lvMsg).
struct MessageEntry
{
    QString stamp; // arrival at this station, "yyyymmddhhmmss"
    QString file;  // message file name, lower case
    QString from;
    QString to;    // meaningful for "usr" messages only
    QString group; // the group flags of a "grp" message, else empty

    friend bool operator==(const MessageEntry &, const MessageEntry &) = default;
};

// The station's index of the messages announced to it since it started, in arrival order.
// It lives in memory only. Positions are 0-based here; the window counts from 1.
class MessageIndex
{
public:
    static QString stampOf(const QDateTime &arrival);

    qsizetype count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const MessageEntry &at(qsizetype i) const { return m_entries.at(i); }
    const QList<MessageEntry> &entries() const { return m_entries; }

    // Returns the new entry's position.
    qsizetype add(const MessageEntry &entry);
    // The first entry listing the file (compared exactly), or -1.
    qsizetype find(const QString &file) const;
    bool contains(const QString &file) const { return find(file) >= 0; }
    void removeAt(qsizetype i);
    // Removes every entry listing the file (compared exactly). Returns the positions each
    // removal took, in the order of removal, each counted in the index as it was just
    // before that removal.
    QList<qsizetype> removeAllByFile(const QString &file);
    void clear() { m_entries.clear(); }

private:
    QList<MessageEntry> m_entries;
};

} // namespace corvidel
