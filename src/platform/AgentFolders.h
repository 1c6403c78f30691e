#pragma once

#include <QString>
#include <QStringList>

namespace corvidel::agent {

// The folders of the talking characters, below the windows so that the console can list them.
// Where characters live, in the order they are looked for: agents/ of the program folder, then
// corvidel/agents under each entry of $XDG_DATA_DIRS (empty: /usr/local/share, /usr/share).
QStringList characterFolders(const QString &appPath);
// The installed characters, their names in proper case ("Corvid"), sorted, each once; a name in
// the program folder hides the same name further down the list.
QStringList installedCharacters(const QString &appPath);
// The folder of the character `name` (any case), or empty when none is installed.
QString findCharacter(const QString &appPath, const QString &name);

// The most a character says at once: about half a minute of speech, which a person still
// listens to. The console's box takes no more; a longer text from the network is cut at a word.
inline constexpr int MaxSpokenChars = 400;

// A name in proper case: the first letter upper case, the rest lower case ("Corvid").
QString properCase(const QString &name);

} // namespace corvidel::agent
