/*
 * Builds a message file from a rich text document. The text is read into a QTextDocument, a plain
 * "From:" paragraph is appended, and the document is written out as RTF. DocumentBody implements
 * MessageBody for corvidel-send: compose fills its document, and rtf works on whatever compose
 * left there. Markdown goes through setMarkdown, which gives each heading level a fixed point
 * size.
 */
#include "MessageDocument.h"

#include "richtext/Rtf.h"
#include "send/MessageFile.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace corvidel {

Fault saveMessageFile(const QTextDocument &doc, int fd, const QString &path)
{
    return writeMessageFile(richtext::writeRtf(doc), fd, path);
}

AppendedFromLine appendFromLine(QTextDocument &doc, const QString &header, QTextCharFormat base)
{
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    // start is the document's end before the new paragraph, which is where the From line begins.
    AppendedFromLine added{cursor.position(), std::move(base)};
    QTextCharFormat &plain = added.format;
    // Resets each property that a heading, emphasis or link at the message's end would pass on;
    // the rest of base, such as the font family, stays.
    plain.setFontPointSize(10);
    plain.setForeground(QColor(Qt::black));
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    cursor.beginEditBlock();
    // A new block with a default block format leaves behind any list or heading level of the last
    // paragraph.
    cursor.insertBlock(QTextBlockFormat(), plain);
    cursor.insertText(header, plain);
    cursor.endEditBlock();
    return added;
}

namespace send {

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(corvidel::send)
};

class DocumentBody : public MessageBody
{
public:
    DocumentBody() { m_doc.setDefaultFont(QFont(QStringLiteral("Sans Serif"), 10)); }

    QString compose(const Request &request, QIODevice &input) override
    {
        QByteArray bytes;
        switch (request.source) {
        case Source::Text:
            m_doc.setPlainText(request.text);
            break;
        case Source::StandardInput:
            if (!readBounded(input, bytes))
                return Tr::tr("The message on standard input is too long.");
            m_doc.setPlainText(QString::fromUtf8(bytes));
            break;
        case Source::RtfFile:
        case Source::Markdown: {
            // Only Markdown treats "-" as standard input; an RTF file named "-" is opened as a
            // file.
            if (request.source == Source::Markdown && request.file == QLatin1String("-")) {
                if (!readBounded(input, bytes))
                    return Tr::tr("The message on standard input is too long.");
                setMarkdown(m_doc, QString::fromUtf8(bytes));
                break;
            }
            QFile file(request.file);
            if (!QFileInfo(request.file).isFile() || !file.open(QIODevice::ReadOnly))
                return Tr::tr("Cannot read %1: %2").arg(request.file, file.errorString());
            if (!readBounded(file, bytes))
                return Tr::tr("%1 is too long for a message.").arg(request.file);
            if (request.source == Source::Markdown) {
                setMarkdown(m_doc, QString::fromUtf8(bytes));
            } else if (!richtext::readRtf(m_doc, bytes)) {
                return Tr::tr("%1 is not an RTF file.").arg(request.file);
            }
            break;
        }
        }
        // Whitespace-only text, such as an RTF file that parses but holds no words, counts as
        // empty.
        if (m_doc.toPlainText().trimmed().isEmpty())
            return Tr::tr("The message is empty.");
        return {};
    }

    QByteArray rtf(const QString &fromLine) override
    {
        QTextCursor end(&m_doc);
        end.movePosition(QTextCursor::End);
        // The format at the document's end is the base, so the From line keeps the message's font.
        // Each call appends another From line to m_doc.
        appendFromLine(m_doc, fromLine, end.charFormat());
        return richtext::writeRtf(m_doc);
    }

private:
    QTextDocument m_doc;
};

} // namespace

void setMarkdown(QTextDocument &doc, const QString &markdown)
{
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    // A heading's size is only a hint to a viewer; the file needs it as a size of its own.
    static constexpr qreal kHeadingPoints[] = {18, 16, 14, 12, 11, 10};
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > 6)
            continue;
        QTextCharFormat heading;
        heading.setFontPointSize(kHeadingPoints[level - 1]);
        heading.setFontWeight(QFont::Bold);
        QTextCursor cursor(block);
        cursor.select(QTextCursor::BlockUnderCursor);
        cursor.setPosition(block.position());
        // The range runs from the block's start to just before its separator, which block.length()
        // counts. A block "Title" at position 10 has length 6, giving the range 10 to 15.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        // Merging changes only size and weight, so any emphasis or link inside the heading stays.
        cursor.mergeCharFormat(heading);
    }
}

std::unique_ptr<MessageBody> documentBody()
{
    return std::make_unique<DocumentBody>();
}

} // namespace send

} // namespace corvidel
