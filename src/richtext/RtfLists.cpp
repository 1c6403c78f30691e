// Lists: \pn words, and the list shape of a paragraph from its \ls and \ilvl or its \pn.
#include "RtfLists.h"

#include <QTextList>

#include <algorithm>

namespace corvidel::richtext::detail {

namespace {

// The scan is left to right and the first match decides. 'o' or two other listed code points give
// a circle, five listed code points give a square, and anything else, including empty text, gives
// a disc.
int bulletStyle(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'o' || u == 0x25E6 || u == 0x25CB)
            return int(QTextListFormat::ListCircle);
        if (u == 0xA7 || u == 0xF0A7 || u == 0x25AA || u == 0x25A0 || u == 0xF06E)
            return int(QTextListFormat::ListSquare);
    }
    return int(QTextListFormat::ListDisc);
}

} // namespace

// kind 1 is a bullet, 2 is numbered and 0 is no numbering. \pnlvlbody and \pnlvl default the style
// to decimal only when no \pn style word came earlier; a style word that comes later still
// overrides it.
void RtfLists::pnWord(const Word &w, int param)
{
    switch (w.op) {
    case Op::PnBullet:
        m_pn.kind = 1;
        break;
    case Op::PnBody:
        m_pn.kind = 2;
        if (m_pn.style == 0)
            m_pn.style = int(QTextListFormat::ListDecimal);
        break;
    case Op::PnCont:
        m_pn.kind = 0;
        break;
    case Op::PnLevel:
        m_pn.kind = 2;
        m_pn.level = std::clamp(param, 0, 9);
        if (m_pn.style == 0)
            m_pn.style = int(QTextListFormat::ListDecimal);
        break;
    case Op::PnStyle:
        m_pn.style = w.arg;
        break;
    default:
        break;
    }
}

ListShape RtfLists::shape(const ParaProps &p) const
{
    ListShape shape;
    // This is the word-processor path. The key gives each (\ls, \ilvl) pair its own list. For
    // example, ls 2 and ilvl 1 give key 2*16+1+1 = 34 and indent 2.
    if (p.ls > 0) {
        shape.style = int(QTextListFormat::ListDisc);
        shape.indent = p.ilvl + 1;
        shape.key = p.ls * 16 + p.ilvl + 1;
        const auto o = m_overrides.find(p.ls);
        // A missing override, a missing list or a list with no levels leaves the disc default.
        if (o == m_overrides.end())
            return shape;
        const auto l = m_lists.find(o->second);
        if (l == m_lists.end() || l->second.levels.empty())
            return shape;
        // An \ilvl past the list's defined levels uses its last level.
        const ListLevelDef &level = l->second.levels[std::min<size_t>(p.ilvl, l->second.levels.size() - 1)];
        switch (level.nfc) {
        case 23:
            shape.style = bulletStyle(QStringView(level.text).mid(1));
            return shape;
        case 255:
            // Style 0 makes continued() return null, so the paragraph gets no list.
            shape.style = 0;
            return shape;
        case 1:
            shape.style = int(QTextListFormat::ListUpperRoman);
            break;
        case 2:
            shape.style = int(QTextListFormat::ListLowerRoman);
            break;
        case 3:
            shape.style = int(QTextListFormat::ListUpperAlpha);
            break;
        case 4:
            shape.style = int(QTextListFormat::ListLowerAlpha);
            break;
        default:
            shape.style = int(QTextListFormat::ListDecimal);
            break;
        }
        // The level text is a length, then the text with level numbers as bytes 0..8.
        const QStringView t = QStringView(level.text).mid(1);
        // Example: t = "\x00." (after the length is dropped) gives first = last = 0, an empty
        // prefix and the suffix ".". A ';' that ends the level text is removed from the suffix.
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i].unicode() < 9) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first >= 0) {
            shape.prefix = t.left(first).toString();
            shape.suffix = t.mid(last + 1).toString();
            if (shape.suffix.endsWith(u';'))
                shape.suffix.chop(1);
            shape.hasAffixes = true;
        }
        return shape;
    }
    if (p.pn.kind == 0)
        return shape;
    // Without \pnlvl, the indent comes from the left indent in steps of 720, rounded. For example,
    // left 1440 gives (1440+360)/720 = 2, and left 0 gives max(1, 0) = 1.
    shape.indent = p.pn.level > 0 ? p.pn.level : std::max(1, (p.left + 360) / 720);
    if (p.pn.kind == 1) {
        shape.style = bulletStyle(p.pn.before);
    } else {
        shape.style = p.pn.style;
        shape.prefix = p.pn.before;
        shape.suffix = p.pn.after;
        // hasAffixes tells a numbered list with no \pntxtb or \pntxta text from one whose text is
        // given.
        shape.hasAffixes = !p.pn.after.isEmpty() || !p.pn.before.isEmpty();
    }
    return shape;
}

QTextList *RtfLists::continued(const ListShape &shape) const
{
    if (shape.style == 0)
        return nullptr;
    // Keyed lists are continued across other paragraphs whenever the style matches.
    if (shape.key != 0) {
        const auto it = m_wordLists.find(shape.key);
        if (it != m_wordLists.end() && it->second->format().style() == shape.style)
            return it->second;
    } else if (m_prevList && m_prevList->format().style() == shape.style &&
               m_prevList->format().indent() == shape.indent && m_prevKey == 0) {
        return m_prevList;
    }
    return nullptr;
}

void RtfLists::created(QTextList *list, const ListShape &shape)
{
    // Only keyed lists are remembered here; RichEdit lists are found again through used().
    if (shape.key != 0)
        m_wordLists[shape.key] = list;
}

} // namespace corvidel::richtext::detail
