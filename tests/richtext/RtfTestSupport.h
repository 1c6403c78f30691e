#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextDocument>

#include <memory>

namespace corvidel::test {

// A hand-written RTF file from tests/fixtures/rtf.
QByteArray rtfFixture(const QString &name);

QFont baseFont(const QString &family = QStringLiteral("Corvidel Test"), int pointSize = 12);

// A document whose default font is `base` (so that runs in it show no font or size), read
// from `rtf`.
std::unique_ptr<QTextDocument> readRtfDocument(const QByteArray &rtf, const QFont &base = baseFont());

// One line per paragraph: its layout, then its runs with the character properties that
// differ from the document's default font, e.g.
// "center,disc1: plain|[b]bold|[u,#ff0000,->http://x]link". Tabs show as \t, line breaks as \n.
QString describe(const QTextDocument &document);
QStringList describeLines(const QTextDocument &document);

// The format of the first run that holds `text` (an invalid format when none does).
QTextCharFormat formatOf(const QTextDocument &document, const QString &text);

// The paragraphs' plain text.
QStringList blockTexts(const QTextDocument &document);

} // namespace corvidel::test
