// The words of character and paragraph formatting, applied to a group's state.
#include "RtfState.h"

namespace corvidel::richtext::detail {

// Returns true after changing one field of c for each character-formatting op, and false with c
// untouched for any other op, so the caller can try the word elsewhere.
bool applyCharacterWord(CharProps &c, const Word &w, bool hasParam, int param)
{
    // A word with no number or a nonzero one switches on, so \b and \b1 set bold and \b0 clears
    // it.
    const bool on = !hasParam || param != 0;
    switch (w.op) {
    case Op::Bold:
        c.bold = on;
        return true;
    case Op::Italic:
        c.italic = on;
        return true;
    case Op::Underline:
        c.underline = on;
        return true;
    case Op::UnderlineNone:
        c.underline = false;
        return true;
    case Op::Strike:
        c.strike = on;
        return true;
    case Op::Font:
        // A negative font number becomes 0, not the -1 that stands for the \deff font.
        c.font = std::max(param, 0);
        return true;
    case Op::FontSize:
        // The number counts half-points, so \fs20 gives 10 points; a missing, zero or negative
        // number restores 24 (12 points), and anything above 3276 is capped there.
        c.halfPoints = param > 0 ? std::min(param, 3276) : 24;
        return true;
    case Op::Foreground:
        c.foreground = std::max(param, 0);
        return true;
    case Op::Background:
        c.background = std::max(param, 0);
        return true;
    case Op::Super:
        c.vertical = 1;
        return true;
    case Op::Sub:
        c.vertical = 2;
        return true;
    case Op::NoSuperSub:
        c.vertical = 0;
        return true;
    case Op::Up:
        // Here the number is an offset, not a switch: any nonzero offset, or none, raises the
        // text, and only an explicit 0 returns it to the baseline.
        c.vertical = param != 0 || !hasParam ? 1 : 0;
        return true;
    case Op::Down:
        c.vertical = param != 0 || !hasParam ? 2 : 0;
        return true;
    // Every character property goes back to its default except the link index.
    case Op::Plain: {
        const int link = c.link;
        c = CharProps();
        c.link = link; // \plain inside a link's result keeps the link
        return true;
    }
    case Op::Hidden:
        c.hidden = on;
        return true;
    case Op::Caps:
        // All and small capitals share one field, so \scaps0 also clears an earlier \caps.
        c.caps = on ? 1 : 0;
        return true;
    case Op::SmallCaps:
        c.caps = on ? 2 : 0;
        return true;
    default:
        return false;
    }
}

// No hasParam is taken here: each word uses param exactly as passed, whether or not the word
// carried a number.
bool applyParagraphWord(ParaProps &p, const Word &w, int param)
{
    switch (w.op) {
    case Op::Pard:
        // This also resets the \pn numbering held in p.pn.
        p = ParaProps();
        return true;
    case Op::Align:
        // The alignment comes from the word table's arg, not from the parameter, so one op covers
        // several alignment words.
        p.align = w.arg;
        return true;
    case Op::LeftIndent:
        p.left = clampTwips(param);
        return true;
    case Op::RightIndent:
        p.right = clampTwips(param);
        return true;
    case Op::FirstIndent:
        p.first = clampTwips(param);
        return true;
    case Op::SpaceBefore:
        // Spacing is kept between 0 and kMaxTwips, while the indents above may go negative down to
        // -kMaxTwips.
        p.before = std::clamp(param, 0, kMaxTwips);
        return true;
    case Op::SpaceAfter:
        p.after = std::clamp(param, 0, kMaxTwips);
        return true;
    case Op::ListOverrideIndex:
        // A negative override index becomes 0.
        p.ls = std::max(param, 0);
        return true;
    case Op::ListLevelIndex:
        // Levels run from 0 to 8, so \ilvl12 becomes 8.
        p.ilvl = std::clamp(param, 0, 8);
        return true;
    default:
        return false;
    }
}

} // namespace corvidel::richtext::detail
