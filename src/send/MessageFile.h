#pragma once

#include "platform/Fault.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace corvidel {

// Writing an outgoing message file: the steps the send dialog and corvidel-send share, so a
// message from a script is the same file a person at a station would send.

// Takes the name of the message file in `msgPath` by creating it exclusively: a name another
// sender took in the same second moves the stamp on by a second, so no message is ever
// overwritten. Returns the open file, or -1 with the fault (that of the last name tried
// when none was free); `stamp` becomes the time of the name taken and `path` the file.
int claimMessageFile(const QString &msgPath, const QString &dataPath, QDateTime &stamp, QString &path,
                     Fault &fault);

// Writes the message file's bytes to the claimed file and syncs it before the datagram names
// it: a share's write error shows at the sync, and no station is told of a file that a crash
// could lose. The descriptor is closed.
Fault writeMessageFile(const QByteArray &rtf, int fd, const QString &path);

} // namespace corvidel
