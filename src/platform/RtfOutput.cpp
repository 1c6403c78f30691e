#include "RtfOutput.h"

#include "Windows1252.h"

namespace corvidel {

void RtfOutput::word(const char *name)
{
    m_bytes += '\\';
    m_bytes += name;
    m_needSpace = true;
}

void RtfOutput::word(const char *name, int value)
{
    word(name);
    m_bytes += QByteArray::number(value);
}

void RtfOutput::raw(const char *bytes)
{
    m_bytes += bytes;
    m_needSpace = false;
}

void RtfOutput::literal(char c)
{
    // The space ends the control word: without it, "\b" followed by "x" would read as the single
    // word "\bx".
    if (m_needSpace)
        m_bytes += ' ';
    m_bytes += c;
    m_needSpace = false;
}

void RtfOutput::text(QStringView s)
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
        // Other control characters below 0x20 and U+FFFC are dropped; tab and the two separators
        // were handled above.
        if (u < 0x20 || u == QChar::ObjectReplacementCharacter)
            continue;
        if (u < 0x80) {
            literal(char(u));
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

} // namespace corvidel
