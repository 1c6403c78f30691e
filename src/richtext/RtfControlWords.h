// The control words the reader knows: what each one means (an Op and its fixed argument),
// and which of them open a destination.
#pragma once

#include <QtGlobal>

#include <string_view>
#include <unordered_map>

namespace corvidel::richtext::detail {

enum class Op : quint8 {
    Ignore,
    // character
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Font,
    FontSize,
    Foreground,
    Background,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Down,
    Plain,
    Hidden,
    Caps,
    SmallCaps,
    // paragraph
    Pard,
    Align,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    ListOverrideIndex,
    ListLevelIndex,
    // breaks and characters
    Par,
    Line,
    Tab,
    Cell,
    Row,
    Char,
    Unicode,
    UnicodeSkip,
    Bin,
    // document and tables
    CharsetAnsi,
    CharsetMac,
    CharsetPc,
    CharsetPca,
    AnsiCodePage,
    DefaultFont,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    // pictures
    PictPng,
    PictJpeg,
    PictOther,
    PictWidthGoal,
    PictHeightGoal,
    PictScaleX,
    PictScaleY,
    // RichEdit numbering
    PnBullet,
    PnBody,
    PnCont,
    PnLevel,
    PnStyle,
    // list tables
    ListId,
    LevelNfc,
    // destinations
    DestSkip,
    DestFontTable,
    DestColorTable,
    DestField,
    DestFieldInst,
    DestFieldResult,
    DestObject,
    DestResult,
    DestPict,
    DestKeep,
    DestPn,
    DestPnTextBefore,
    DestPnTextAfter,
    DestListTable,
    DestList,
    DestListLevel,
    DestLevelText,
    DestOverrideTable,
    DestOverride,
    DestUpr,
    DestUd,
};

struct Word
{
    Op op;
    int arg = 0;
};

inline bool isDestination(Op op)
{
    return op >= Op::DestSkip;
}

using ControlWordTable = std::unordered_map<std::string_view, Word>;

// Every control word the reader knows, by name.
const ControlWordTable &controlWords();

} // namespace corvidel::richtext::detail
