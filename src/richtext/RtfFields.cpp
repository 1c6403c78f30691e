// Fields: reading the address out of a HYPERLINK instruction.
#include "RtfFields.h"

namespace corvidel::richtext::detail {

int RtfFields::resultLink(int field)
{
    // `field` indexes m_instructions directly; the hyperlink parse decides whether the field
    // yields a link.
    const QString target = hyperlinkTarget(m_instructions[size_t(field)]);
    if (target.isEmpty())
        return 0;
    // Links are numbered from 1, one past their index in m_links, so 0 is left to mean "no link".
    m_links.append(target);
    return int(m_links.size());
}

QString hyperlinkTarget(const QString &instruction)
{
    QStringView s = QStringView(instruction).trimmed();
    if (!s.startsWith(u"HYPERLINK", Qt::CaseInsensitive))
        return {};
    // "HYPERLINK" is nine characters long; the match ignores case and leading blanks.
    s = s.mid(9);
    QString address;
    QString anchor;
    bool haveAddress = false;
    QString *wantArgument = nullptr;
    QString ignored;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // \l makes the next argument the anchor; \o and \t arguments are swallowed; any other
        // switch takes no argument.
        if (c == u'\\' && i + 1 < s.size() && s[i + 1].isLetter()) {
            const QChar sw = s[i + 1].toLower();
            i += 2;
            wantArgument = sw == u'l' ? &anchor : (sw == u'o' || sw == u't') ? &ignored : nullptr;
            continue;
        }
        QString arg;
        if (c == u'"') {
            ++i;
            while (i < s.size() && s[i] != u'"') {
                // Inside quotes a backslash escapes the next character; the closing quote is
                // stepped over, and an unclosed quote runs to the end.
                if (s[i] == u'\\' && i + 1 < s.size())
                    ++i;
                arg.append(s[i]);
                ++i;
            }
            ++i;
        } else {
            while (i < s.size() && !s[i].isSpace()) {
                arg.append(s[i]);
                ++i;
            }
        }
        if (wantArgument) {
            *wantArgument = arg;
            wantArgument = nullptr;
        } else if (!haveAddress) {
            address = arg;
            haveAddress = true;
        }
    }
    // HYPERLINK "page.html" \l "top" yields page.html#top; an anchor with no address yields #top.
    if (!anchor.isEmpty())
        return address + u'#' + anchor;
    return address;
}

} // namespace corvidel::richtext::detail
