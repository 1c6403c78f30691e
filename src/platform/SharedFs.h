#pragma once

#include "Fault.h"

#include <QString>

// What a station creates in the shared data folder must stay writable by every other user of
// the share, whoever created it and whatever that user's umask. The data folder is the model:
// its group is given to what is created (when it differs and the owner may give it; on a setgid
// folder it comes by itself), and its group-write bit adds group read and write (and search
// for folders). Anything that cannot be carried over is left as the system made it.
namespace corvidel::sharedfs {

// Makes the folder `path` when it is missing; either way it ends up a folder.
Fault makeDir(const QString &path, const QString &dataFolder);

// Opens `path` with `flags` (O_CREAT and O_EXCL as wanted, O_CLOEXEC added), mode 0666 less
// the umask; a file that this call created gets the data folder's group and group bits.
// Returns the descriptor, or -1 and the fault. With O_EXCL an existing file is errno EEXIST,
// reported in `err`.
int openFile(const QString &path, int flags, const QString &dataFolder, Fault &fault, int *err = nullptr);

// Gives an open file, folder or not, the data folder's group and group bits.
void shareLike(int fd, const QString &dataFolder, bool isDir = false);

// Replaces (or creates) the file `path` with `bytes` atomically: a temporary file beside it,
// written and synced, renamed over it. A replaced file keeps its permission bits and group; a
// new one is shared like the data folder. Readers see the old content or the new, never a part.
Fault replaceFile(const QString &path, const QByteArray &bytes, const QString &dataFolder);

} // namespace corvidel::sharedfs
