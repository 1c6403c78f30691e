/*
 * Feeds the RTF reader broken, truncated, oversized and deeply nested input, and checks that it
 * keeps the readable text, clamps out-of-range values and still returns a document. Most cases
 * also pass the result through richtext::writeRtf and read that output again, so whatever the
 * reader builds from bad input must itself be writable and readable. The two local helpers build
 * inputs that a plain literal cannot express: withNuls keeps embedded NUL bytes, and pngClaiming
 * makes a PNG header that declares a chosen size.
 */
#include "RtfTestSupport.h"
#include "richtext/Rtf.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::blockTexts;
using corvidel::test::describe;
using corvidel::test::readRtfDocument;

namespace {

template<std::size_t N>
QByteArray withNuls(const char (&text)[N])
{
    // N counts the literal's terminating NUL, so N - 1 keeps every byte before it, embedded NULs
    // included; withNuls("a\0b") has N = 4 and yields the three bytes a, NUL, b.
    return QByteArray(text, N - 1);
}

// Bitwise reflected CRC-32 as PNG uses for chunk checksums: start from all ones, fold in each byte
// bit by bit, and invert at the end.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims a picture of width x height but carries no pixels.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray ihdr("IHDR");
    // The 13 IHDR data bytes: big-endian width and height, then bit depth and colour type; the
    // zero initialiser leaves compression, filter and interlace at 0.
    char body[13] = {};
    qToBigEndian(width, body);
    qToBigEndian(height, body + 4);
    body[8] = 8; // bit depth
    body[9] = 2; // RGB
    ihdr.append(body, 13);
    // Signature, then one chunk as length, type plus data, and a CRC over type plus data; no chunk
    // follows it.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    char length[4];
    qToBigEndian(quint32(13), length);
    png.append(length, 4).append(ihdr);
    char crc[4];
    qToBigEndian(crc32(ihdr), crc);
    png.append(crc, 4);
    return png;
}

} // namespace

TEST(RtfMalformed, LoadsWhatMakesSense)
{
    struct Case
    {
        const char *what;
        QByteArray rtf;
        QString expected; // paragraphs joined by '|'
    };
    const Case cases[] = {
        {"extra closing braces end the document", "{\\rtf1 a}}}} b", QStringLiteral("a")},
        {"truncated inside a group", "{\\rtf1 a{\\b b", QStringLiteral("ab")},
        {"truncated after a backslash", "{\\rtf1 a\\", QStringLiteral("a")},
        {"truncated hex escape", "{\\rtf1 a\\'", QStringLiteral("a")},
        {"one hex digit", "{\\rtf1 a\\'4", QStringLiteral("a")},
        {"huge unicode value", "{\\rtf1 \\u99999999999?a}", QStringLiteral("a")},
        {"huge binary length", "{\\rtf1 \\bin999999999999 abc}", QString()},
        {"negative binary length", "{\\rtf1 \\bin-5 a}", QStringLiteral("a")},
        {"trailing NULs and junk", withNuls("{\\rtf1 a}\0\0\0junk{\\b x}"), QStringLiteral("a")},
        {"NUL inside", withNuls("{\\rtf1 a\0b}"), QStringLiteral("ab")},
        {"endless control word", "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}", QStringLiteral("x")},
        {"endless number", "{\\rtf1 \\fs" + QByteArray(100000, '9') + " x}", QStringLiteral("x")},
        {"truncated font table", "{\\rtf1{\\fonttbl{\\f0 Ari", QString()},
        {"unfinished picture", "{\\rtf1{\\pict\\pngblip 89504e47", QString()},
        {"result without field", "{\\rtf1{\\fldrslt r}s}", QStringLiteral("rs")},
        {"instruction without field", "{\\rtf1{\\*\\fldinst HYPERLINK \"x\"}y}", QStringLiteral("y")},
        {"field without instruction", "{\\rtf1{\\field{\\fldrslt x}}}", QStringLiteral("x")},
        {"repeated ignorable marks", "{\\rtf1 \\*\\*\\* x{\\*}y}", QStringLiteral(" xy")},
        {"unicode group without its unicode half", "{\\rtf1{\\upr{a}}b}", QStringLiteral("b")},
        {"lone lead byte", "{\\rtf1\\ansicpg932 a\\'82}", QStringLiteral("a\ufffd")},
        {"utf-8 code page", "{\\rtf1\\ansicpg65001 \\'e2\\'82\\'ac}", QStringLiteral("\u20ac")},
        {"out of range indexes",
         "{\\rtf1\\cf999999 a\\f-5 b\\ls-3\\ilvl99 c\\highlight-1 d\\uc99999999 \\u65 e}",
         QStringLiteral("abcdA")},
        {"list override to no list",
         "{\\rtf1{\\*\\listoverridetable{\\listoverride\\listid9\\ls1}}\\ls1 a\\par\\pard\\ls2 b}",
         QStringLiteral("a|b")},
    };
    for (const Case &c : cases) {
        const auto doc = readRtfDocument(c.rtf);
        EXPECT_EQ(blockTexts(*doc).join(u'|'), c.expected) << c.what;
        // The reread document is not compared; this only requires the writer's output for salvaged
        // input to read again.
        readRtfDocument(richtext::writeRtf(*doc)); // and what came of it can be saved and read
    }
}

