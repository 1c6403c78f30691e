#include "PlainRtf.h"

#include "platform/Windows1252.h"

namespace corvidel::send {

namespace {

// The receiving station's face and the size of the "From:" line, in half points.
constexpr char kFace[] = "Sans Serif";
constexpr int kHalfPoints = 20;
// The writer's sizes before its first run.
constexpr int kWriterStartHalfPoints = 24;

class Out
{
public:
    void word(const char *name)
    {
        m_bytes += '\\';
        m_bytes += name;
        m_needSpace = true;
    }

    void word(const char *name, int value)
    {
        word(name);
        m_bytes += QByteArray::number(value);
    }

    void raw(const char *bytes)
    {
        m_bytes += bytes;
        m_needSpace = false;
    }

    // Text as the writer escapes it: RTF's specials, controls dropped, above 127 the
    // Windows-1252 byte where there is one, else \uN with '?' for readers without Unicode.
    void text(QStringView s)
    {
        static const char hex[] = "0123456789abcdef";
        for (QChar ch : s) {
            const char16_t u = ch.unicode();
            switch (u) {
            case u'\\':
            case u'{':
            case u'}':
                m_bytes += '\\';
                m_bytes += char(u);
                m_needSpace = false;
                continue;
            case u'\t':
                word("tab");
                continue;
            case QChar::LineSeparator:
            case QChar::ParagraphSeparator:
                word("line");
                continue;
            case 0x00A0:
                raw("\\~");
                continue;
            case 0x00AD:
                raw("\\-");
                continue;
            case 0x2011:
                raw("\\_");
                continue;
            default:
                break;
            }
            if (u < 0x20 || u == QChar::ObjectReplacementCharacter)
                continue;
            if (u < 0x80) {
                if (m_needSpace)
                    m_bytes += ' ';
                m_bytes += char(u);
                m_needSpace = false;
                continue;
            }
            const char b = windows1252::encodeChar(ch);
            if (b != '?') {
                m_bytes += "\\'";
                m_bytes += hex[(uchar(b) >> 4) & 0xF];
                m_bytes += hex[uchar(b) & 0xF];
                m_needSpace = false;
            } else {
                word("u", int(qint16(u)));
                raw("?");
            }
        }
    }

    QByteArray &bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
    bool m_needSpace = false;
};

} // namespace

QStringList plainParagraphs(const QString &text)
{
    QStringList paragraphs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u != u'\n' && u != u'\r' && u != QChar::ParagraphSeparator && u != 0xFDD0 && u != 0xFDD1)
            continue;
        paragraphs.append(text.mid(start, i - start));
        if (u == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    paragraphs.append(text.mid(start));
    return paragraphs;
}

QByteArray plainMessageRtf(const QString &text, const QString &fromLine)
{
    Out body;
    int halfPoints = kWriterStartHalfPoints;
    int colour = 0;
    const auto paragraph = [&](const QString &line, int wantedColour) {
        body.word("pard");
        // The size (and colour) go before the text, or before the end of an empty line.
        if (halfPoints != kHalfPoints) {
            body.word("fs", kHalfPoints);
            halfPoints = kHalfPoints;
        }
        if (colour != wantedColour) {
            body.word("cf", wantedColour);
            colour = wantedColour;
        }
        body.text(line);
        body.word("par");
        body.raw("\r\n");
    };
    const QStringList paragraphs = plainParagraphs(text);
    for (const QString &line : paragraphs)
        paragraph(line, 0);
    // The "From:" line in black, the colour table's first entry.
    paragraph(fromLine, 1);

    QByteArray rtf;
    rtf.reserve(body.bytes().size() + 160);
    rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    rtf += kFace;
    rtf += ";}}\r\n{\\colortbl ;\\red0\\green0\\blue0;}\r\n\\viewkind4\\uc1";
    rtf += body.bytes();
    rtf += "}\r\n";
    return rtf;
}

} // namespace corvidel::send
