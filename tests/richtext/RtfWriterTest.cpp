/*
 * Tests the RTF writer and reader together. A table of named builders fills fresh documents. Each
 * is written to RTF, read back, compared through describe and written again, and the second write
 * must give the same bytes. Other tests check the raw RTF for expected control words, 7-bit bytes
 * and balanced braces. They also check file save and load with their error texts, and the bullet
 * toggle on a cursor selection. Every document starts from newDocument, whose default font is the
 * same test::baseFont that readRtfDocument uses, so both sides of a comparison share the base that
 * describe measures against.
 */
#include "RtfTestSupport.h"
#include "TestSupport.h"
#include "richtext/Rtf.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using namespace corvidel;
using corvidel::test::blockTexts;
using corvidel::test::describe;
using corvidel::test::readRtfDocument;

namespace {

// Uses the same base font as readRtfDocument, so runs without an explicit font describe the same
// on both sides of a round trip.
std::unique_ptr<QTextDocument> newDocument()
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(test::baseFont());
    return doc;
}

// Builds a character format from a lambda so that each insertText call can state its formatting
// inline; properties the lambda leaves alone stay unset.
QTextCharFormat fmt(const std::function<void(QTextCharFormat &)> &set)
{
    QTextCharFormat f;
    set(f);
    return f;
}

// A link is anchor plus href with underline and a blue foreground. describe shows it as
// "u,#0000ff," followed by "->" and the href, so the colour must also survive the round trip.
QTextCharFormat link(const QString &href)
{
    QTextCharFormat f;
    f.setAnchor(true);
    f.setAnchorHref(href);
    f.setFontUnderline(true);
    f.setForeground(QColor(0, 0, 255));
    return f;
}

// Indent defaults to 1, the level describe prints after the style name.
QTextListFormat listFormat(QTextListFormat::Style style, int indent = 1)
{
    QTextListFormat f;
    f.setStyle(style);
    f.setIndent(indent);
    return f;
}

QTextBlockFormat aligned(Qt::Alignment a)
{
    QTextBlockFormat f;
    f.setAlignment(a);
    return f;
}

// A named document builder; the name is printed when a round-trip expectation fails.
struct Document
{
    const char *name;
    // Gets the document as well as the cursor, so a builder can register resources as the picture
    // case does.
    std::function<void(QTextDocument &, QTextCursor &)> build;
};

