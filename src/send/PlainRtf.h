#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvidel::send {

// A plain-text message as the project's RTF writer saves it, without a text document, so that
// corvidel-send with plain text loads only Qt Core.

// The paragraphs of plain text, split where a text document would split them (line feed,
// carriage return, both together, the paragraph separator, a frame mark).
QStringList plainParagraphs(const QString &text);

// The message file of plain `text` and its "From:" line: the same bytes the writer of
// src/richtext makes of a document in 10-point Sans Serif holding the text, with the line
// appended in plain black.
QByteArray plainMessageRtf(const QString &text, const QString &fromLine);

} // namespace corvidel::send
