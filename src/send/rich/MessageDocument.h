#pragma once

#include "platform/Fault.h"
#include "send/SendCommand.h"

#include <QString>
#include <QTextCharFormat>

#include <memory>

class QTextDocument;

namespace corvidel {

// The message file made from a text document: the send dialog's, and corvidel-send's for
// Markdown and RTF files. Kept apart from src/send, which needs Qt Core only.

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

namespace send {

// Markdown to the document the message file is written from: headings, emphasis, lists and
// links as the writer saves them.
void setMarkdown(QTextDocument &doc, const QString &markdown);

// Any source, through a text document in the receiving station's face (Sans Serif, 10 points).
std::unique_ptr<MessageBody> documentBody();

} // namespace send

} // namespace corvidel