TEST(RtfMalformed, ValuesAreClamped)
{
    // \fs counts half-points, so the huge value is held to a ceiling that shows as 1638pt.
    EXPECT_EQ(describe(*readRtfDocument("{\\rtf1 \\fs99999999999999999999 a}")),
              QStringLiteral(": [1638pt]a"));
    // Each colour component is clamped to 0..255: red 300 gives ff, green -5 gives 00, blue
    // 99999999 gives ff.
    EXPECT_EQ(describe(*readRtfDocument("{\\rtf1{\\colortbl;\\red300\\green-5\\blue99999999;}\\cf1 a}")),
              QStringLiteral(": [#ff00ff]a"));
    // Indents show in pixels at 15 twips each, so left2112 means the indent was capped at 31680
    // twips; the negative space before leaves no above entry.
    EXPECT_EQ(describe(*readRtfDocument("{\\rtf1\\li999999999\\sb-99999 a}")), QStringLiteral("left2112: a"));
}

TEST(RtfMalformed, NestingBeyondTheLimitIsSkippedAsAWhole)
{
    // Nesting past the reader's limit drops the whole too-deep group with its text. At 100000
    // levels x vanishes, at 50 it stays, and a million unclosed braces leave only the text before
    // them.
    const int depth = 100000;
    const QByteArray balanced = "{\\rtf1 a" + QByteArray(depth, '{') + "x" + QByteArray(depth, '}') + "b}";
    EXPECT_EQ(blockTexts(*readRtfDocument(balanced)), QStringList{QStringLiteral("ab")});
    const QByteArray shallow = "{\\rtf1 a" + QByteArray(50, '{') + "x" + QByteArray(50, '}') + "b}";
    EXPECT_EQ(blockTexts(*readRtfDocument(shallow)), QStringList{QStringLiteral("axb")});
    const QByteArray unbalanced = "{\\rtf1 a" + QByteArray(1000000, '{');
    EXPECT_EQ(blockTexts(*readRtfDocument(unbalanced)), QStringList{QStringLiteral("a")});
}

TEST(RtfMalformed, PictureClaimingHugeSizeIsNotDecoded)
{
    const QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip " + pngClaiming(100000, 100000).toHex() + "}b}";
    EXPECT_EQ(describe(*readRtfDocument(rtf)), QStringLiteral(": ab"));
}

TEST(RtfMalformed, ManyParagraphsAndListsLoad)
{
    QByteArray rtf = "{\\rtf1 ";
    // Each pass ends three paragraphs: one under a \pn bullet, one plain and one under \ls cycling
    // 1..7. The trailing \pard and brace add no block, so 20000 passes give exactly 60000.
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        rtf +=
            "{\\*\\pn\\pnlvlblt}a\\par\\pard b\\par\\ls" + QByteArray::number(i % 7 + 1) + " c\\par\\pard ";
    rtf += "}";
    const auto doc = readRtfDocument(rtf);
    EXPECT_EQ(doc->blockCount(), 3 * n);
}

// Laying out a paragraph costs the square of its format changes: past 256 runs the rest of a
// paragraph keeps the last run's format, and every character is still there.
TEST(RtfMalformed, AParagraphThatChangesFormatAtEveryCharacterKeepsItsTextInFewRuns)
{
    QByteArray rtf = "{\\rtf1 ";
    QString text;
    // Alternating italic y and bold x groups make 5000 one-character runs in one paragraph.
    for (int i = 0; i < 5000; ++i) {
        rtf += i % 2 ? "{\\b x}" : "{\\i y}";
        text += i % 2 ? QLatin1Char('x') : QLatin1Char('y');
    }
    rtf += "\\par next {\\b bold} {\\i italic}}";
    const auto doc = readRtfDocument(rtf);
    ASSERT_EQ(doc->blockCount(), 2);
    EXPECT_EQ(doc->firstBlock().text(), text);
    int runs = 0;
    for (auto it = doc->firstBlock().begin(); !it.atEnd(); ++it)
        ++runs;
    EXPECT_EQ(runs, 256);
    // The runs of the next paragraph are its own again.
    EXPECT_EQ(doc->lastBlock().textFormats().size(), 4);
}

TEST(RtfMalformed, EveryTruncationOfTheFixturesLoads)
{
    for (const char *name : {"wordpad.rtf", "richedit-cyrillic.rtf", "word.rtf"}) {
        const QByteArray rtf = test::rtfFixture(QLatin1String(name));
        ASSERT_FALSE(rtf.isEmpty()) << name;
        // Cuts start at 5 bytes and step by 7; no text is compared, only that each prefix loads
        // and its rewritten output reads again.
        for (qsizetype cut = 5; cut < rtf.size(); cut += 7) {
            const auto doc = readRtfDocument(rtf.left(cut));
            readRtfDocument(richtext::writeRtf(*doc));
        }
    }
}
