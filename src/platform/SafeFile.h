#pragma once

#include "Fault.h"

#include <QByteArray>
#include <QString>

// Reading files whose names come from the network or the shared files. Such a name may have
// been made into a link to anything, or into a FIFO or a device, by whoever can write the
// share: the file is read only when it is a regular file inside its folder once links are
// resolved, and nothing on the way can block.
namespace corvidel::safefile {

// Reads `name` in `folder` into `out` (at most `maxBytes`). Faults: 53 when it does not exist,
// 75 when it resolves outside the folder, is no regular file or is larger than `maxBytes`,
// else the system's error. `out` is left empty on any fault. Where the kernel checks the links
// as it resolves them (openat2, Linux 5.6 and later), a link written as an absolute path, or a
// path that leaves the folder on its way, is refused even when it ends inside the folder.
Fault readRegularFileIn(const QString &folder, const QString &name, qint64 maxBytes, QByteArray &out);

} // namespace corvidel::safefile
