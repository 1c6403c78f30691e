/*
 * Checks the RTF reader against saved fixture files and against short inline snippets.
 * Table-driven tests feed each snippet through readRtfDocument and compare either the paragraph
 * texts joined by '|' or the describe summary. In the expected strings, that summary shows the
 * block format before ': ' and the runs separated by '|', with character formats in brackets.
 * Further tests cover pictures and their sizes, list numbering and affixes, rejecting non-RTF
 * input, and reading into a document that already holds text.
 */
#include "RtfTestSupport.h"
#include "richtext/Rtf.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::blockTexts;
using corvidel::test::describe;
using corvidel::test::describeLines;
using corvidel::test::readRtfDocument;
using corvidel::test::rtfFixture;

namespace {

QTextBlock blockAt(const QTextDocument &doc, int n)
{
    return doc.findBlockByNumber(n);
}

// Fails the current test and names the text when no run holds it, yet still returns the invalid
// format so the caller's own comparison can run.
QTextCharFormat formatOfText(const QTextDocument &doc, const QString &text)
{
    const QTextCharFormat f = test::formatOf(doc, text);
    EXPECT_TRUE(f.isValid()) << "no run holds " << text.toStdString();
    return f;
}

} // namespace

TEST(RtfReader, WordPadFileAsRichEditWritesIt)
{
    const QByteArray rtf = rtfFixture(QStringLiteral("wordpad.rtf"));
    // The fixture ends in a NUL byte, which the reader must ignore after the closing brace.
    ASSERT_TRUE(rtf.endsWith('\0'));
    const auto doc = readRtfDocument(rtf, test::baseFont(QStringLiteral("Arial"), 10));
    const QStringList expected = {
        QStringLiteral(": Plain |[b]bold| |[i]italic| |[u]underline| |[#ff0000]red| |[14pt,#0000ff]big blue"),
        QStringLiteral("center: centred"),
        QStringLiteral("right: right"),
        QStringLiteral("disc1: first bullet"),
        QStringLiteral("disc1: second bullet"),
        QStringLiteral("decimal1: step one"),
        QStringLiteral("decimal1: step two"),
        QStringLiteral(
            ": caf\u00e9 costs \u20ac20 \u2013 \u201cquoted\u201d\\tGreek \u03a9\u03b1\\nnext line"),
        QStringLiteral(": "),
    };
    EXPECT_EQ(describeLines(*doc), expected);
    // Each run of bulleted or numbered paragraphs is one list, numbered in order.
    EXPECT_EQ(blockAt(*doc, 3).textList(), blockAt(*doc, 4).textList());
    ASSERT_NE(blockAt(*doc, 6).textList(), nullptr);
    EXPECT_EQ(blockAt(*doc, 6).textList()->itemText(blockAt(*doc, 6)), QStringLiteral("2."));
    // The bullet list ending at block 4 and the numbered list starting at block 5 must be separate
    // lists.
    EXPECT_NE(blockAt(*doc, 4).textList(), blockAt(*doc, 5).textList());
}

