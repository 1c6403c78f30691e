// The RTF writer: RichEdit's shapes (\pn bullets, \highlight) so that WordPad-class readers
// and office suites both understand the file; text above 127 as Windows-1252 bytes where the
// code page has them, else \uN with '?' for readers that know no Unicode.
#include "Rtf.h"

#include "platform/RtfOutput.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <cmath>

namespace corvidel::richtext {

namespace {

// At 1440 twips to the inch, 15 twips per pixel assumes 96 pixels per inch.
constexpr int kTwipsPerPixel = 15;
// Each list level indents by half an inch.
constexpr int kListIndentTwips = 720;

// The character properties a run is written with; font and colours are indices into the writer's
// own tables, and colour 0 is the reader's default.
struct RunProps
{
    int font = 0;
    int halfPoints = 24;
    int foreground = 0;
    int background = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    quint8 vertical = 0;
    quint8 caps = 0;
    bool operator==(const RunProps &) const = default;
};

bool isBulletStyle(QTextListFormat::Style s)
{
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle ||
           s == QTextListFormat::ListSquare;
}

// Clamping to ±1e6 pixels keeps the int conversion from overflowing; lround rounds halves away
// from zero, so 2.5 pixels gives 37.5 and then 38 twips.
int twips(qreal pixels)
{
    return int(std::lround(std::clamp(pixels, -1e6, 1e6) * kTwipsPerPixel));
}

class Writer
{
public:
    // Registering the default family first gives it index 0, the font that \deff0 names and that
    // runs without a family use.
    explicit Writer(const QTextDocument &doc) : m_doc(doc)
    {
        const QFont font = doc.defaultFont();
        m_defaultFamily = font.family();
        // A 10.5-point font gives 21 half-points; a font sized in pixels has no point size and
        // falls back to 24.
        m_defaultHalfPoints = font.pointSizeF() > 0 ? int(std::lround(font.pointSizeF() * 2)) : 24;
        fontIndex(m_defaultFamily);
    }

    // The body is written first because writing it fills the font and colour tables that the
    // header must list before it.
    QByteArray run()
    {
        m_out.bytes().reserve(m_doc.characterCount() * 2 + 256);
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next())
            writeBlock(block);

        QByteArray rtf;
        rtf.reserve(m_out.bytes().size() + 512);
        rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            QByteArray name;
            // Swapping in an empty buffer makes text() escape the font name into name rather than
            // into the body; the second swap puts the body back.
            m_out.swapBytes(name);
            // Semicolons are removed because a semicolon ends a font table entry.
            text(QString(m_fonts[i]).remove(u';'));
            m_out.swapBytes(name);
            rtf += name + ";}";
        }
        // The empty first colour entry is index 0, the default colour, which is why colorIndex
        // numbers colours from 1.
        rtf += "}\r\n{\\colortbl ;";
        for (QRgb c : std::as_const(m_colors)) {
            rtf += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
                   "\\blue" + QByteArray::number(qBlue(c)) + ';';
        }
        rtf += "}\r\n\\viewkind4\\uc1";
        rtf += m_out.bytes();
        rtf += "}\r\n";
        return rtf;
    }

private:
    // ---- output ------------------------------------------------------------------------

    void word(const char *name) { m_out.word(name); }
    void word(const char *name, int value) { m_out.word(name, value); }
    void raw(const char *bytes) { m_out.raw(bytes); }
    void literal(char c) { m_out.literal(c); }
    void text(QStringView s) { m_out.text(s); }

    // ---- tables ------------------------------------------------------------------------

    int fontIndex(const QString &family)
    {
        // Indices are handed out in order of first use, so a family's position in m_fonts is its
        // \f number.
        const auto it = m_fontIndex.constFind(family);
        if (it != m_fontIndex.constEnd())
            return *it;
        const int index = int(m_fonts.size());
        m_fonts.append(family);
        m_fontIndex.insert(family, index);
        return index;
    }

    int colorIndex(const QBrush &brush)
    {
        // A brush with no style writes as colour 0, the reader's default.
        if (brush.style() == Qt::NoBrush)
            return 0;
        // Alpha is forced opaque, so two colours that differ only in alpha share one entry.
        const QRgb rgb = brush.color().rgb() | 0xFF000000u;
        const auto it = m_colorIndex.constFind(rgb);
        if (it != m_colorIndex.constEnd())
            return *it;
        // Appending before taking the size numbers the first colour 1.
        m_colors.append(rgb);
        const int index = int(m_colors.size());
        m_colorIndex.insert(rgb, index);
        return index;
    }

    // ---- blocks ------------------------------------------------------------------------

