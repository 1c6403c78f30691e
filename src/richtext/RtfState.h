// The formatting state of one RTF group: character and paragraph properties, and the
// destination its text goes to. Words that change them are applied here.
#pragma once

#include "RtfControlWords.h"

#include <QHashFunctions>
#include <QString>

#include <algorithm>

namespace corvidel::richtext::detail {

inline constexpr int kMaxTwips = 31680; // 22 inches
inline constexpr qreal kTwipsPerPixel = 15.0;

enum class Dest : quint8 {
    Body,
    Skip,
    FontTable,
    ColorTable,
    FieldInst,
    Pict,
    Object, // an object's own data and names: only its \result is shown
    Pn,
    PnTextBefore,
    PnTextAfter,
    ListTable,
    List,
    ListLevel,
    LevelText,
    OverrideTable,
    Override,
    Upr, // the 8-bit half of \upr, replaced by its \ud
};

enum class Finish : quint8 { None, Pict, Pn, List, ListLevel, Override };

struct CharProps
{
    int font = -1; // -1: the \deff font
    int halfPoints = 24;
    int foreground = 0;
    int background = 0;
    int link = 0; // 1-based index into the reader's link addresses
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    quint8 vertical = 0; // 1 super, 2 sub
    quint8 caps = 0;     // 1 all capitals, 2 small capitals
    bool operator==(const CharProps &) const = default;
};

inline size_t qHash(const CharProps &c, size_t seed = 0)
{
    return qHashMulti(seed, c.font, c.halfPoints, c.foreground, c.background, c.link,
                      (c.bold << 0) | (c.italic << 1) | (c.underline << 2) | (c.strike << 3) |
                          (c.hidden << 4) | (c.vertical << 5) | (c.caps << 7));
}

struct PnProps
{
    quint8 kind = 0; // 0 none, 1 bullet, 2 numbered
    int style = 0;   // a QTextListFormat::Style when numbered
    int level = 0;
    QString before;
    QString after;
};

struct ParaProps
{
    int align = 0;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    int ls = 0;
    int ilvl = 0;
    PnProps pn;
};

struct State
{
    Dest dest = Dest::Body;
    Finish finish = Finish::None;
    int uc = 1;
    int field = -1;
    CharProps chr;
    ParaProps para;
};

inline int clampTwips(int v)
{
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

// Applies a word of character formatting; false for a word that is not one.
bool applyCharacterWord(CharProps &c, const Word &w, bool hasParam, int param);

// Applies a word of paragraph formatting; false for a word that is not one.
bool applyParagraphWord(ParaProps &p, const Word &w, int param);

} // namespace corvidel::richtext::detail
