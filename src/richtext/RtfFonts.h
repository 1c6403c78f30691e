// The font table destination: each font's name and code page, and the document's default
// font (\deff).
#pragma once

#include "RtfControlWords.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace corvidel::richtext::detail {

struct FontEntry
{
    QString name;
    int codePage = 0; // 0: the document's
};

class RtfFonts
{
public:
    // A word inside \fonttbl. True when it completed a font.
    bool word(Op op, int param);
    // Text inside \fonttbl: the name of the font being read, ended by ';'. True when it
    // completed a font.
    bool text(QStringView text);
    // Completes the font being read, if any; true when it did.
    bool commit();

    // The code page the font being read declares (\cpg, else its \fcharset), 0 for none.
    int pendingCodePage() const;

    void setDefaultFont(int number) { m_defaultFont = std::max(number, 0); }
    // The font `number` (-1: the default font), or null when the table has none of it.
    const FontEntry *find(int number) const
    {
        const auto it = m_fonts.constFind(number < 0 ? m_defaultFont : number);
        return it == m_fonts.constEnd() ? nullptr : &*it;
    }

private:
    QHash<int, FontEntry> m_fonts;
    int m_defaultFont = 0;
    int m_number = -1;
    int m_charset = -1;
    int m_codePage = 0;
    QString m_name;
};

} // namespace corvidel::richtext::detail