const std::vector<Document> &documents()
{
    // Built once on the first call. ListsStayOneListPerRun picks "bullets" by its position, index
    // 5, so adding or reordering entries before it breaks that test.
    static const std::vector<Document> docs = {
        {"plain", [](QTextDocument &, QTextCursor &c) { c.insertText(QStringLiteral("Hello, world")); }},
        {"character formatting",
         [](QTextDocument &, QTextCursor &c) {
             c.insertText(QStringLiteral("plain "));
             c.insertText(QStringLiteral("bold"), fmt([](auto &f) { f.setFontWeight(QFont::Bold); }));
             c.insertText(QStringLiteral("italic"), fmt([](auto &f) { f.setFontItalic(true); }));
             c.insertText(QStringLiteral("under"), fmt([](auto &f) { f.setFontUnderline(true); }));
             c.insertText(QStringLiteral("struck"), fmt([](auto &f) { f.setFontStrikeOut(true); }));
             c.insertText(QStringLiteral("all"), fmt([](auto &f) {
                              f.setFontWeight(QFont::Bold);
                              f.setFontItalic(true);
                              f.setFontUnderline(true);
                          }));
             // The plain "x" keeps the superscript and subscript as separate runs around
             // unformatted text.
             c.insertText(QStringLiteral("x"));
             c.insertText(QStringLiteral("2"),
                          fmt([](auto &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }));
             c.insertText(QStringLiteral("i"),
                          fmt([](auto &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }));
             c.insertText(QStringLiteral("caps"),
                          fmt([](auto &f) { f.setFontCapitalization(QFont::AllUppercase); }));
         }},
        {"sizes and fonts",
         [](QTextDocument &, QTextCursor &c) {
             c.insertText(QStringLiteral("small"), fmt([](auto &f) { f.setFontPointSize(8); }));
             c.insertText(QStringLiteral("large"), fmt([](auto &f) { f.setFontPointSize(20); }));
             // A fractional size checks that half points survive; describe prints it as "10.5pt".
             c.insertText(QStringLiteral("half"), fmt([](auto &f) { f.setFontPointSize(10.5); }));
             c.insertText(QStringLiteral("mono"),
                          fmt([](auto &f) { f.setFontFamilies({QStringLiteral("Courier New")}); }));
             c.insertText(QStringLiteral("serif"), fmt([](auto &f) {
                              f.setFontFamilies({QStringLiteral("DejaVu Serif")});
                              f.setFontPointSize(14);
                          }));
         }},
        {"colours",
         [](QTextDocument &, QTextCursor &c) {
             c.insertText(QStringLiteral("red"), fmt([](auto &f) { f.setForeground(QColor(255, 0, 0)); }));
             c.insertText(QStringLiteral("custom"),
                          fmt([](auto &f) { f.setForeground(QColor(0x12, 0x34, 0x56)); }));
             c.insertText(QStringLiteral("marked"),
                          fmt([](auto &f) { f.setBackground(QColor(255, 255, 0)); }));
             c.insertText(QStringLiteral("both"), fmt([](auto &f) {
                              f.setForeground(QColor(255, 0, 0));
                              f.setBackground(QColor(0, 0, 128));
                          }));
             // A trailing plain run checks that colours end where they should instead of spreading
             // into the next text.
             c.insertText(QStringLiteral("none"));
         }},
        {"alignment and margins",
         [](QTextDocument &, QTextCursor &c) {
             // Explicit left alignment still describes with no tag, since left is not reported.
             c.setBlockFormat(aligned(Qt::AlignLeft));
             c.insertText(QStringLiteral("left"));
             c.insertBlock(aligned(Qt::AlignHCenter));
             c.insertText(QStringLiteral("centre"));
             c.insertBlock(aligned(Qt::AlignRight));
             c.insertText(QStringLiteral("right"));
             c.insertBlock(aligned(Qt::AlignJustify));
             c.insertText(QStringLiteral("justified"));
             QTextBlockFormat m;
             m.setLeftMargin(30);
             m.setTextIndent(-10);
             m.setRightMargin(20);
             m.setTopMargin(5);
             m.setBottomMargin(8);
             c.insertBlock(m);
             c.insertText(QStringLiteral("margins"));
         }},
        {"bullets",
         [](QTextDocument &, QTextCursor &c) {
             c.insertText(QStringLiteral("before"));
             // A fresh block format keeps "before" out of the list created on the next line.
             c.insertBlock(QTextBlockFormat());
             QTextList *list = c.createList(listFormat(QTextListFormat::ListDisc));
             c.insertText(QStringLiteral("one "));
             c.insertText(QStringLiteral("bold"), fmt([](auto &f) { f.setFontWeight(QFont::Bold); }));
             // insertBlock with no argument takes the current block format, list membership
             // included, so "two" stays in the same list.
             c.insertBlock();
             c.insertText(QStringLiteral("two"));
             // A fresh format leaves the list, so the centred block is added back by hand; blocks
             // 1 to 3 must then read back as one list.
             c.insertBlock(aligned(Qt::AlignHCenter));
             list->add(c.block());
             c.insertText(QStringLiteral("three, centred"));
             // "between" is a plain paragraph that ends the first list.
             c.insertBlock(QTextBlockFormat());
             c.insertText(QStringLiteral("between"));
             c.insertBlock(QTextBlockFormat());
             // A new list after the plain paragraph; the reader must keep it apart from the first.
             c.createList(listFormat(QTextListFormat::ListDisc));
             c.insertText(QStringLiteral("again"));
             c.insertBlock(QTextBlockFormat());
             // The same disc style one level deeper, at indent 2.
             c.createList(listFormat(QTextListFormat::ListDisc, 2));
             c.insertText(QStringLiteral("deeper"));
         }},
        {"numbered",
         [](QTextDocument &, QTextCursor &c) {
             c.createList(listFormat(QTextListFormat::ListDecimal));
             c.insertText(QStringLiteral("first"));
             c.insertBlock();
             c.insertText(QStringLiteral("second"));
             c.insertBlock(QTextBlockFormat());
             c.createList(listFormat(QTextListFormat::ListUpperAlpha));
             c.insertText(QStringLiteral("alpha"));
             c.insertBlock(QTextBlockFormat());
             c.createList(listFormat(QTextListFormat::ListLowerRoman, 2));
             c.insertText(QStringLiteral("roman"));
         }},
        {"links",
         [](QTextDocument &, QTextCursor &c) {
             c.insertText(QStringLiteral("see "));
             c.insertText(QStringLiteral("the site"),
                          link(QStringLiteral("http://example.org/a?b=c&d=%20e")));
             c.insertText(QStringLiteral(" or "));
             QTextCharFormat boldLink = link(QStringLiteral("mailto:someone@example.org"));
             c.insertText(QStringLiteral("write "), boldLink);
             // Making the second part bold splits one link into two runs that share an href.
             boldLink.setFontWeight(QFont::Bold);
             c.insertText(QStringLiteral("now"), boldLink);
             c.insertText(QStringLiteral(" "));
             c.insertText(QStringLiteral("share"),
                          link(QStringLiteral("file:///srv/share/caf\u00e9 \\x.txt")));
         }},
        {"characters",
         [](QTextDocument &, QTextCursor &c) {
             // Non-ASCII letters and symbols, a character outside the Basic Multilingual Plane,
             // the RTF special characters backslash and braces, and a tab.
             c.insertText(QStringLiteral(
                 "caf\u00e9 \u20ac5 \u201cq\u201d \u2014 \u03a9 \u0436 \u65e5\u672c \U0001F600 "
                 "\\ {braces} tab\there ?"));
             // A line separator, then a non-breaking space, a soft hyphen and a non-breaking
             // hyphen, each of which RTF writes with its own control word.
             c.insertText(QString(QChar::LineSeparator) +
                          QStringLiteral("next\u00a0line soft\u00adhyphen no\u2011break"));
         }},
        {"empty paragraphs",
         [](QTextDocument &, QTextCursor &c) {
             c.insertText(QStringLiteral("a"));
             c.insertBlock();
             c.insertBlock();
             c.insertText(QStringLiteral("b"));
             // The final insertBlock leaves an empty last paragraph, so empty blocks in the middle
             // and at the end must both survive.
             c.insertBlock();
         }},
        {"picture",
         [](QTextDocument &doc, QTextCursor &c) {
             // The image is 20 by 10 but shown at 40 by 20. describe reports "img:40x20" from the
             // format, so the displayed size must round-trip.
             QImage image(20, 10, QImage::Format_ARGB32);
             image.fill(QColor(10, 200, 30));
             doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted-1")), image);
             c.insertText(QStringLiteral("look: "));
             QTextImageFormat f;
             f.setName(QStringLiteral("pasted-1"));
             f.setWidth(40);
             f.setHeight(20);
             c.insertImage(f);
             c.insertText(QStringLiteral(" there"));
         }},
    };
    return docs;
}

} // namespace