TEST(RtfReader, RichEditFileInAnotherCodePageUsesEachFontsCharset)
{
    // Cyrillic and Latin text come from fonts with different charsets; the expected text holds
    // only if each run's bytes are decoded with the charset of its font.
    const auto doc = readRtfDocument(rtfFixture(QStringLiteral("richedit-cyrillic.rtf")));
    EXPECT_EQ(blockTexts(*doc),
              QStringList{QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442, caf\u00e9 \u0451\u0436")});
    EXPECT_EQ(formatOfText(*doc, QStringLiteral("\u041f")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Arial CYR")});
    EXPECT_EQ(formatOfText(*doc, QStringLiteral("caf")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Arial")});
}

TEST(RtfReader, WordProcessorFileShowsOnlyTheBody)
{
    const auto doc =
        readRtfDocument(rtfFixture(QStringLiteral("word.rtf")), test::baseFont(QStringLiteral("Arial"), 11));
    // Block 9 holds only the object replacement character standing for a picture, which is checked
    // as a 40x30 image below.
    const QString objectReplacement(QChar::ObjectReplacementCharacter);
    const QStringList expected = {
        QStringLiteral("Quarterly note"),
        QStringLiteral("Plain text with a footnote and a link and a bookmark."),
        QStringLiteral("Apples"),
        QStringLiteral("Pears"),
        QStringLiteral("Conference pears"),
        QStringLiteral("Open"),
        QStringLiteral("Close"),
        QStringLiteral("Name\tValue"),
        QStringLiteral("Colour\tBlue"),
        objectReplacement,
        QStringLiteral("Object result text"),
        QStringLiteral("Sm\u00f6rg\u00e5sbord \u65e5\u672c end\u2014done"),
        QStringLiteral("visible"),
    };
    EXPECT_EQ(blockTexts(*doc), expected);

    const QStringList lines = describeLines(*doc);
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines[0], QStringLiteral("above16,below4: [b,16pt]Quarterly note"));
    // Link runs carry ->target in the description; the bookmark link shows as #sect2.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("|[u,#0000ff,->http://example.com/q?a=1&b=2]link|")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("|[->#sect2]bookmark|"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("disc1:")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("disc1:")));
    // circle2 marks the nested item at the second level.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("circle2:")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("decimal1:")));
    EXPECT_EQ(blockAt(*doc, 6).textList()->itemText(blockAt(*doc, 6)), QStringLiteral("2."));
    EXPECT_EQ(blockAt(*doc, 2).textList(), blockAt(*doc, 3).textList());
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral(": [img:40x30]"))) << lines[9].toStdString();

    const QString all = doc->toPlainText();
    // Strings from the fixture's non-body parts; none of them may appear in the plain text.
    for (const char *hidden : {"Header words", "Footer words", "Footnote words", "Jane", "Normal",
                               "heading 1", "Hyperlink", "HYPERLINK", "Times", "Steps", "Paint",
                               "hidden words", "ansi", "Microsoft", "sect2", "Example Ltd"})
        EXPECT_FALSE(all.contains(QLatin1String(hidden))) << hidden;
}

TEST(RtfReader, PicturesShowWhereQtCanDecodeThem)
{
    // A solid 16x8 image is encoded in each case's format, and its hex is placed in a \pict group.
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    auto hexOf = [&image](const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes.toHex();
    };
    struct Case
    {
        const char *words;
        const char *format;
        const char *expected;
    };
    // Goal sizes are twips at 15 per pixel, so 480x240 gives 32x16. For JPEG the goal is then
    // scaled: 32 * 50% = 16 and 16 * 200% = 32. Without a goal the native 16x8 is kept. Metafile
    // kinds, and data that does not match the declared type, show no image.
    const Case cases[] = {
        {"\\pngblip\\picw16\\pich8\\picwgoal480\\pichgoal240", "PNG", ": a|[img:32x16]|b"},
        {"\\jpegblip\\picwgoal480\\pichgoal240\\picscalex50\\picscaley200", "JPEG", ": a|[img:16x32]|b"},
        {"\\pngblip", "PNG", ": a|[img:16x8]|b"},
        {"\\wmetafile8\\picwgoal480\\pichgoal240", "PNG", ": ab"},
        {"\\emfblip", "PNG", ": ab"},
        {"\\pngblip", "JPEG", ": ab"}, // the data is not what the picture says it is
    };
    for (const Case &c : cases) {
        // The \r\n between the control words and the hex must be skipped as whitespace.
        const QByteArray rtf = QByteArray("{\\rtf1 a{\\pict") + c.words + "\r\n" + hexOf(c.format) + "}b}";
        const auto doc = readRtfDocument(rtf);
        EXPECT_EQ(describe(*doc), QLatin1String(c.expected)) << c.words;
    }

    const auto doc = readRtfDocument(QByteArray("{\\rtf1{\\pict\\pngblip ") + hexOf("PNG") + "}}");
    // The image run's format names a resource stored in the document; fetching that name returns
    // the decoded pixels.
    const QTextImageFormat f = doc->begin().begin().fragment().charFormat().toImageFormat();
    const QImage shown = doc->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(16, 8));
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::darkCyan));

    // Raw binary picture data, braces and all.
    const QByteArray png = QByteArray::fromHex(hexOf("PNG"));
    // \bin takes the byte count, then the raw bytes after a single space delimiter, so braces
    // inside the PNG data are not read as groups.
    const auto bin = readRtfDocument("{\\rtf1 a{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " +
                                     png + "}b}");
    EXPECT_EQ(describe(*bin), QStringLiteral(": a|[img:16x8]|b"));
}

