// The RTF reader: one pass over the bytes with a stack of group states, building the
// document through one QTextCursor. Text is gathered into runs of equal formatting and
// inserted a run at a time; a paragraph's format is set when its \par arrives.
#include "CodePage.h"
#include "Rtf.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvidel::richtext {

namespace {

// Limits that keep malformed input cheap: nesting beyond kMaxDepth is skipped as a whole,
// numbers saturate, pictures beyond kMaxImagePixels (or the document's kMaxDocumentPixels)
// are not decoded.
constexpr int kMaxDepth = 250;
constexpr int kMaxWordLength = 32;
constexpr int kNumberLimit = 1'000'000'000;
constexpr qint64 kMaxImagePixels = 25'000'000;
constexpr qint64 kMaxDocumentPixels = 50'000'000;
// Qt lays out a paragraph in time that grows with the square of its format changes: a message
// that changes format at every character would stop the window for minutes. Past this many
// runs, the rest of a paragraph keeps the last run's format (its text is all there).
constexpr int kMaxRunsPerParagraph = 256;
constexpr int kMaxTwips = 31680; // 22 inches
constexpr qreal kTwipsPerPixel = 15.0;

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

bool isDestination(Op op)
{
    return op >= Op::DestSkip;
}

using WordTable = std::unordered_map<std::string_view, Word>;

const WordTable &words()
{
    static const WordTable table = [] {
        WordTable t;
        auto add = [&t](std::string_view name, Op op, int arg = 0) { t.emplace(name, Word{op, arg}); };
        add("b", Op::Bold);
        add("i", Op::Italic);
        for (const char *u :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            add(u, Op::Underline);
        add("ulnone", Op::UnderlineNone);
        add("strike", Op::Strike);
        add("striked", Op::Strike);
        add("f", Op::Font);
        add("fs", Op::FontSize);
        add("cf", Op::Foreground);
        add("cb", Op::Background);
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
        add("ql", Op::Align, int(Qt::AlignLeft));
        add("qc", Op::Align, int(Qt::AlignHCenter));
        add("qr", Op::Align, int(Qt::AlignRight));
        add("qj", Op::Align, int(Qt::AlignJustify));
        add("qd", Op::Align, int(Qt::AlignJustify));
        add("li", Op::LeftIndent);
        add("lin", Op::LeftIndent);
        add("ri", Op::RightIndent);
        add("rin", Op::RightIndent);
        add("fi", Op::FirstIndent);
        add("sb", Op::SpaceBefore);
        add("sa", Op::SpaceAfter);
        add("ls", Op::ListOverrideIndex);
        add("ilvl", Op::ListLevelIndex);

        add("par", Op::Par);
        add("page", Op::Par);
        add("sect", Op::Par);
        add("line", Op::Line);
        add("tab", Op::Tab);
        add("cell", Op::Cell);
        add("nestcell", Op::Cell);
        add("row", Op::Row);
        add("nestrow", Op::Row);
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

size_t qHash(const CharProps &c, size_t seed = 0)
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

struct FontEntry
{
    QString name;
    int codePage = 0; // 0: the document's
};

struct ListLevelDef
{
    int nfc = 0;
    QString text;
};

struct ListDef
{
    int id = 0;
    std::vector<ListLevelDef> levels;
};

struct Field
{
    QString instruction;
};

struct Pict
{
    QByteArray data;
    int kind = 0; // 1 PNG, 2 JPEG, 3 another format we do not show
    int widthGoal = 0;
    int heightGoal = 0;
    int scaleX = 100;
    int scaleY = 100;
    int nibble = -1;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Characters a QTextCursor would take as structure (block and frame separators, object
// markers) or that have no business in a message.
bool isUnwanted(char16_t u)
{
    return (u < 0x20 && u != '\t') || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC ||
           u == 0xFEFF || u == 0x7F;
}

void appendClean(QString &out, QStringView text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isUnwanted(text[i].unicode())) {
            out.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    out.append(text.mid(start));
}

int clampTwips(int v)
{
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

// The address of a HYPERLINK field instruction, or empty for any other field.
QString hyperlinkTarget(const QString &instruction)
{
    QStringView s = QStringView(instruction).trimmed();
    if (!s.startsWith(u"HYPERLINK", Qt::CaseInsensitive))
        return {};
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
    if (!anchor.isEmpty())
        return address + u'#' + anchor;
    return address;
}

class Reader
{
public:
    Reader(QTextDocument &document, const QByteArray &data)
        : m_doc(document), m_cursor(&document), m_p(data.constData()), m_end(data.constData() + data.size())
    {}

    void run()
    {
        m_cursor.beginEditBlock();
        parse();
        finishDocument();
        m_cursor.endEditBlock();
    }

private:
    // ---- tokens ------------------------------------------------------------------------

    void parse()
    {
        while (m_p < m_end && *m_p != '{')
            ++m_p;
        while (m_p < m_end) {
            const char c = *m_p;
            if (m_skip > 0 && c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n') {
                --m_skip;
                ++m_p;
                continue;
            }
            switch (c) {
            case '{':
                ++m_p;
                flushBytes();
                m_skip = 0;
                openGroup();
                break;
            case '}':
                ++m_p;
                flushBytes();
                m_skip = 0;
                closeGroup();
                if (m_stack.empty())
                    return; // the document's own group ended; a trailing NUL or junk follows
                break;
            case '\\':
                ++m_p;
                control();
                break;
            case '\r':
            case '\n':
            case '\0':
                ++m_p;
                break;
            default:
                text();
                break;
            }
        }
    }

    void control()
    {
        if (m_p >= m_end)
            return;
        const char c = *m_p;
        if (!isLetter(c)) {
            ++m_p;
            symbol(c);
            return;
        }
        const char *start = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        const std::string_view name(start, size_t(std::min<qsizetype>(m_p - start, kMaxWordLength + 1)));
        bool hasParam = false;
        bool negative = false;
        int param = 0;
        if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && *(m_p + 1) >= '0' && *(m_p + 1) <= '9') {
            negative = true;
            ++m_p;
        }
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
            hasParam = true;
            param = param >= kNumberLimit / 10 ? kNumberLimit : param * 10 + (*m_p - '0');
            ++m_p;
        }
        if (negative)
            param = -param;
        if (m_p < m_end && *m_p == ' ')
            ++m_p;

        const auto &table = words();
        const auto it = table.find(name);
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        if (it != table.end() && it->second.op == Op::Bin) {
            binary(hasParam ? param : 0);
            return;
        }
        if (it != table.end() && it->second.op == Op::Unicode && m_skip == 0) {
            flushBytes();
            unicode(param);
            return;
        }
        if (m_skip > 0) {
            --m_skip; // a control word stands for one fallback character
            return;
        }
        flushBytes();
        if (m_overflow > 0)
            return; // inside groups nested too deep: read past them
        if (it == table.end()) {
            if (ignorable)
                state().dest = Dest::Skip;
            return;
        }
        if (ignorable && !isDestination(it->second.op)) {
            state().dest = Dest::Skip;
            return;
        }
        word(it->second, hasParam, param);
    }

    void symbol(char c)
    {
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_p < m_end && hexValue(*m_p) >= 0) {
                value = value * 16 + hexValue(*m_p);
                ++m_p;
                ++digits;
            }
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            if (digits > 0) {
                const char byte = char(value);
                addBytes(&byte, 1);
            }
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        flushBytes();
        switch (c) {
        case '*':
            m_ignorable = true;
            return;
        case '\\':
        case '{':
        case '}':
            emitChar(char16_t(c));
            break;
        case '~':
            emitChar(0x00A0);
            break;
        case '-':
            emitChar(0x00AD);
            break;
        case '_':
            emitChar(0x2011);
            break;
        case '\t':
            emitChar(u'\t');
            break;
        case '\r':
        case '\n':
            if (dest() == Dest::Body)
                endParagraph();
            break;
        default:
            break; // \| \: and unknown symbols
        }
        m_ignorable = false;
    }

    void text()
    {
        const Dest d = dest();
        if (d == Dest::Pict) {
            hexData();
            return;
        }
        const char *start = m_p;
        while (m_p < m_end) {
            const auto b = static_cast<unsigned char>(*m_p);
            if (b == '\\' || b == '{' || b == '}' || (b < 0x20 && b != '\t') || b == 0x7F)
                break;
            ++m_p;
        }
        if (m_p == start) {
            ++m_p; // a control byte: ignored
            return;
        }
        m_ignorable = false;
        if (m_skip > 0) {
            // Fallback characters of \u: only as many as \uc says.
            const qsizetype n = std::min<qsizetype>(m_skip, m_p - start);
            m_skip -= int(n);
            start += n;
        }
        addBytes(start, m_p - start);
    }

    void hexData()
    {
        Pict &pict = m_pict;
        while (m_p < m_end) {
            const char c = *m_p;
            if (c == '\\' || c == '{' || c == '}')
                return;
            ++m_p;
            const int v = hexValue(c);
            if (v < 0)
                continue;
            if (pict.nibble < 0) {
                pict.nibble = v;
            } else {
                pict.data.append(char(pict.nibble * 16 + v));
                pict.nibble = -1;
            }
        }
    }

    void binary(int length)
    {
        const qsizetype n = std::clamp<qsizetype>(length, 0, m_end - m_p);
        if (m_skip > 0)
            --m_skip;
        else if (dest() == Dest::Pict)
            m_pict.data.append(m_p, n);
        m_p += n;
    }

    void unicode(int value)
    {
        m_skip = state().uc;
        if (value < 0)
            value += 65536;
        if (value < 0 || value > 0xFFFF)
            return;
        emitChar(char16_t(value));
    }

    // ---- groups ------------------------------------------------------------------------

    State &state() { return m_stack.back(); }

    Dest dest() const { return m_overflow > 0 || m_stack.empty() ? Dest::Skip : m_stack.back().dest; }

    void openGroup()
    {
        if (m_overflow > 0 || int(m_stack.size()) >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        if (m_stack.empty()) {
            m_stack.emplace_back();
            return;
        }
        m_stack.push_back(m_stack.back());
        m_stack.back().finish = Finish::None;
        m_ignorable = false;
    }

    void closeGroup()
    {
        m_ignorable = false;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_stack.empty())
            return;
        State popped = std::move(m_stack.back());
        m_stack.pop_back();
        m_charDirty = true;
        if (popped.dest == Dest::FontTable)
            commitFont();
        else if (popped.dest == Dest::ColorTable && m_colorStarted)
            commitColor();
        switch (popped.finish) {
        case Finish::None:
            break;
        case Finish::Pict:
            finishPicture();
            break;
        case Finish::Pn:
            if (!m_stack.empty())
                state().para.pn = m_pn;
            break;
        case Finish::List:
            if (!m_list.levels.empty())
                m_lists[m_list.id] = m_list;
            break;
        case Finish::ListLevel:
            if (m_list.levels.size() < 9)
                m_list.levels.push_back(m_level);
            break;
        case Finish::Override:
            m_overrides[m_overrideLs] = m_overrideList;
            break;
        }
        if (m_stack.empty())
            m_last = std::move(popped);
    }

    // ---- control words -----------------------------------------------------------------

    void word(const Word &w, bool hasParam, int param)
    {
        const Dest d = dest();
        if (isDestination(w.op)) {
            destination(w.op, d);
            return;
        }
        const bool on = !hasParam || param != 0;
        switch (d) {
        case Dest::Body:
            break;
        case Dest::FontTable:
            fontTableWord(w.op, param);
            return;
        case Dest::ColorTable:
            colorWord(w.op, param);
            return;
        case Dest::Pict:
            pictWord(w.op, param);
            return;
        case Dest::Pn:
            pnWord(w, param);
            return;
        case Dest::List:
            if (w.op == Op::ListId)
                m_list.id = param;
            return;
        case Dest::ListLevel:
            if (w.op == Op::LevelNfc)
                m_level.nfc = param;
            return;
        case Dest::Override:
            if (w.op == Op::ListId)
                m_overrideList = param;
            else if (w.op == Op::ListOverrideIndex)
                m_overrideLs = param;
            return;
        case Dest::LevelText:
        case Dest::PnTextBefore:
        case Dest::PnTextAfter:
        case Dest::FieldInst:
            if (w.op == Op::Char)
                emitChar(char16_t(w.arg));
            else if (w.op == Op::UnicodeSkip)
                state().uc = std::clamp(param, 0, 16);
            return;
        default:
            if (w.op == Op::UnicodeSkip)
                state().uc = std::clamp(param, 0, 16);
            else if (w.op == Op::AnsiCodePage || w.op == Op::CharsetAnsi)
                documentWord(w.op, param);
            return;
        }

        CharProps &c = state().chr;
        ParaProps &p = state().para;
        switch (w.op) {
        case Op::Ignore:
            return;
        case Op::Bold:
            c.bold = on;
            break;
        case Op::Italic:
            c.italic = on;
            break;
        case Op::Underline:
            c.underline = on;
            break;
        case Op::UnderlineNone:
            c.underline = false;
            break;
        case Op::Strike:
            c.strike = on;
            break;
        case Op::Font:
            c.font = std::max(param, 0);
            break;
        case Op::FontSize:
            c.halfPoints = param > 0 ? std::min(param, 3276) : 24;
            break;
        case Op::Foreground:
            c.foreground = std::max(param, 0);
            break;
        case Op::Background:
            c.background = std::max(param, 0);
            break;
        case Op::Super:
            c.vertical = 1;
            break;
        case Op::Sub:
            c.vertical = 2;
            break;
        case Op::NoSuperSub:
            c.vertical = 0;
            break;
        case Op::Up:
            c.vertical = param != 0 || !hasParam ? 1 : 0;
            break;
        case Op::Down:
            c.vertical = param != 0 || !hasParam ? 2 : 0;
            break;
        case Op::Plain: {
            const int link = c.link;
            c = CharProps();
            c.link = link; // \plain inside a link's result keeps the link
            break;
        }
        case Op::Hidden:
            c.hidden = on;
            break;
        case Op::Caps:
            c.caps = on ? 1 : 0;
            break;
        case Op::SmallCaps:
            c.caps = on ? 2 : 0;
            break;
        case Op::Pard:
            p = ParaProps();
            return;
        case Op::Align:
            p.align = w.arg;
            return;
        case Op::LeftIndent:
            p.left = clampTwips(param);
            return;
        case Op::RightIndent:
            p.right = clampTwips(param);
            return;
        case Op::FirstIndent:
            p.first = clampTwips(param);
            return;
        case Op::SpaceBefore:
            p.before = std::clamp(param, 0, kMaxTwips);
            return;
        case Op::SpaceAfter:
            p.after = std::clamp(param, 0, kMaxTwips);
            return;
        case Op::ListOverrideIndex:
            p.ls = std::max(param, 0);
            return;
        case Op::ListLevelIndex:
            p.ilvl = std::clamp(param, 0, 8);
            return;
        case Op::Par:
            endParagraph();
            return;
        case Op::Line:
            emitChar(QChar::LineSeparator);
            return;
        case Op::Tab:
            emitChar(u'\t');
            return;
        case Op::Cell:
            emitChar(u'\t');
            m_cellTab = true;
            return;
        case Op::Row:
            if (m_cellTab && m_run.endsWith(u'\t'))
                m_run.chop(1);
            else if (m_cellTab && m_run.isEmpty() && !m_pieces.empty() &&
                     m_pieces.back().text.endsWith(u'\t'))
                m_pieces.back().text.chop(1);
            endParagraph();
            return;
        case Op::Char:
            emitChar(char16_t(w.arg));
            return;
        case Op::UnicodeSkip:
            state().uc = std::clamp(param, 0, 16);
            return;
        default:
            documentWord(w.op, param);
            return;
        }
        m_charDirty = true;
    }

    void documentWord(Op op, int param)
    {
        m_bodyCodePage = nullptr;
        switch (op) {
        case Op::CharsetAnsi:
            m_docCodePage = 1252;
            break;
        case Op::CharsetMac:
            m_docCodePage = 10000;
            break;
        case Op::CharsetPc:
            m_docCodePage = 437;
            break;
        case Op::CharsetPca:
            m_docCodePage = 850;
            break;
        case Op::AnsiCodePage:
            m_docCodePage = param;
            break;
        case Op::DefaultFont:
            m_defaultFont = std::max(param, 0);
            m_charDirty = true;
            m_formatValid = false;
            break;
        default:
            break;
        }
    }

    void destination(Op op, Dest d)
    {
        State &s = state();
        auto set = [&](Dest when, Dest to) { s.dest = d == when ? to : Dest::Skip; };
        switch (op) {
        case Op::DestSkip:
            s.dest = Dest::Skip;
            break;
        case Op::DestFontTable:
            set(Dest::Body, Dest::FontTable);
            break;
        case Op::DestColorTable:
            set(Dest::Body, Dest::ColorTable);
            m_colorStarted = false;
            break;
        case Op::DestField:
            if (d == Dest::Body) {
                s.field = int(m_fields.size());
                m_fields.emplace_back();
            }
            break;
        case Op::DestFieldInst:
            s.dest = d == Dest::Body && s.field >= 0 ? Dest::FieldInst : Dest::Skip;
            break;
        case Op::DestFieldResult:
            if (d == Dest::Body && s.field >= 0) {
                const QString target = hyperlinkTarget(m_fields[size_t(s.field)].instruction);
                if (!target.isEmpty()) {
                    m_links.append(target);
                    s.chr.link = int(m_links.size());
                    m_charDirty = true;
                }
            }
            break;
        case Op::DestObject:
            if (d == Dest::Body)
                s.dest = Dest::Object;
            break;
        case Op::DestResult:
            if (d == Dest::Object)
                s.dest = Dest::Body;
            break;
        case Op::DestPict:
            set(Dest::Body, Dest::Pict);
            if (s.dest == Dest::Pict) {
                s.finish = Finish::Pict;
                m_pict = Pict();
            }
            break;
        case Op::DestKeep:
            break;
        case Op::DestPn:
            set(Dest::Body, Dest::Pn);
            if (s.dest == Dest::Pn) {
                s.finish = Finish::Pn;
                m_pn = PnProps();
                m_pn.kind = 1;
            }
            break;
        case Op::DestPnTextBefore:
            set(Dest::Pn, Dest::PnTextBefore);
            break;
        case Op::DestPnTextAfter:
            set(Dest::Pn, Dest::PnTextAfter);
            break;
        case Op::DestListTable:
            set(Dest::Body, Dest::ListTable);
            break;
        case Op::DestList:
            set(Dest::ListTable, Dest::List);
            if (s.dest == Dest::List) {
                s.finish = Finish::List;
                m_list = ListDef();
            }
            break;
        case Op::DestListLevel:
            set(Dest::List, Dest::ListLevel);
            if (s.dest == Dest::ListLevel) {
                s.finish = Finish::ListLevel;
                m_level = ListLevelDef();
            }
            break;
        case Op::DestLevelText:
            set(Dest::ListLevel, Dest::LevelText);
            break;
        case Op::DestOverrideTable:
            set(Dest::Body, Dest::OverrideTable);
            break;
        case Op::DestOverride:
            set(Dest::OverrideTable, Dest::Override);
            if (s.dest == Dest::Override) {
                s.finish = Finish::Override;
                m_overrideList = 0;
                m_overrideLs = 0;
            }
            break;
        case Op::DestUpr:
            set(Dest::Body, Dest::Upr);
            break;
        case Op::DestUd:
            set(Dest::Upr, Dest::Body);
            break;
        default:
            break;
        }
    }

    void fontTableWord(Op op, int param)
    {
        switch (op) {
        case Op::Font:
            commitFont();
            m_fontNumber = std::max(param, 0);
            m_fontCharset = -1;
            m_fontCodePage = 0;
            break;
        case Op::FontCharset:
            m_fontCharset = param;
            break;
        case Op::FontCodePage:
            m_fontCodePage = param;
            break;
        case Op::Char:
        case Op::UnicodeSkip:
            break;
        default:
            break;
        }
    }

    void commitFont()
    {
        if (m_fontNumber < 0)
            return;
        FontEntry &f = m_fonts[m_fontNumber];
        f.name = m_fontName.trimmed();
        f.codePage = m_fontCodePage > 0 ? m_fontCodePage : CodePage::forCharset(m_fontCharset);
        m_fontNumber = -1;
        m_fontName.clear();
        m_formatValid = false;
        m_bodyCodePage = nullptr;
    }

    void colorWord(Op op, int param)
    {
        const int v = std::clamp(param, 0, 255);
        switch (op) {
        case Op::Red:
            m_color.setRed(v);
            break;
        case Op::Green:
            m_color.setGreen(v);
            break;
        case Op::Blue:
            m_color.setBlue(v);
            break;
        default:
            return;
        }
        if (!m_colorStarted)
            m_color.setAlpha(255);
        m_colorStarted = true;
    }

    void commitColor()
    {
        m_formatValid = false;
        m_colors.append(m_colorStarted ? m_color : QColor());
        m_color = QColor(0, 0, 0);
        m_colorStarted = false;
    }

    void pictWord(Op op, int param)
    {
        switch (op) {
        case Op::PictPng:
            m_pict.kind = 1;
            break;
        case Op::PictJpeg:
            m_pict.kind = 2;
            break;
        case Op::PictOther:
            m_pict.kind = 3;
            break;
        case Op::PictWidthGoal:
            m_pict.widthGoal = std::clamp(param, 0, kMaxTwips * 10);
            break;
        case Op::PictHeightGoal:
            m_pict.heightGoal = std::clamp(param, 0, kMaxTwips * 10);
            break;
        case Op::PictScaleX:
            m_pict.scaleX = std::clamp(param, 1, 1000);
            break;
        case Op::PictScaleY:
            m_pict.scaleY = std::clamp(param, 1, 1000);
            break;
        default:
            break;
        }
    }

    void pnWord(const Word &w, int param)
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
        case Op::UnicodeSkip:
            state().uc = std::clamp(param, 0, 16);
            break;
        default:
            break;
        }
    }

    // ---- text --------------------------------------------------------------------------

    int currentCodePage() const
    {
        if (dest() == Dest::FontTable) {
            const int cp = m_fontCodePage > 0 ? m_fontCodePage : CodePage::forCharset(m_fontCharset);
            return cp > 0 ? cp : m_docCodePage;
        }
        if (!m_stack.empty()) {
            const int f = m_stack.back().chr.font;
            const auto it = m_fonts.constFind(f < 0 ? m_defaultFont : f);
            if (it != m_fonts.constEnd() && it->codePage > 0)
                return it->codePage;
        }
        return m_docCodePage;
    }

    // The code page of the current font, remembered while the font stays the same.
    const CodePage &bodyCodePage()
    {
        const int font = m_stack.empty() ? -1 : m_stack.back().chr.font;
        if (!m_bodyCodePage || font != m_bodyCodePageFont) {
            m_bodyCodePage = &codePage(currentCodePage());
            m_bodyCodePageFont = font;
        }
        return *m_bodyCodePage;
    }

    const CodePage &codePage(int number)
    {
        auto it = m_codePages.find(number);
        if (it == m_codePages.end())
            it = m_codePages.emplace(number, std::make_unique<CodePage>(number)).first;
        return *it->second;
    }

    void addBytes(const char *data, qsizetype size)
    {
        if (size <= 0)
            return;
        const Dest d = dest();
        if (d == Dest::Skip || d == Dest::Object || d == Dest::Upr || d == Dest::ListTable ||
            d == Dest::List || d == Dest::ListLevel || d == Dest::OverrideTable || d == Dest::Override ||
            d == Dest::Pn)
            return;
        const CodePage &cp = d == Dest::FontTable ? codePage(currentCodePage()) : bodyCodePage();
        if (!cp.isSingleByte()) {
            m_bytes.append(data, size); // a lead byte may wait for its trail byte in the next token
            return;
        }
        if (d == Dest::Body) {
            // Spans of text hold no control bytes; a single \'hh may.
            if (size == 1 && isUnwanted(static_cast<unsigned char>(*data)))
                return;
            if (!bodyWritable())
                return;
            cp.decode(data, size, m_run);
            m_cellTab = false;
            return;
        }
        QString decoded;
        cp.decode(data, size, decoded);
        emitText(decoded);
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        QString decoded;
        codePage(currentCodePage()).decode(m_bytes.constData(), m_bytes.size(), decoded);
        m_bytes.clear();
        emitText(decoded);
    }

    void emitChar(char16_t c)
    {
        const QChar ch(c);
        emitText(QStringView(&ch, 1));
    }

    void emitText(QStringView text)
    {
        switch (dest()) {
        case Dest::Body:
            if (bodyWritable()) {
                appendClean(m_run, text);
                m_cellTab = false;
            }
            break;
        case Dest::FieldInst:
            if (m_fields[size_t(state().field)].instruction.size() < 4096)
                m_fields[size_t(state().field)].instruction.append(text);
            break;
        case Dest::FontTable:
            for (QChar c : text) {
                if (c == u';')
                    commitFont();
                else if (m_fontNumber >= 0 && m_fontName.size() < 256)
                    m_fontName.append(c);
            }
            break;
        case Dest::ColorTable:
            for (QChar c : text) {
                if (c == u';')
                    commitColor();
            }
            break;
        case Dest::LevelText:
            if (m_level.text.size() < 64)
                m_level.text.append(text);
            break;
        case Dest::PnTextBefore:
            if (m_pn.before.size() < 32)
                m_pn.before.append(text);
            break;
        case Dest::PnTextAfter:
            if (m_pn.after.size() < 32)
                m_pn.after.append(text);
            break;
        default:
            break;
        }
    }

    // Readies the body for text in the current formatting: starts a new run when the
    // formatting differs. False for hidden text.
    bool bodyWritable()
    {
        const CharProps &c = state().chr;
        if (c.hidden)
            return false;
        if (m_charDirty) {
            if (!(c == m_runProps)) {
                flushRun();
                m_runProps = c;
            }
            m_charDirty = false;
        }
        return true;
    }

    void flushRun()
    {
        if (m_run.isEmpty())
            return;
        m_pieces.push_back(Piece{m_runProps, std::move(m_run), -1});
        m_run = QString();
        m_run.reserve(128);
    }

    // Formats are cached by their properties: one QTextCharFormat per distinct run style.
    QTextCharFormat format(const CharProps &c)
    {
        if (!m_formatValid) {
            m_formats.clear();
            m_formatValid = true;
        }
        const auto cached = m_formats.constFind(c);
        if (cached != m_formats.constEnd())
            return *cached;
        QTextCharFormat f;
        const auto font = m_fonts.constFind(c.font < 0 ? m_defaultFont : c.font);
        if (font != m_fonts.constEnd() && !font->name.isEmpty())
            f.setFontFamilies({font->name});
        f.setFontPointSize(c.halfPoints / 2.0);
        if (c.bold)
            f.setFontWeight(QFont::Bold);
        if (c.italic)
            f.setFontItalic(true);
        if (c.underline)
            f.setFontUnderline(true);
        if (c.strike)
            f.setFontStrikeOut(true);
        if (c.foreground > 0 && c.foreground < m_colors.size() && m_colors[c.foreground].isValid())
            f.setForeground(m_colors[c.foreground]);
        if (c.background > 0 && c.background < m_colors.size() && m_colors[c.background].isValid())
            f.setBackground(m_colors[c.background]);
        if (c.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (c.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (c.caps == 1)
            f.setFontCapitalization(QFont::AllUppercase);
        else if (c.caps == 2)
            f.setFontCapitalization(QFont::SmallCaps);
        if (c.link > 0 && c.link <= m_links.size()) {
            f.setAnchor(true);
            f.setAnchorHref(m_links[c.link - 1]);
        }
        m_formats.insert(c, f);
        return f;
    }

    // ---- paragraphs and lists ----------------------------------------------------------

    void endParagraph()
    {
        flushRun();
        commitParagraph(state().para);
    }

    struct ListShape
    {
        int style = 0; // QTextListFormat::Style, 0 for none
        int indent = 1;
        int key = 0; // identity of a word-processor list level, 0 for RichEdit numbering
        QString prefix;
        QString suffix;
        bool hasAffixes = false;
    };

    static int bulletStyle(QStringView text)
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

    ListShape listShape(const ParaProps &p) const
    {
        ListShape shape;
        if (p.ls > 0) {
            shape.style = int(QTextListFormat::ListDisc);
            shape.indent = p.ilvl + 1;
            shape.key = p.ls * 16 + p.ilvl + 1;
            const auto o = m_overrides.find(p.ls);
            if (o == m_overrides.end())
                return shape;
            const auto l = m_lists.find(o->second);
            if (l == m_lists.end() || l->second.levels.empty())
                return shape;
            const ListLevelDef &level =
                l->second.levels[std::min<size_t>(p.ilvl, l->second.levels.size() - 1)];
            switch (level.nfc) {
            case 23:
                shape.style = bulletStyle(QStringView(level.text).mid(1));
                return shape;
            case 255:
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
        shape.indent = p.pn.level > 0 ? p.pn.level : std::max(1, (p.left + 360) / 720);
        if (p.pn.kind == 1) {
            shape.style = bulletStyle(p.pn.before);
        } else {
            shape.style = p.pn.style;
            shape.prefix = p.pn.before;
            shape.suffix = p.pn.after;
            shape.hasAffixes = !p.pn.after.isEmpty() || !p.pn.before.isEmpty();
        }
        return shape;
    }

    // A paragraph goes into the document once its \par says how it looks: the block is
    // inserted with its final format (and list) and then filled, so that nothing is set twice.
    void commitParagraph(const ParaProps &p)
    {
        const ListShape shape = listShape(p);
        QTextBlockFormat bf;
        if (p.align != 0)
            bf.setAlignment(Qt::Alignment(p.align));
        if (shape.style == 0) {
            if (p.left != 0)
                bf.setLeftMargin(p.left / kTwipsPerPixel);
            if (p.first != 0)
                bf.setTextIndent(p.first / kTwipsPerPixel);
        }
        if (p.right != 0)
            bf.setRightMargin(p.right / kTwipsPerPixel);
        if (p.before != 0)
            bf.setTopMargin(p.before / kTwipsPerPixel);
        if (p.after != 0)
            bf.setBottomMargin(p.after / kTwipsPerPixel);

        QTextList *list = nullptr;
        if (shape.style != 0) {
            if (shape.key != 0) {
                const auto it = m_wordLists.find(shape.key);
                if (it != m_wordLists.end() && it->second->format().style() == shape.style)
                    list = it->second;
            } else if (m_prevList && m_prevList->format().style() == shape.style &&
                       m_prevList->format().indent() == shape.indent && m_prevKey == 0) {
                list = m_prevList;
            }
            if (list)
                bf.setObjectIndex(list->objectIndex());
        }
        if (m_paragraphs++ == 0)
            m_cursor.setBlockFormat(bf);
        else
            m_cursor.insertBlock(bf, format(m_pieces.empty() ? state().chr : m_pieces.front().props));
        if (shape.style != 0 && !list) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::Style(shape.style));
            lf.setIndent(shape.indent);
            if (shape.hasAffixes) {
                lf.setNumberPrefix(shape.prefix);
                lf.setNumberSuffix(shape.suffix);
            }
            list = m_cursor.createList(lf);
            if (shape.key != 0)
                m_wordLists[shape.key] = list;
        }
        m_prevList = list;
        m_prevKey = shape.key;

        int runs = 0;
        QTextCharFormat last;
        for (Piece &piece : m_pieces) {
            if (piece.image >= 0) {
                m_cursor.insertImage(m_images[size_t(piece.image)]);
                ++runs;
            } else if (runs < kMaxRunsPerParagraph) {
                last = format(piece.props);
                m_cursor.insertText(piece.text, last);
                ++runs;
            } else {
                // The same format: joins the run before it.
                m_cursor.insertText(piece.text, last);
            }
        }
        m_pieces.clear();
    }

    // ---- pictures ----------------------------------------------------------------------

    void finishPicture()
    {
        Pict pict = std::move(m_pict);
        m_pict = Pict();
        if ((pict.kind != 1 && pict.kind != 2) || pict.data.isEmpty() || m_stack.empty() ||
            dest() != Dest::Body)
            return;
        QBuffer buffer(&pict.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, pict.kind == 1 ? "png" : "jpeg");
        const QSize size = reader.size();
        const qint64 pixels = qint64(size.width()) * size.height();
        if (!size.isValid() || pixels > kMaxImagePixels || m_pixels + pixels > kMaxDocumentPixels)
            return;
        m_pixels += pixels;
        const QImage image = reader.read();
        if (image.isNull())
            return;
        qreal width = pict.widthGoal > 0 ? pict.widthGoal / kTwipsPerPixel : image.width();
        qreal height = pict.heightGoal > 0 ? pict.heightGoal / kTwipsPerPixel : image.height();
        width = std::clamp(width * pict.scaleX / 100.0, 1.0, 10000.0);
        height = std::clamp(height * pict.scaleY / 100.0, 1.0, 10000.0);

        if (!bodyWritable())
            return;
        flushRun();
        const QString name = QStringLiteral("rtf-image-%1").arg(++m_imageCount);
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.merge(format(state().chr));
        f.setName(name);
        f.setWidth(width);
        f.setHeight(height);
        m_images.push_back(f);
        m_pieces.push_back(Piece{state().chr, {}, int(m_images.size() - 1)});
    }

    // ---- end ---------------------------------------------------------------------------

    void finishDocument()
    {
        // A truncated file: close what is open so that pictures and fields end properly.
        m_overflow = 0;
        while (!m_stack.empty()) {
            flushBytes();
            closeGroup();
        }
        flushBytes();
        flushRun();
        // The last paragraph needs no \par of its own; a last \par ends the document.
        if (!m_pieces.empty() || m_paragraphs == 0)
            commitParagraph(m_last.para);
    }

    QTextDocument &m_doc;
    QTextCursor m_cursor;
    const char *m_p;
    const char *m_end;

    std::vector<State> m_stack;
    State m_last;
    int m_overflow = 0;
    int m_skip = 0;
    bool m_ignorable = false;

    int m_docCodePage = 1252;
    int m_defaultFont = 0;
    std::map<int, std::unique_ptr<CodePage>> m_codePages;
    QByteArray m_bytes;
    const CodePage *m_bodyCodePage = nullptr;
    int m_bodyCodePageFont = -1;

    QHash<int, FontEntry> m_fonts;
    int m_fontNumber = -1;
    int m_fontCharset = -1;
    int m_fontCodePage = 0;
    QString m_fontName;

    QList<QColor> m_colors;
    QColor m_color{0, 0, 0};
    bool m_colorStarted = false;

    std::vector<Field> m_fields;
    QStringList m_links;

    Pict m_pict;
    int m_imageCount = 0;
    qint64 m_pixels = 0; // decoded so far: a few small files must not fill the memory

    PnProps m_pn;
    ListDef m_list;
    ListLevelDef m_level;
    std::map<int, ListDef> m_lists;
    std::map<int, int> m_overrides;
    int m_overrideList = 0;
    int m_overrideLs = 0;
    std::map<int, QTextList *> m_wordLists;
    QTextList *m_prevList = nullptr;
    int m_prevKey = 0;

    // The paragraph being read: its runs and pictures, inserted at its end.
    struct Piece
    {
        CharProps props;
        QString text;
        int image; // index into m_images, -1 for text
    };
    std::vector<QTextImageFormat> m_images;
    std::vector<Piece> m_pieces;
    int m_paragraphs = 0;
    QString m_run;
    CharProps m_runProps;
    bool m_charDirty = true;
    bool m_cellTab = false;

    QHash<CharProps, QTextCharFormat> m_formats;
    bool m_formatValid = false;
};

} // namespace

bool isRtf(const QByteArray &data)
{
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

bool readRtf(QTextDocument &document, const QByteArray &data)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    const bool rtf = isRtf(data);
    if (rtf) {
        Reader reader(document, data);
        reader.run();
    }
    document.setUndoRedoEnabled(undo);
    return rtf;
}

} // namespace corvidel::richtext