TEST(RtfRoundTrip, WhatTheWriterSavesTheReaderLoadsUnchanged)
{
    for (const Document &d : documents()) {
        auto original = newDocument();
        QTextCursor cursor(original.get());
        d.build(*original, cursor);
        const QByteArray rtf = richtext::writeRtf(*original);
        const auto loaded = readRtfDocument(rtf);
        // On failure, the builder's name and the generated RTF are printed.
        EXPECT_EQ(describe(*loaded), describe(*original)) << d.name << "\n" << rtf.constData();
        // A second generation writes the very same bytes.
        EXPECT_EQ(richtext::writeRtf(*loaded), rtf) << d.name;
    }
}

TEST(RtfRoundTrip, ListsStayOneListPerRun)
{
    auto original = newDocument();
    QTextCursor cursor(original.get());
    // Index 5 is "bullets". Blocks 1 to 3 were one list, and block 5 ("again") is a separate list
    // after "between".
    documents()[5].build(*original, cursor); // bullets
    const auto loaded = readRtfDocument(richtext::writeRtf(*original));
    const QTextBlock one = loaded->findBlockByNumber(1);
    const QTextBlock three = loaded->findBlockByNumber(3);
    const QTextBlock again = loaded->findBlockByNumber(5);
    ASSERT_NE(one.textList(), nullptr);
    // The centred block, added to the list by hand, must still share a list with block 1.
    EXPECT_EQ(one.textList(), three.textList());
    EXPECT_NE(one.textList(), again.textList());
}