TEST(RtfReader, TextTable)
{
    struct Case
    {
        const char *what;
        QByteArray rtf;
        QString expected; // paragraphs joined by '|'
    };
    const Case cases[] = {
        {"symbol words",
         "{\\rtf1 a\\emdash b\\endash c\\bullet d\\lquote e\\rquote f\\ldblquote g\\rdblquote h\\~i\\-j\\_k}",
         QStringLiteral("a\u2014b\u2013c\u2022d\u2018e\u2019f\u201cg\u201dh\u00a0i\u00adj\u2011k")},
        {"escaped characters", "{\\rtf1 \\\\ \\{ \\}}", QStringLiteral("\\ { }")},
        {"unicode and surrogates", "{\\rtf1 \\u8364?\\u-10179?\\u-8704?x}",
         QStringLiteral("\u20ac\U0001F600x")},
        {"no fallback", "{\\rtf1\\uc0 \\u233 x}", QStringLiteral("\u00e9x")},
        {"two fallback characters", "{\\rtf1\\uc2 \\u233 ab x}", QStringLiteral("\u00e9 x")},
        {"hex fallback", "{\\rtf1\\u233\\'e9x}", QStringLiteral("\u00e9x")},
        {"fallback count is group state", "{\\rtf1{\\uc2 \\u233 ab}\\u233 cd}",
         QStringLiteral("\u00e9\u00e9d")},
        {"a brace ends the fallback", "{\\rtf1\\uc3 \\u233{x}y}", QStringLiteral("\u00e9xy")},
        {"windows-1252 by default", "{\\rtf1 \\'80\\'93\\'e9\\'ff}",
         QStringLiteral("\u20ac\u201c\u00e9\u00ff")},
        {"raw 8-bit text", "{\\rtf1\\ansi caf\xe9 \x80}", QStringLiteral("caf\u00e9 \u20ac")},
        {"windows-1250", "{\\rtf1\\ansi\\ansicpg1250 \\'8elu\\'9dou\\'e8k\\'fd}",
         QStringLiteral("\u017dlu\u0165ou\u010dk\u00fd")},
        {"shift-jis", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2}", QStringLiteral("\u3042\u3044")},
        {"a font's charset",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 Gothic;}}\\f1\\'82\\'a0\\f0\\'e9}",
         QStringLiteral("\u3042\u00e9")},
        {"unknown code page", "{\\rtf1\\ansi\\ansicpg99999 \\'e9}", QStringLiteral("\u00e9")},
        {"tables are not text",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s1 Heading;}}"
         "{\\info{\\title T}{\\author A}}Body}",
         QStringLiteral("Body")},
        {"font table without groups", "{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman Times;}x}",
         QStringLiteral("x")},
        {"unknown ignorable destination", "{\\rtf1 a{\\*\\unknowndest secret}b}", QStringLiteral("ab")},
        {"known word under \\*", "{\\rtf1 a{\\*\\b secret}b}", QStringLiteral("ab")},
        {"unknown word", "{\\rtf1 a\\unknownword b}", QStringLiteral("ab")},
        {"fallback text of numbering", "{\\rtf1{\\pntext \\'b7\\tab}x{\\listtext 1.\\tab}y}",
         QStringLiteral("xy")},
        {"headers, footers, notes",
         "{\\rtf1{\\header H}{\\footer F}{\\headerl L}{\\footerf G}a{\\footnote N}b{\\annotation X}}",
         QStringLiteral("ab")},
        {"field result", "{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}", QStringLiteral("7")},
        {"field without result", "{\\rtf1 a{\\field{\\*\\fldinst DATE}}b}", QStringLiteral("ab")},
        {"object without result",
         "{\\rtf1 a{\\object\\objemb{\\*\\objclass Word.Document.8}{\\*\\objdata 0102}}b}",
         QStringLiteral("ab")},
        {"binary data outside a picture", "{\\rtf1 a\\bin3 x{}b}", QStringLiteral("ab")},
        {"hidden text", "{\\rtf1 a{\\v hidden}b}", QStringLiteral("ab")},
        {"unicode group", "{\\rtf1{\\upr{ansi}{\\*\\ud{uni}}}}", QStringLiteral("uni")},
        {"last paragraph mark", "{\\rtf1 a\\par}", QStringLiteral("a")},
        {"empty last paragraph", "{\\rtf1 a\\par\\par}", QStringLiteral("a|")},
        {"paragraphs", "{\\rtf1 a\\par b}", QStringLiteral("a|b")},
        {"empty document", "{\\rtf1}", QString()},
        {"line and tab", "{\\rtf1 a\\line b\\tab c}", QStringLiteral("a\u2028b\tc")},
        {"line ends in the file", "{\\rtf1 a\r\nb\rc\nd}", QStringLiteral("abcd")},
        {"escaped line end", "{\\rtf1 a\\\nb\\\r\nc}", QStringLiteral("a|b|c")},
        {"page and section breaks", "{\\rtf1 a\\page b\\sect c}", QStringLiteral("a|b|c")},
        {"table cells in order",
         "{\\rtf1\\trowd\\cellx100\\cellx200\\pard\\intbl A\\cell B\\cell\\row"
         "\\trowd\\cellx100\\cellx200\\pard\\intbl C\\cell D\\cell\\row\\pard after}",
         QStringLiteral("A\tB|C\tD|after")},
        {"control characters",
         "{\\rtf1 a\\'00\\'0d\\'0a\\u8233?\\u65532?\\u10?\x01"
         "b}",
         QStringLiteral("ab")},
    };
    for (const Case &c : cases) {
        const auto doc = readRtfDocument(c.rtf);
        EXPECT_EQ(blockTexts(*doc).join(u'|'), c.expected) << c.what;
    }
}

