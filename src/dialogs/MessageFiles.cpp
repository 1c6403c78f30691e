/*
 * Lists the .rtf message files of a folder, leaves hidden ones out on request, and checks whether
 * a typed name is a bare file name.
 */
#include "MessageFiles.h"

#include "platform/FileNames.h"
#include "recipients/InstantMessageMark.h"

#include <QDir>

namespace corvidel::messagefiles {

bool isHidden(const QString &folder, const QString &name)
{
    // A file is hidden when any of three tests holds: a leading dot, an instant message name, or a
    // hidden mark on its full path.
    return name.startsWith(QLatin1Char('.')) || isInstantMessageName(name) ||
           isMarkedHidden(QDir(folder).filePath(name));
}

QStringList list(const QString &folder, bool withHidden)
{
    // By their bytes: a name that is not UTF-8 is listed too, and still opens its file.
    const QStringList names = filenames::listFiles(folder, QStringLiteral(".rtf"), Qt::CaseInsensitive);
    if (withHidden)
        return names;
    QStringList shown;
    for (const QString &name : names) {
        if (!isHidden(folder, name))
            shown << name;
    }
    return shown;
}

bool isPlainName(const QString &name)
{
    // Any "..", even inside a name such as a..b, is refused, and an empty name is never plain.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")) ||
        name == QLatin1String("."))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace corvidel::messagefiles