    RunProps propsFor(const QTextCharFormat &f)
    {
        RunProps p;
        QStringList families = f.fontFamilies().toStringList();
        // When the families list is empty, the single font-family property is used instead.
        if (families.isEmpty() && f.hasProperty(QTextFormat::FontFamily))
            families << f.stringProperty(QTextFormat::FontFamily);
        // A missing or empty family writes as font 0, the document's default family.
        p.font = families.isEmpty() || families.first().isEmpty() ? 0 : fontIndex(families.first());
        // Sizes are capped at 1638 points, which is 3276 half-points, the same ceiling the reader
        // puts on \fs; formats without a size use the document default.
        p.halfPoints = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0
                           ? int(std::lround(std::min(f.fontPointSize(), 1638.0) * 2))
                           : m_defaultHalfPoints;
        // RTF bold is only on or off, so DemiBold and anything heavier write as bold.
        p.bold = f.fontWeight() >= QFont::DemiBold;
        p.italic = f.fontItalic();
        p.underline = f.fontUnderline();
        p.strike = f.fontStrikeOut();
        if (f.hasProperty(QTextFormat::ForegroundBrush))
            p.foreground = colorIndex(f.foreground());
        if (f.hasProperty(QTextFormat::BackgroundBrush))
            p.background = colorIndex(f.background());
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            p.vertical = 1;
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            p.vertical = 2;
        if (f.fontCapitalization() == QFont::AllUppercase)
            p.caps = 1;
        else if (f.fontCapitalization() == QFont::SmallCaps)
            p.caps = 2;
        return p;
    }

    // Only properties that differ from m_cur are written, and then t becomes current, so m_cur
    // must always match what a reader holds at this point in the output.
    void switchTo(const RunProps &t)
    {
        RunProps &c = m_cur;
        if (t.font != c.font)
            word("f", t.font);
        if (t.halfPoints != c.halfPoints)
            word("fs", t.halfPoints);
        if (t.bold != c.bold)
            word(t.bold ? "b" : "b0");
        if (t.italic != c.italic)
            word(t.italic ? "i" : "i0");
        if (t.underline != c.underline)
            word(t.underline ? "ul" : "ulnone");
        if (t.strike != c.strike)
            word(t.strike ? "strike" : "strike0");
        if (t.foreground != c.foreground)
            word("cf", t.foreground);
        if (t.background != c.background)
            word("highlight", t.background);
        if (t.vertical != c.vertical)
            word(t.vertical == 1 ? "super" : t.vertical == 2 ? "sub" : "nosupersub");
        if (t.caps != c.caps) {
            // A change between the two kinds of capitals first switches off the old kind and then
            // switches on the new one.
            if (c.caps != 0)
                word(c.caps == 1 ? "caps0" : "scaps0");
            if (t.caps != 0)
                word(t.caps == 1 ? "caps" : "scaps");
        }
        c = t;
    }