TEST(RtfWriter, ShapeReadersExpect)
{
    auto doc = newDocument();
    QTextCursor c(doc.get());
    c.insertText(QStringLiteral("caf\u00e9 \u20ac \u03a9 \U0001F600 "));
    c.insertText(QStringLiteral("red"), fmt([](auto &f) { f.setForeground(QColor(255, 0, 0)); }));
    c.insertBlock(aligned(Qt::AlignHCenter));
    c.createList(listFormat(QTextListFormat::ListDisc));
    c.insertText(QStringLiteral("item"));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("site"), link(QStringLiteral("http://example.org/")));
    const QByteArray rtf = richtext::writeRtf(*doc);

    // Header and control words are compared as text. \ansicpg1252 names Windows-1252 as the ANSI
    // code page.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << rtf.constData();
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    // Each fragment must appear somewhere in the output. The colour table starts with an empty
    // entry and then lists red and the link's blue, so the red run uses \cf1.
    const char *expected[] = {
        "{\\fonttbl{\\f0\\fnil\\fcharset0 Corvidel Test;}}",
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}",
        "caf\\'e9 \\'80 \\u937? \\u-10179?\\u-8704? ",
        "\\cf1 red",
        "\\pard\\qc\\fi-360\\li720{\\pntext\\f0 \\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb "
        "\\'95}}",
        "{\\field{\\*\\fldinst{HYPERLINK \"http://example.org/\"}}{\\fldrslt{",
    };
    for (const char *e : expected)
        EXPECT_TRUE(rtf.contains(e)) << e << "\n" << rtf.constData();
    // Every byte must be below 0x80, so non-ASCII text can only be carried by escapes.
    for (char ch : rtf)
        ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "RTF is 7-bit";
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}')
            --depth;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

TEST(RtfFiles, SaveAndLoad)
{
    // The temporary directory and everything saved in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto doc = newDocument();
    QTextCursor c(doc.get());
    c.insertText(QStringLiteral("bold"), fmt([](auto &f) { f.setFontWeight(QFont::Bold); }));
    const QString path = dir.filePath(QStringLiteral("20240301093000.rtf"));
    QString error;
    ASSERT_TRUE(richtext::saveRtfFile(*doc, path, &error)) << error.toStdString();
    // The saved file holds exactly the bytes writeRtf produces.
    EXPECT_EQ(test::readAll(path), richtext::writeRtf(*doc));

    QTextDocument loaded;
    loaded.setDefaultFont(test::baseFont());
    ASSERT_TRUE(richtext::loadRtfFile(loaded, path, &error)) << error.toStdString();
    // A single bold run; the shared default font hides size and family.
    EXPECT_EQ(describe(loaded), QStringLiteral(": [b]bold"));

    test::writeAll(dir.filePath(QStringLiteral("plain.rtf")), "just words");
    // Text without an RTF header is refused with this exact message.
    EXPECT_FALSE(richtext::loadRtfFile(loaded, dir.filePath(QStringLiteral("plain.rtf")), &error));
    EXPECT_EQ(error, QStringLiteral("Invalid file format"));
    error.clear();
    // A missing file and a missing directory both fail with some message; its wording is not
    // checked.
    EXPECT_FALSE(richtext::loadRtfFile(loaded, dir.filePath(QStringLiteral("missing.rtf")), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(richtext::saveRtfFile(*doc, dir.filePath(QStringLiteral("no/such/dir/x.rtf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RtfEditing, BulletsOnASelectionAreSavedAsBullets)
{
    auto doc = newDocument();
    doc->setPlainText(QStringLiteral("one\ntwo\nthree\nfour"));
    QTextCursor c(doc.get());
    // The selection runs from inside block 1 into block 2, so both touched paragraphs become
    // bulleted and blocks 0 and 3 stay plain.
    c.setPosition(doc->findBlockByNumber(1).position() + 1);
    c.setPosition(doc->findBlockByNumber(2).position() + 2, QTextCursor::KeepAnchor);
    richtext::setBulleted(c, true);
    EXPECT_TRUE(richtext::isBulleted(c));
    EXPECT_EQ(describe(*doc), QStringLiteral(": one\ndisc1: two\ndisc1: three\n: four"));
    EXPECT_EQ(doc->findBlockByNumber(1).textList(), doc->findBlockByNumber(2).textList());

    // Extending down joins the list above; the saved file has the bullets.
    QTextCursor last(doc->findBlockByNumber(3));
    // A cursor in block 3 alone must join the list that ends at block 2, not start a new one.
    richtext::setBulleted(last, true);
    EXPECT_EQ(doc->findBlockByNumber(3).textList(), doc->findBlockByNumber(1).textList());
    const QByteArray rtf = richtext::writeRtf(*doc);
    // Three bulleted paragraphs must give three \pnlvlblt markers, one per paragraph.
    EXPECT_EQ(rtf.count("\\pnlvlblt"), 3);

    QTextCursor all(doc.get());
    all.select(QTextCursor::Document);
    // Unbulleting the whole document must remove every list.
    richtext::setBulleted(all, false);
    EXPECT_FALSE(richtext::isBulleted(all));
    EXPECT_EQ(describe(*doc), QStringLiteral(": one\n: two\n: three\n: four"));
}
