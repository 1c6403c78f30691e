/*
 * Finds the folders that hold the talking characters and lists or looks up the characters in them.
 * The search list is the program's own folder from modGeneral::GetWindowsDir (skipped when empty),
 * then each site data folder for "agents". A subfolder counts as a character only when it holds
 * character.json. Listing and lookup both walk the folders in that order, so the first folder
 * holding a name decides it.
 */
#include "AgentFolders.h"

#include "modGeneral.h"

#include <QDir>
#include <QFileInfo>

namespace corvidel::agent {

QString properCase(const QString &name)
{
    // Takes the first code unit only, so "cORVID" becomes "Corvid"; an empty name comes back
    // empty.
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1).toLower();
}

QStringList characterFolders(const QString &appPath)
{
    QStringList folders;
    const QString own = modGeneral::GetWindowsDir(appPath);
    if (!own.isEmpty())
        folders.append(own);
    for (const QString &site : modGeneral::SiteDataFolders(QStringLiteral("agents")))
        folders.append(site + QLatin1Char('/'));
    return folders;
}

QStringList installedCharacters(const QString &appPath)
{
    QStringList names;
    for (const QString &folder : characterFolders(appPath)) {
        const QDir dir(folder);
        for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!QFileInfo::exists(dir.filePath(sub + QStringLiteral("/character.json"))))
                continue;
            const QString name = properCase(sub);
            // The duplicate check ignores case, so a later "corvid" is dropped once "Corvid" came
            // from an earlier folder.
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString findCharacter(const QString &appPath, const QString &name)
{
    const QString wanted = name.trimmed();
    // A name is one folder name: nothing that climbs out of the characters' folders.
    if (wanted.isEmpty() || wanted.contains(QLatin1Char('/')) || wanted.startsWith(QLatin1Char('.')))
        return {};
    for (const QString &folder : characterFolders(appPath)) {
        const QDir dir(folder);
        for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // The match ignores case but the returned path keeps the folder's own spelling and
            // ends in a slash.
            if (sub.compare(wanted, Qt::CaseInsensitive) == 0 &&
                QFileInfo::exists(dir.filePath(sub + QStringLiteral("/character.json"))))
                return dir.filePath(sub) + QLatin1Char('/');
        }
    }
    return {};
}

} // namespace corvidel::agent
