#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

// RTF reading and writing over QTextDocument: the message files every station exchanges.
namespace corvidel::richtext {

// The largest message file read. A message is small; anything far larger is not one and would
// only stall the window.
inline constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;

// The largest message a station lays out: in the incoming editor, the open dialog's preview
// and the outgoing editor. Half a megabyte of RTF is a hundred pages and more, and lays out
// within a second or two even when built to be slow; a file of tens of megabytes would take
// the window minutes and most of a gigabyte, and stop reception meanwhile. A larger file is
// named with a note instead.
inline constexpr qint64 MaxMessageBytes = 512 * 1024;

// What is shown in place of the file `name` of `size` bytes, larger than MaxMessageBytes.
QString tooLargeText(const QString &name, qint64 size);

// Whether the bytes start as an RTF file does ("{\rtf", leading blanks allowed).
bool isRtf(const QByteArray &data);

// Replaces the document's content with the RTF in `data`. Returns false, leaving the
// document empty, when `data` is not RTF. Malformed RTF is read as far as it makes sense.
bool readRtf(QTextDocument &document, const QByteArray &data);

// The document as RTF (Windows-1252 header, font and colour tables).
QByteArray writeRtf(const QTextDocument &document);

// File forms of the above. On failure `error` (when given) says why, for the error report.
bool loadRtfFile(QTextDocument &document, const QString &path, QString *error = nullptr);
bool saveRtfFile(const QTextDocument &document, const QString &path, QString *error = nullptr);

// Makes the paragraphs of the cursor's selection a bulleted list, or plain paragraphs
// again, in the form the writer saves as a bullet.
void setBulleted(QTextCursor &cursor, bool bulleted);
bool isBulleted(const QTextCursor &cursor);

} // namespace corvidel::richtext
