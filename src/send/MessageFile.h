#pragma once

#include "platform/Fault.h"

#include <QDateTime>
#include <QString>
#include <QTextCharFormat>

class QTextDocument;

namespace corvidel {

// Writing an outgoing message file: the steps the send dialog and corvidel-send share, so a
// message from a script is the same file a person at a station would send.

// Takes the name of the message file in `msgPath` by creating it exclusively: a name another
// sender took in the same second moves the stamp on by a second, so no message is ever
// overwritten. Returns the open file, or -1 with the fault (that of the last name tried
// when none was free); `stamp` becomes the time of the name taken and `path` the file.
int claimMessageFile(const QString &msgPath, const QString &dataPath, QDateTime &stamp, QString &path,
                     Fault &fault);

// Writes the document as RTF to the claimed file and syncs it; the descriptor is closed.
Fault saveMessageFile(const QTextDocument &doc, int fd, const QString &path);

// Where the "From:" line went in and the plain format it was written in.
struct AppendedFromLine
{
    int start = 0;
    QTextCharFormat format;
};

// Appends the "From:" line in a paragraph of its own, outside any list the message ends in,
// in plain black 10-point text over `base`.
AppendedFromLine appendFromLine(QTextDocument &doc, const QString &header, QTextCharFormat base);

} // namespace corvidel
