// The body text being read: formats made from character properties (one per distinct run
// style), pictures added as resources, and each paragraph inserted with its final format.
#include "RtfBody.h"

#include "RtfColours.h"
#include "RtfFields.h"
#include "RtfFonts.h"
#include "RtfLists.h"

#include <QImage>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace corvidel::richtext::detail {

// The cursor starts at position 0 of the document; fonts, colours and fields are only read, while
// lists are updated as paragraphs create and use them.
RtfBody::RtfBody(QTextDocument &document, const RtfFonts &fonts, const RtfColours &colours,
                 const RtfFields &fields, RtfLists &lists)
    : m_doc(document), m_cursor(&document), m_fonts(fonts), m_colours(colours), m_fields(fields),
      m_lists(lists)
{}

void RtfBody::dropCellTab()
{
    // The tab may still be in the pending run or, when a format change or picture flushed the run,
    // at the end of the last piece; m_cellTab is cleared by any text added after the tab, so only
    // a trailing cell tab is dropped.
    if (m_cellTab && m_run.endsWith(u'\t'))
        m_run.chop(1);
    else if (m_cellTab && m_run.isEmpty() && !m_pieces.empty() && m_pieces.back().text.endsWith(u'\t'))
        m_pieces.back().text.chop(1);
}

void RtfBody::addImage(const QImage &image, qreal width, qreal height, const CharProps &c)
{
    if (!writable(c))
        return;
    // Flushing first keeps the text typed before the picture ahead of it in the paragraph's piece
    // order.
    flushRun();
    // Names count from 1 per body (rtf-image-1, rtf-image-2, …); the image format refers to the
    // resource by this same URL.
    const QString name = QStringLiteral("rtf-image-%1").arg(++m_imageCount);
    m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    // Merging the run's character format gives the picture the run's anchor and other character
    // properties.
    f.merge(format(c));
    f.setName(name);
    f.setWidth(width);
    f.setHeight(height);
    m_images.push_back(f);
    m_pieces.push_back(Piece{c, {}, int(m_images.size() - 1)});
}

void RtfBody::finish(const ParaProps &p, const CharProps &current)
{
    flushRun();
    // A trailing \par has already committed and cleared its pieces, so no extra empty paragraph is
    // added; a document with no paragraph at all still gets its single block formatted.
    if (!m_pieces.empty() || m_paragraphs == 0)
        commitParagraph(p, current);
}

// Formats are cached by their properties: one QTextCharFormat per distinct run style.
QTextCharFormat RtfBody::format(const CharProps &c)
{
    // The cache is emptied lazily, on the first format request after tablesChanged, since a font
    // or colour table change makes every cached format stale.
    if (!m_formatValid) {
        m_formats.clear();
        m_formatValid = true;
    }
    const auto cached = m_formats.constFind(c);
    if (cached != m_formats.constEnd())
        return *cached;
    QTextCharFormat f;
    // An unknown font number, or a font with no name, leaves the family unset so the document's
    // default applies.
    const FontEntry *font = m_fonts.find(c.font);
    if (font && !font->name.isEmpty())
        f.setFontFamilies({font->name});
    // \fs counts half-points: \fs24 gives 12 pt.
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.underline)
        f.setFontUnderline(true);
    if (c.strike)
        f.setFontStrikeOut(true);
    // Index 0 and numbers beyond the table give an invalid colour, so no foreground or background
    // is set and the default shows.
    if (const QColor colour = m_colours.at(c.foreground); colour.isValid())
        f.setForeground(colour);
    if (const QColor colour = m_colours.at(c.background); colour.isValid())
        f.setBackground(colour);
    // vertical 1 is superscript and 2 subscript; caps 1 is all capitals and 2 small caps; any
    // other value leaves the property unset.
    if (c.vertical == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (c.caps == 1)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (c.caps == 2)
        f.setFontCapitalization(QFont::SmallCaps);
    if (const QString *href = m_fields.link(c.link)) {
        f.setAnchor(true);
        f.setAnchorHref(*href);
    }
    m_formats.insert(c, f);
    return f;
}

// A paragraph goes into the document once its \par says how it looks: the block is
// inserted with its final format (and list) and then filled, so that nothing is set twice.
void RtfBody::commitParagraph(const ParaProps &p, const CharProps &current)
{
    const ListShape shape = m_lists.shape(p);
    QTextBlockFormat bf;
    if (p.align != 0)
        bf.setAlignment(Qt::Alignment(p.align));
    // Left and first-line indents apply only outside lists; a list paragraph takes its indentation
    // from the list format's indent.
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

    // Setting the object index in the block format puts the new block into the continued list as
    // it is inserted.
    QTextList *list = m_lists.continued(shape);
    if (list)
        bf.setObjectIndex(list->objectIndex());
    // The first paragraph reuses the block every QTextDocument already holds; later ones insert a
    // block whose character format comes from the first piece, or from `current` when the
    // paragraph is empty.
    if (m_paragraphs++ == 0)
        m_cursor.setBlockFormat(bf);
    else
        m_cursor.insertBlock(bf, format(m_pieces.empty() ? current : m_pieces.front().props));
    // The list is created only after the block exists, since createList applies to the cursor's
    // block; it is then recorded so later paragraphs of the same shape can continue it.
    if (shape.style != 0 && !list) {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::Style(shape.style));
        lf.setIndent(shape.indent);
        if (shape.hasAffixes) {
            lf.setNumberPrefix(shape.prefix);
            lf.setNumberSuffix(shape.suffix);
        }
        list = m_cursor.createList(lf);
        m_lists.created(list, shape);
    }
    m_lists.used(list, shape);

    // Pictures always count as runs and are inserted in their own format; text past
    // kMaxRunsPerParagraph runs reuses `last`, so with 300 text runs the final 44 take the 256th
    // run's format.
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
    // Pieces are cleared for the next paragraph; m_images is kept, so piece indices stay valid
    // across the whole document.
    m_pieces.clear();
}

} // namespace corvidel::richtext::detail
