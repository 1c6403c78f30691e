#pragma once

#include "Fault.h"

#include <QByteArray>
#include <QString>

// Opening files whose names come from the network, and the shared files themselves. Such a
// name may have been made into a link to anything, or into a FIFO or a device, by whoever can
// write the share: the file is read or written only when it is a regular file inside its
// folder once links are resolved, and nothing on the way can block.
namespace corvidel::safefile {

// What a read does with a file larger than its bound: refuse it, or read the bound and leave
// the rest (a record file read up to the most records it can number).
enum class Oversize { Refuse, Cut };

// Reads `name` in `folder` into `out` (at most `maxBytes`). Faults: 53 when it does not exist,
// 75 when it resolves outside the folder, is no regular file or is larger than `maxBytes`
// (unless cut), else the system's error. `out` is left empty on any fault. Where the kernel
// checks the links as it resolves them (openat2, Linux 5.6 and later), a link written as an
// absolute path, or a path that leaves the folder on its way, is refused even when it ends
// inside the folder.
Fault readRegularFileIn(const QString &folder, const QString &name, qint64 maxBytes, QByteArray &out,
                        Oversize oversize = Oversize::Refuse);

// Opens `name` in `folder` for reading and writing under the same rules, for a shared file a
// station rewrites. With `create` a missing file is made, never through a link, and shared as
// `folder` is (see sharedfs); without it a missing file is fault 53. Returns the descriptor, or
// -1 and the fault. `resolved`, when given, receives the path of the file opened (the target
// of a link inside the folder).
int openRegularFileIn(const QString &folder, const QString &name, bool create, Fault &fault,
                      QString *resolved = nullptr);

// Reads the whole of the open file `fd` from its start (at most `maxBytes`, as above); `path`
// names it in a fault.
Fault readOpenFile(int fd, const QString &path, qint64 maxBytes, QByteArray &out,
                   Oversize oversize = Oversize::Refuse);

} // namespace corvidel::safefile