TEST(RtfReader, FormattingTable)
{
    struct Case
    {
        QByteArray rtf;
        QString expected;
    };
    // \fs is in half-points: 40 gives 20pt, 17 gives 8.5pt, and 0 leaves no size. Twip measures
    // divide by 15, so li1440 gives left96 and fi-360 gives first-24. \cf9 past the colour table
    // leaves f without a foreground. \deff1 makes Courier New the default, and \plain returns to
    // it. Paragraph properties outlast \par until \pard resets the paragraph it sits in, and a
    // closing brace restores them. \ilvl counts from 0, so \ilvl2 shows as level 3.
    const Case cases[] = {
        {"{\\rtf1 a{\\b b}c}", QStringLiteral(": a|[b]b|c")},
        {"{\\rtf1 \\b a\\b0 b\\i c\\i0\\ul d\\ulnone\\strike e\\strike0 f\\uldb g\\ul0 h}",
         QStringLiteral(": [b]a|b|[i]c|[u]d|[s]e|f|[u]g|h")},
        {"{\\rtf1 \\fs40 a\\fs0 b\\fs17 c}", QStringLiteral(": [20pt]a|b|[8.5pt]c")},
        {"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\\cf1 a\\cf0 b\\highlight2 "
         "c\\highlight0 "
         "d\\cb1 e\\cf9 f}",
         QStringLiteral(": [#ff0000]a|b|[bg#008000]c|d|[bg#ff0000]ef")},
        {"{\\rtf1 x\\super 2\\nosupersub y\\sub 3\\nosupersub z\\up6 4\\up0 w}",
         QStringLiteral(": x|[sup]2|y|[sub]3|z|[sup]4|w")},
        {"{\\rtf1 \\caps a\\caps0\\scaps b}", QStringLiteral(": [caps]a|[smallcaps]b")},
        {"{\\rtf1\\b\\i\\fs30 a\\plain b}", QStringLiteral(": [b,i,15pt]a|b")},
        {"{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}a\\f0 b\\plain c}",
         QStringLiteral(": [Courier New]a|[Arial]b|[Courier New]c")},
        {"{\\rtf1\\qc a\\par\\pard\\qr b\\par\\pard\\qj c\\par\\pard\\ql d}",
         QStringLiteral("center: a\nright: b\njustify: c\n: d")},
        {"{\\rtf1\\li1440\\ri720\\fi-360\\sb150\\sa300 a}",
         QStringLiteral("left96,first-24,right48,above10,below20: a")},
        {"{\\rtf1\\qc a\\par b\\pard c}", QStringLiteral("center: a\n: bc")},
        {"{\\rtf1{\\qc a\\par}b}", QStringLiteral("center: a\n: b")},
        {"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x.test/\"}{\\fldrslt{\\ul link}}} after}",
         QStringLiteral(": [u,->http://x.test/]link| after")},
        {"{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"mailto:a@b.test\" \\\\o \"tip\"}}{\\fldrslt\\plain "
         "mail}}}",
         QStringLiteral(": [->mailto:a@b.test]mail")},
        {"{\\rtf1{\\field{\\*\\fldinst{ HYPERLINK  file:///tmp/x.txt }}{\\fldrslt x}}}",
         QStringLiteral(": [->file:///tmp/x.txt]x")},
        {"{\\rtf1{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart1{\\pntxta )}}\\li720 a\\par b\\par\\pard c}",
         QStringLiteral("loweralpha1: a\nloweralpha1: b\n: c")},
        {"{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb o}}\\li1440 a\\par\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\u9642?}}b}",
         QStringLiteral("circle2: a\nsquare1: b")},
        {"{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}a\\par{\\*\\pn\\pnlvlcont}b}",
         QStringLiteral("disc1: a\n: b")},
        {"{\\rtf1\\ls7\\ilvl2 a}", QStringLiteral("disc3: a")},
    };
    for (const Case &c : cases) {
        const auto doc = readRtfDocument(c.rtf);
        // A failure prints the RTF source of its case.
        EXPECT_EQ(describe(*doc), c.expected) << c.rtf.constData();
    }
}

