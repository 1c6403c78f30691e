/*
 * Keeps the announced messages in one list in arrival order; every lookup is a linear scan
 * comparing file names exactly.
 */
#include "MessageIndex.h"

namespace corvidel {

QString MessageIndex::stampOf(const QDateTime &arrival)
{
    // All fields are zero-padded, so stamps sort as text in time order.
    return arrival.toString(QStringLiteral("yyyyMMddHHmmss"));
}

qsizetype MessageIndex::add(const MessageEntry &entry)
{
    m_entries.append(entry);
    return m_entries.size() - 1;
}

qsizetype MessageIndex::find(const QString &file) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).file == file)
            return i;
    }
    return -1;
}

void MessageIndex::removeAt(qsizetype i)
{
    m_entries.removeAt(i);
}

QList<qsizetype> MessageIndex::removeAllByFile(const QString &file)
{
    QList<qsizetype> removed;
    qsizetype i = 0;
    while (i < m_entries.size()) {
        if (m_entries.at(i).file == file) {
            m_entries.removeAt(i);
            // Records i before anything shifts: entries a, b, b removed by "b" give 1, then 1.
            removed.append(i);
        } else {
            ++i;
        }
    }
    return removed;
}

} // namespace corvidel
