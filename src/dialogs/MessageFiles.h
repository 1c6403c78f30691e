#pragma once

#include <QString>
#include <QStringList>

namespace corvidel::messagefiles {

// The "*.rtf" files of the messages folder (the pattern matched in any letter case, as the
// classic file list did), in name order. Hidden ones, left out unless `withHidden`, are dot
// files, instant message files and files marked hidden on a CIFS share. Names that are not
// UTF-8 come as filenames::decode gives them (shown with filenames::shown).
QStringList list(const QString &folder, bool withHidden);

// Whether the file `name` in `folder` counts as hidden (see above).
bool isHidden(const QString &folder, const QString &name);

// Whether a typed name is a plain file name: no "/", no "..", no control characters.
bool isPlainName(const QString &name);

} // namespace corvidel::messagefiles