TEST(RtfReader, NumberedListKeepsItsAffixes)
{
    // \pnucrm numbers in upper-case Roman, and the pntxtb and pntxta texts go before and after the
    // number, so the second item reads (II).
    const auto doc = readRtfDocument("{\\rtf1{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxtb (}{\\pntxta )}}a\\par b}");
    QTextList *list = doc->begin().textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->itemText(doc->begin().next()), QStringLiteral("(II)"));
}

TEST(RtfReader, NotRtfLeavesTheDocumentEmpty)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    // Input without an RTF header is rejected, and the document that held old is left empty.
    EXPECT_FALSE(richtext::readRtf(doc, "plain words, no braces"));
    EXPECT_TRUE(doc.isEmpty());
    // isRtf accepts leading whitespace before the header but rejects a prefix too short to hold
    // it.
    EXPECT_TRUE(richtext::isRtf(" \r\n{\\rtf1}"));
    EXPECT_FALSE(richtext::isRtf("{\\rt"));
}

TEST(RtfReader, ReplacesWhatTheDocumentHeld)
{
    QTextDocument doc;
    doc.setDefaultFont(test::baseFont());
    // The first read leaves a centred bulleted list; the second read must replace all of it, block
    // format included.
    ASSERT_TRUE(richtext::readRtf(doc, "{\\rtf1\\qc{\\*\\pn\\pnlvlblt}first\\par second}"));
    ASSERT_TRUE(richtext::readRtf(doc, "{\\rtf1 again}"));
    EXPECT_EQ(describe(doc), QStringLiteral(": again"));
    // Undo stays enabled, but loading leaves no step to undo, so the loaded text cannot be undone
    // back to the earlier content.
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    EXPECT_FALSE(doc.isUndoAvailable());
}
