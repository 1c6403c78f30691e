// The font table destination: fonts are completed by ';', the next \f or the table's end.
#include "RtfFonts.h"

#include "CodePage.h"

namespace corvidel::richtext::detail {

// A \f word first completes the font being read, so fonts with no ';' between them are still
// recorded. The new font starts with no charset and no code page, and a negative number is read as
// 0.
bool RtfFonts::word(Op op, int param)
{
    switch (op) {
    case Op::Font: {
        const bool committed = commit();
        m_number = std::max(param, 0);
        m_charset = -1;
        m_codePage = 0;
        return committed;
    }
    case Op::FontCharset:
        m_charset = param;
        return false;
    case Op::FontCodePage:
        m_codePage = param;
        return false;
    default:
        return false;
    }
}

bool RtfFonts::text(QStringView text)
{
    bool committed = false;
    for (QChar c : text) {
        // commit() is called before the || so that it runs even after an earlier ';' in the same
        // text. Name characters are kept only after a \f (m_number >= 0), and only the first 256
        // are kept.
        if (c == u';')
            committed = commit() || committed;
        else if (m_number >= 0 && m_name.size() < 256)
            m_name.append(c);
    }
    return committed;
}

bool RtfFonts::commit()
{
    if (m_number < 0)
        return false;
    // A repeated font number overwrites the earlier entry.
    FontEntry &f = m_fonts[m_number];
    f.name = m_name.trimmed();
    f.codePage = pendingCodePage();
    m_number = -1;
    m_name.clear();
    return true;
}

int RtfFonts::pendingCodePage() const
{
    return m_codePage > 0 ? m_codePage : CodePage::forCharset(m_charset);
}

} // namespace corvidel::richtext::detail