    void writeBlock(const QTextBlock &block)
    {
        const QTextBlockFormat bf = block.blockFormat();
        QTextList *list = block.textList();
        // \pard clears the previous paragraph's settings; character properties are not reset, so
        // m_cur stays valid across blocks.
        word("pard");
        // Only horizontal bits count, and left alignment writes nothing because that is what \pard
        // leaves.
        const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            word("qc");
        else if (align & (Qt::AlignRight | Qt::AlignTrailing))
            word("qr");
        else if (align & Qt::AlignJustify)
            word("qj");
        if (list) {
            // A list item hangs its mark 360 twips left of the text, which sits 720 twips per
            // level with the level clamped from 1 to 9, so indent 2 gives \li1440 with the mark at
            // 1080.
            word("fi", -360);
            word("li", kListIndentTwips * std::clamp(list->format().indent(), 1, 9));
        } else {
            // Outside a list, the left indent is the left margin plus the indent level times the
            // document's indent width, all in pixels.
            const qreal indent = bf.indent() * m_doc.indentWidth();
            if (bf.leftMargin() + indent != 0)
                word("li", twips(bf.leftMargin() + indent));
            if (bf.textIndent() != 0)
                word("fi", twips(bf.textIndent()));
        }
        if (bf.rightMargin() != 0)
            word("ri", twips(bf.rightMargin()));
        if (bf.topMargin() != 0)
            word("sb", twips(bf.topMargin()));
        if (bf.bottomMargin() != 0)
            word("sa", twips(bf.bottomMargin()));
        if (list)
            writeNumbering(block, list);

        QString href;
        bool linkOpen = false;
        RunProps beforeLink;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat cf = fragment.charFormat();
            const QString fragmentHref = cf.isAnchor() ? cf.anchorHref() : QString();
            // A link ends where the next fragment has another address or none; "}}}" closes the
            // result's inner group, \fldrslt and \field, and the reader drops whatever the link's
            // group set, so m_cur goes back to beforeLink.
            if (linkOpen && fragmentHref != href) {
                raw("}}}");
                m_cur = beforeLink;
                linkOpen = false;
            }
            if (!linkOpen && !fragmentHref.isEmpty()) {
                href = fragmentHref;
                beforeLink = m_cur;
                raw("{\\field{\\*\\fldinst{HYPERLINK \"");
                QString escaped = href;
                // Backslashes are doubled and quotes become %22, so the address cannot end the
                // quoted argument early.
                escaped.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("%22"));
                text(escaped);
                raw("\"}}{\\fldrslt{");
                linkOpen = true;
            }
            // Each character of an image fragment is one image, so a fragment of length 2 writes
            // the picture twice; images skip switchTo and leave the run properties as they were.
            if (cf.isImageFormat()) {
                for (qsizetype i = 0; i < fragment.length(); ++i)
                    writeImage(cf.toImageFormat());
                continue;
            }
            switchTo(propsFor(cf));
            text(fragment.text());
        }
        // A link still open at the end of the block is closed before \par.
        if (linkOpen) {
            raw("}}}");
            m_cur = beforeLink;
        }
        // A block of length 1 holds only its separator; switching to the block's own format makes
        // \par carry that format, such as its size.
        if (block.length() <= 1)
            switchTo(propsFor(block.charFormat())); // an empty line keeps its height
        word("par");
        raw("\r\n");
    }

    // RichEdit's numbering: the \pntext a reader without lists shows, then the \pn group.
    void writeNumbering(const QTextBlock &block, QTextList *list)
    {
        // Numbered marks are Qt's own item text; for bullets, a circle writes "o", a square writes
        // U+25AA and any other bullet style writes U+2022.
        const QTextListFormat lf = list->format();
        const bool bullet = isBulletStyle(lf.style());
        QString mark;
        if (!bullet)
            mark = list->itemText(block);
        else if (lf.style() == QTextListFormat::ListCircle)
            mark = QStringLiteral("o");
        else if (lf.style() == QTextListFormat::ListSquare)
            mark = QString(QChar(0x25AA));
        else
            mark = QString(QChar(0x2022));
        // The mark and a tab go out as plain \pntext for readers without lists, and the ignorable
        // \*\pn group that follows describes the numbering to readers with them.
        raw("{\\pntext\\f0 ");
        text(mark);
        word("tab");
        raw("}{\\*\\pn");
        if (bullet) {
            word("pnlvlblt");
            word("pnf0");
            word("pnindent0");
            raw("{\\pntxtb ");
            text(mark);
            raw("}");
        } else {
            word("pnlvlbody");
            word("pnf0");
            word("pnindent0");
            // Numbering always restarts at 1 in the \pn group.
            word("pnstart", 1);
            switch (lf.style()) {
            case QTextListFormat::ListLowerAlpha:
                word("pnlcltr");
                break;
            case QTextListFormat::ListUpperAlpha:
                word("pnucltr");
                break;
            case QTextListFormat::ListLowerRoman:
                word("pnlcrm");
                break;
            case QTextListFormat::ListUpperRoman:
                word("pnucrm");
                break;
            default:
                word("pndec");
                break;
            }
            if (!lf.numberPrefix().isEmpty()) {
                raw("{\\pntxtb ");
                text(lf.numberPrefix());
                raw("}");
            }
            // Qt shows "." when the list sets no suffix of its own.
            raw("{\\pntxta ");
            text(lf.hasProperty(QTextFormat::ListNumberSuffix) ? lf.numberSuffix() : QStringLiteral("."));
            raw("}");
        }
        raw("}");
    }

    // Images are looked up among the document's resources by their name and always re-encoded as
    // PNG.
    void writeImage(const QTextImageFormat &f)
    {
        const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage image;
        // A QImage, a QPixmap or encoded bytes are accepted; any other resource, or bytes that
        // fail to decode or encode, writes nothing.
        if (resource.canConvert<QImage>() && resource.typeId() == QMetaType::QImage)
            image = resource.value<QImage>();
        else if (resource.typeId() == QMetaType::QPixmap)
            image = resource.value<QPixmap>().toImage();
        else if (resource.typeId() == QMetaType::QByteArray)
            image = QImage::fromData(resource.toByteArray());
        if (image.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return;
        // The format's width and height in pixels set the shown size when positive, otherwise the
        // image's own size does; \picw and \pich always give the source pixels.
        const qreal width = f.width() > 0 ? f.width() : image.width();
        const qreal height = f.height() > 0 ? f.height() : image.height();
        raw("{\\pict");
        word("pngblip");
        word("picw", image.width());
        word("pich", image.height());
        word("picwgoal", twips(width));
        word("pichgoal", twips(height));
        raw("\r\n");
        const QByteArray hex = png.toHex();
        // The hex goes straight into the buffer, past escaping, in lines of 128 characters, which
        // is 64 bytes of PNG each.
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            m_out.bytes().append(hex.constData() + i, std::min<qsizetype>(128, hex.size() - i));
            m_out.bytes() += "\r\n";
        }
        raw("}");
    }

    const QTextDocument &m_doc;
    RtfOutput m_out;
    // The run properties the output currently sets; it starts at RunProps defaults, so the first
    // run writes \fs whenever the document default differs from 24.
    RunProps m_cur;
    QString m_defaultFamily;
    int m_defaultHalfPoints = 24;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
};

} // namespace

// Each call uses a fresh Writer, so its font and colour tables start empty.
QByteArray writeRtf(const QTextDocument &document)
{
    return Writer(document).run();
}

} // namespace corvidel::richtext
