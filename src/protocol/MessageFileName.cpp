/*
 * Resolves message file names in a folder the way a case-blind share would, and checks whether a
 * name can travel in a datagram. findCaseBlind tries the exact entry first with a single lstat,
 * then scans the folder's entries; isDeliverable looks only at the string.
 */
#include "MessageFileName.h"

#include "Datagram.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace corvidel::msgfile {

QString findCaseBlind(const QString &folder, const QString &name)
{
    if (name.isEmpty() || folder.isEmpty())
        return {};
    struct stat sb
    {
    };
    // The entry itself, link or not: whether it may be opened is the reader's to decide.
    if (::lstat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &sb) == 0 && !S_ISDIR(sb.st_mode))
        return name;
    // Only reached when no exact non-directory entry exists, including when `name` is itself a
    // directory.
    QString best;
    QDateTime bestTime;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QDateTime modified = QFileInfo(dir.filePath(entry)).lastModified();
        // Entries arrive sorted by name and only a strictly later time replaces the best, so on
        // equal times the first name stays.
        if (best.isEmpty() || bestTime < modified) {
            best = entry;
            bestTime = modified;
        }
    }
    return best;
}

bool isDeliverable(const QString &name)
{
    // The Message File field's width.
    constexpr qsizetype kFieldWidth = 128;
    if (!datagram::isPlainMessageFileName(name) || name.size() > kFieldWidth || name.contains(QLatin1Char('|')) ||
        name != name.trimmed())
        return false;
    for (QChar c : name) {
        // A '?' from encodeChar is taken as a character Windows-1252 cannot hold, unless the
        // name's own character was '?'.
        if (c != QLatin1Char('?') && windows1252::encodeChar(c) == '?')
            return false;
    }
    return true;
}

} // namespace corvidel::msgfile
