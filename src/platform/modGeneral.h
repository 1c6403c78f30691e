#pragma once

#include "Fault.h"
#include "Identity.h"

#include <QString>
#include <QStringList>

// The platform procedures the rest of the program uses to learn who and where it is, and
// to clean up text that comes back from the platform.
namespace corvidel::modGeneral {

// The login name, lower case.
QString GetUser(const Identity &id);
// The host name up to its first ".", lower case.
QString GetComputer(const Identity &id);

// The program folder with a trailing "/": `executableDir` when it holds the program's own
// files (a build tree), else ../share/corvidel/ beside it when that exists (an installed
// program), else `executableDir` itself.
QString GetAppPath(const QString &executableDir);
// The folder of the animated characters, "agents/" in the program folder.
QString GetWindowsDir(const QString &appPath);
// Where a site adds its own files of a kind ("sounds", "agents"): corvidel/<kind> under each
// entry of $XDG_DATA_DIRS (unset or empty: /usr/local/share, /usr/share), in that order.
QStringList SiteDataFolders(const QString &kind);
// The sound file `fileName` as played: the program folder's when it has one, else the first of
// the site's sound folders that has it. A name that is no plain file name, or one found
// nowhere, stands for the program folder's (which then fails to play and is reported so).
QString SoundFilePath(const QString &appPath, const QString &fileName);

// The user's own state folder of the program: $XDG_STATE_HOME (unset or empty:
// ~/.local/state) + "/corvidel", without a trailing "/".
QString UserStateFolder();

// A plain file (not a folder) exists at the path.
bool FileExists(const QString &path);
// A folder or a file exists at the path.
bool DirExists(const QString &path);

// Cuts the text before its first NUL; changes the argument and returns it.
QString &StripNulls(QString &text);
// The text without leading and trailing blanks (spaces only; NULs inside are kept).
QString TrimNulls(const QString &text);

// Replaces a date text by its three-letter day name ("Sun" .. "Sat") and returns it. A text
// that is no date leaves the argument as it was and gives a type-mismatch fault.
Fault SetDayName(QString &dateText);

// The old scrambling of the stored password: the top bit of each character's single-byte
// (Windows-1252) code set, or cleared. Kept only to read a password stored the old way.
QString &PasswordEncrypt(QString &text);
QString &PasswordDecode(QString &text);

} // namespace corvidel::modGeneral
