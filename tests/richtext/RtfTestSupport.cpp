/*
 * Helpers for the RTF tests. They read fixtures from the source tree and read documents from RTF
 * over a chosen default font. describeLines turns a QTextDocument into one text line per block, so
 * two documents can be compared as strings. It walks each block and its fragments, and turns the
 * block's layout and each run's character format into short tags through listName and
 * runAttributes. describe joins those lines, while formatOf and blockTexts give narrower views of
 * the same walk over blocks. Attributes are reported against the document's default font, so both
 * documents in a comparison need the same base font.
 */
#include "RtfTestSupport.h"

#include "TestSupport.h"
#include "richtext/Rtf.h"

#include <QTextBlock>
#include <QTextList>

namespace corvidel::test {

QByteArray rtfFixture(const QString &name)
{
    // The directory is fixed at build time by CORVIDEL_SOURCE_DIR, so fixtures are found wherever
    // the test binary runs; name is appended as given.
    return readAll(QStringLiteral(CORVIDEL_SOURCE_DIR "/tests/fixtures/rtf/") + name);
}

QFont baseFont(const QString &family, int pointSize)
{
    QFont font(family);
    font.setPointSize(pointSize);
    return font;
}

std::unique_ptr<QTextDocument> readRtfDocument(const QByteArray &rtf, const QFont &base)
{
    auto doc = std::make_unique<QTextDocument>();
    // The default font is set before reading, so runs with no explicit size or family match it and
    // runAttributes leaves them out.
    doc->setDefaultFont(base);
    richtext::readRtf(*doc, rtf);
    return doc;
}

namespace {

QString listName(QTextListFormat::Style s)
{
    switch (s) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("disc");
    case QTextListFormat::ListCircle:
        return QStringLiteral("circle");
    case QTextListFormat::ListSquare:
        return QStringLiteral("square");
    case QTextListFormat::ListDecimal:
        return QStringLiteral("decimal");
    case QTextListFormat::ListLowerAlpha:
        return QStringLiteral("loweralpha");
    case QTextListFormat::ListUpperAlpha:
        return QStringLiteral("upperalpha");
    case QTextListFormat::ListLowerRoman:
        return QStringLiteral("lowerroman");
    case QTextListFormat::ListUpperRoman:
        return QStringLiteral("upperroman");
    // Any other style gets the generic tag "list".
    default:
        return QStringLiteral("list");
    }
}

QString visible(QString text)
{
    // Tabs and QChar::LineSeparator (a soft break inside a block) are escaped so that each block
    // stays on a single description line.
    return text.replace(u'\t', QLatin1String("\\t")).replace(QChar::LineSeparator, QLatin1String("\\n"));
}

QString runAttributes(const QTextDocument &doc, const QTextCharFormat &f)
{
    QStringList a;
    if (f.isImageFormat()) {
        const QTextImageFormat img = f.toImageFormat();
        a << QStringLiteral("img:%1x%2").arg(qRound(img.width())).arg(qRound(img.height()));
    }
    // Any weight from DemiBold up counts as bold and gives "b".
    if (f.fontWeight() >= QFont::DemiBold)
        a << QStringLiteral("b");
    if (f.fontItalic())
        a << QStringLiteral("i");
    if (f.fontUnderline())
        a << QStringLiteral("u");
    if (f.fontStrikeOut())
        a << QStringLiteral("s");
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        a << QStringLiteral("sup");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        a << QStringLiteral("sub");
    if (f.fontCapitalization() == QFont::AllUppercase)
        a << QStringLiteral("caps");
    if (f.fontCapitalization() == QFont::SmallCaps)
        a << QStringLiteral("smallcaps");
    // A run with no explicit point size inherits the default, so only a size that was set and
    // differs appears; for example, 8 over a 12 pt default gives "8pt".
    const qreal size =
        f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : doc.defaultFont().pointSizeF();
    if (size != doc.defaultFont().pointSizeF())
        a << QStringLiteral("%1pt").arg(size);
    const QStringList families = f.fontFamilies().toStringList();
    // Only the first family is compared and reported.
    if (!families.isEmpty() && families.first() != doc.defaultFont().family())
        a << families.first();
    // A colour appears whenever its brush property is set at all, as #rrggbb, so an explicit black
    // still shows while an unset colour does not.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        a << f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        a << QStringLiteral("bg") + f.background().color().name();
    if (f.isAnchor())
        a << QStringLiteral("->") + f.anchorHref();
    return a.join(u',');
}

} // namespace

QStringList describeLines(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        QStringList layout;
        // Left alignment adds no tag. At most one of centre, right and justify is reported,
        // checked in that order.
        const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            layout << QStringLiteral("center");
        else if (align & Qt::AlignRight)
            layout << QStringLiteral("right");
        else if (align & Qt::AlignJustify)
            layout << QStringLiteral("justify");
        // Style name and indent are joined, so a disc list at indent 1 gives "disc1".
        if (QTextList *list = block.textList())
            layout << listName(list->format().style()) + QString::number(list->format().indent());
        // Each margin appears only when it is non-zero.
        if (bf.leftMargin() != 0)
            layout << QStringLiteral("left%1").arg(bf.leftMargin());
        if (bf.textIndent() != 0)
            layout << QStringLiteral("first%1").arg(bf.textIndent());
        if (bf.rightMargin() != 0)
            layout << QStringLiteral("right%1").arg(bf.rightMargin());
        if (bf.topMargin() != 0)
            layout << QStringLiteral("above%1").arg(bf.topMargin());
        if (bf.bottomMargin() != 0)
            layout << QStringLiteral("below%1").arg(bf.bottomMargin());

        QStringList runs;
        QString lastAttributes;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString attributes = runAttributes(doc, fragment.charFormat());
            const QString text = fragment.charFormat().isImageFormat() ? QString() : visible(fragment.text());
            // Adjacent fragments with equal attributes merge, so one run split into several
            // fragments describes the same. Image runs never merge, so each picture stays its own
            // entry.
            if (!runs.isEmpty() && attributes == lastAttributes && !attributes.startsWith(u"img")) {
                runs.last() += text;
                continue;
            }
            // A run without attributes is bare text; otherwise its tags come first in brackets, as
            // in "[b]bold".
            runs << (attributes.isEmpty() ? text : u'[' + attributes + u']' + text);
            lastAttributes = attributes;
        }
        // Layout tags, then ": ", then runs separated by "|". A plain block holding "a" gives ":
        // a", and an empty block gives ": ".
        lines << layout.join(u',') + QStringLiteral(": ") + runs.join(u'|');
    }
    return lines;
}

QString describe(const QTextDocument &doc)
{
    return describeLines(doc).join(u'\n');
}

QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // Matches within one fragment only; text that spans two fragments is not found.
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
        }
    }
    // With no match, a default-constructed, invalid format is returned.
    return {};
}

QStringList blockTexts(const QTextDocument &doc)
{
    QStringList texts;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

} // namespace corvidel::test
