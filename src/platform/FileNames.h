#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvidel::filenames {

// A file name on Linux is bytes, and a share written from elsewhere may hold names that are
// not UTF-8. Qt turns such bytes into U+FFFD, after which the name no longer opens the file.
// Here a byte that is not part of valid UTF-8 becomes the lone surrogate U+DC00 + byte (as
// Python's "surrogateescape" does), so the name goes back to the very same bytes; `shown`
// gives the text for the screen, with U+FFFD in its place.
QString decode(const QByteArray &raw);
QByteArray encode(const QString &name);
QString shown(const QString &name);
// Whether `name` holds bytes that are not UTF-8.
bool hasRawBytes(const QString &name);

// The regular files of `folder` (links to them included, hidden ones too) whose names end in
// `suffix` in any letter case, by name in the given order.
QStringList listFiles(const QString &folder, const QString &suffix, Qt::CaseSensitivity order);

} // namespace corvidel::filenames
