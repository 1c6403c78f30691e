// The table of control words: the name of each word the reader knows and what it means.
#include "RtfControlWords.h"

#include <QTextListFormat>

namespace corvidel::richtext::detail {

const ControlWordTable &controlWords()
{
    // The table is built once, on the first call, by the static local's initialisation and lives
    // for the rest of the program; keys are views of string literals, which stay valid that long.
    static const ControlWordTable table = [] {
        ControlWordTable t;
        // emplace keeps the first entry for a name given twice; arg stays 0 for words that carry
        // no fixed value.
        auto add = [&t](std::string_view name, Op op, int arg = 0) { t.emplace(name, Word{op, arg}); };
        add("b", Op::Bold);
        add("i", Op::Italic);
        // Every underline variant maps to the same single underline, the only kind the character
        // formats set.
        for (const char *u :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            add(u, Op::Underline);
        add("ulnone", Op::UnderlineNone);
        add("strike", Op::Strike);
        // Double strike-through reads as a single one.
        add("striked", Op::Strike);
        add("f", Op::Font);
        add("fs", Op::FontSize);
        add("cf", Op::Foreground);
        add("cb", Op::Background);
        // \cb, \highlight and \chcbpat all set the background colour index.
        add("highlight", Op::Background);
        add("chcbpat", Op::Background);
        add("super", Op::Super);
        add("sub", Op::Sub);
        add("nosupersub", Op::NoSuperSub);
        add("up", Op::Up);
        add("dn", Op::Down);
        add("plain", Op::Plain);
        add("v", Op::Hidden);
        add("caps", Op::Caps);
        add("scaps", Op::SmallCaps);

        add("pard", Op::Pard);
        // The argument is a Qt::Alignment value, the form commitParagraph casts ParaProps::align
        // back to; distributed alignment (\qd) reads as justified.
        add("ql", Op::Align, int(Qt::AlignLeft));
        add("qc", Op::Align, int(Qt::AlignHCenter));
        add("qr", Op::Align, int(Qt::AlignRight));
        add("qj", Op::Align, int(Qt::AlignJustify));
        add("qd", Op::Align, int(Qt::AlignJustify));
        add("li", Op::LeftIndent);
        // The logical forms \lin and \rin read the same as \li and \ri.
        add("lin", Op::LeftIndent);
        add("ri", Op::RightIndent);
        add("rin", Op::RightIndent);
        add("fi", Op::FirstIndent);
        add("sb", Op::SpaceBefore);
        add("sa", Op::SpaceAfter);
        add("ls", Op::ListOverrideIndex);
        add("ilvl", Op::ListLevelIndex);

        add("par", Op::Par);
        // Page and section breaks end a paragraph like \par; no break of their own is kept.
        add("page", Op::Par);
        add("sect", Op::Par);
        add("line", Op::Line);
        add("tab", Op::Tab);
        add("cell", Op::Cell);
        // Nested table cells and rows read the same as outer ones.
        add("nestcell", Op::Cell);
        add("row", Op::Row);
        add("nestrow", Op::Row);
        // The argument is the code point the word stands for: \emdash gives U+2014 and \bullet
        // U+2022.
        add("emdash", Op::Char, 0x2014);
        add("endash", Op::Char, 0x2013);
        add("emspace", Op::Char, 0x2003);
        add("enspace", Op::Char, 0x2002);
        add("qmspace", Op::Char, 0x2005);
        add("bullet", Op::Char, 0x2022);
        add("lquote", Op::Char, 0x2018);
        add("rquote", Op::Char, 0x2019);
        add("ldblquote", Op::Char, 0x201C);
        add("rdblquote", Op::Char, 0x201D);
        add("zwj", Op::Char, 0x200D);
        add("zwnj", Op::Char, 0x200C);
        add("zwbo", Op::Char, 0x200B);
        add("ltrmark", Op::Char, 0x200E);
        add("rtlmark", Op::Char, 0x200F);
        add("u", Op::Unicode);
        add("uc", Op::UnicodeSkip);
        add("bin", Op::Bin);

        add("ansi", Op::CharsetAnsi);
        add("mac", Op::CharsetMac);
        add("pc", Op::CharsetPc);
        add("pca", Op::CharsetPca);
        add("ansicpg", Op::AnsiCodePage);
        add("deff", Op::DefaultFont);
        add("fcharset", Op::FontCharset);
        add("cpg", Op::FontCodePage);
        add("red", Op::Red);
        add("green", Op::Green);
        add("blue", Op::Blue);

        // PNG and JPEG get their own ops; every other picture kind shares PictOther.
        add("pngblip", Op::PictPng);
        add("jpegblip", Op::PictJpeg);
        for (const char *k : {"emfblip", "macpict", "pmmetafile", "wmetafile", "dibitmap", "wbitmap"})
            add(k, Op::PictOther);
        add("picwgoal", Op::PictWidthGoal);
        add("pichgoal", Op::PictHeightGoal);
        add("picscalex", Op::PictScaleX);
        add("picscaley", Op::PictScaleY);

        add("pnlvlblt", Op::PnBullet);
        add("pnlvlbody", Op::PnBody);
        add("pnlvlcont", Op::PnCont);
        add("pnlvl", Op::PnLevel);
        // The argument is a QTextListFormat::Style value, the form commitParagraph casts a list
        // shape's style to.
        add("pndec", Op::PnStyle, int(QTextListFormat::ListDecimal));
        add("pnucltr", Op::PnStyle, int(QTextListFormat::ListUpperAlpha));
        add("pnlcltr", Op::PnStyle, int(QTextListFormat::ListLowerAlpha));
        add("pnucrm", Op::PnStyle, int(QTextListFormat::ListUpperRoman));
        add("pnlcrm", Op::PnStyle, int(QTextListFormat::ListLowerRoman));

        add("listid", Op::ListId);
        add("levelnfc", Op::LevelNfc);
        add("levelnfcn", Op::LevelNfc);

        // Destinations whose text never belongs in the body.
        for (const char *d :
             {"stylesheet", "info",         "pntext",     "listtext",     "header",
              "headerl",    "headerr",      "headerf",    "footer",       "footerl",
              "footerr",    "footerf",      "footnote",   "annotation",   "atnid",
              "atnauthor",  "atndate",      "atnref",     "atntime",      "atrfstart",
              "atrfend",    "objdata",      "objclass",   "objname",      "objalias",
              "objsect",    "objitem",      "objtopic",   "nonshppict",   "filetbl",
              "revtbl",     "rsidtbl",      "template",   "xe",           "tc",
              "tcn",        "txe",          "rxe",        "bkmkstart",    "bkmkend",
              "listname",   "levelnumbers", "falt",       "panose",       "fname",
              "ftnsep",     "ftnsepc",      "aftnsep",    "aftnsepc",     "ftncn",
              "aftncn",     "docvar",       "background", "pgdsctbl",     "xmlnstbl",
              "generator",  "userprops",    "sp",         "sn",           "sv",
              "shpinst",    "picprop",      "blipuid",    "themedata",    "colorschememapping",
              "datastore",  "latentstyles", "mmathPr",    "fldtype",      "datafield",
              "formfield",  "protusertbl",  "password",   "passwordhash", "comment",
              "title",      "subject",      "author",     "operator",     "keywords",
              "doccomm",    "company",      "manager",    "category",     "hlinkbase",
              "buptim",     "creatim",      "printim",    "revtim"})
            add(d, Op::DestSkip);
        // All destination ops sit after DestSkip in the enum, so isDestination's single comparison
        // recognises each of them; shape groups map to DestKeep, not DestSkip.
        add("fonttbl", Op::DestFontTable);
        add("colortbl", Op::DestColorTable);
        add("field", Op::DestField);
        add("fldinst", Op::DestFieldInst);
        add("fldrslt", Op::DestFieldResult);
        add("object", Op::DestObject);
        add("result", Op::DestResult);
        add("pict", Op::DestPict);
        add("shppict", Op::DestKeep);
        add("shp", Op::DestKeep);
        add("shprslt", Op::DestKeep);
        add("pn", Op::DestPn);
        add("pntxtb", Op::DestPnTextBefore);
        add("pntxta", Op::DestPnTextAfter);
        add("listtable", Op::DestListTable);
        add("list", Op::DestList);
        add("listlevel", Op::DestListLevel);
        add("leveltext", Op::DestLevelText);
        add("listoverridetable", Op::DestOverrideTable);
        add("listoverride", Op::DestOverride);
        add("upr", Op::DestUpr);
        add("ud", Op::DestUd);
        return t;
    }();
    return table;
}

} // namespace corvidel::richtext::detail
