// Files that an office suite reads from us and writes for us: LibreOffice converts them
// headless. A conversion takes seconds, so these few tests live apart from the others.
#include "RtfTestSupport.h"
#include "TestSupport.h"
#include "richtext/Rtf.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::blockTexts;
using corvidel::test::formatOf;

namespace {

// Fixture for tests that convert through LibreOffice's soffice; each test is skipped when soffice
// is not on the PATH.
class OfficeSuite : public ::testing::Test
{
protected:
    // One temporary user profile serves the whole suite, so every conversion runs against the same
    // profile directory rather than the user's own.
    static void SetUpTestSuite() { s_profile = new QTemporaryDir; }
    static void TearDownTestSuite()
    {
        delete s_profile;
        s_profile = nullptr;
    }

    // GTEST_SKIP inside SetUp skips the test body. m_dir is a fresh temporary directory for each
    // test and holds both inputs and outputs.
    void SetUp() override
    {
        m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (m_soffice.isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        ASSERT_TRUE(m_dir.isValid());
    }

    // Converts `input` to `format` ("odt", "rtf") and returns the new file, or empty.
    QString convert(const QString &input, const QString &format, const QStringList &options = {})
    {
        // Each call writes to its own numbered subdirectory, so converting message.odt back to rtf
        // in out2 cannot clash with message.rtf in the test directory or with an earlier output.
        const QString outDir = m_dir.filePath(QStringLiteral("out%1").arg(++m_conversions));
        QStringList args = {
            QStringLiteral("-env:UserInstallation=") +
                QUrl::fromLocalFile(s_profile->filePath(QStringLiteral("profile"))).toString(),
            QStringLiteral("--headless"), QStringLiteral("--norestore")};
        // Caller options, such as an input filter, come before --convert-to; the input file comes
        // last.
        args << options << QStringLiteral("--convert-to") << format << QStringLiteral("--outdir") << outDir
             << input;
        QProcess soffice;
        soffice.start(m_soffice, args);
        // Waits up to 240000 ms, four minutes. On timeout the process is killed and reaped before
        // the failure is recorded and an empty path is returned.
        if (!soffice.waitForFinished(240000)) {
            soffice.kill();
            soffice.waitForFinished();
            ADD_FAILURE() << "soffice did not finish";
            return {};
        }
        // soffice names its output after the input's complete base name with the target extension:
        // .../message.rtf converted to odt becomes outN/message.odt. If no such file exists, the
        // conversion failed and its stderr is reported.
        const QString output = outDir + u'/' + QFileInfo(input).completeBaseName() + u'.' + format;
        if (!QFileInfo::exists(output)) {
            ADD_FAILURE() << "no " << output.toStdString() << ": "
                          << soffice.readAllStandardError().toStdString();
            return {};
        }
        return output;
    }

    std::unique_ptr<QTextDocument> load(const QString &path)
    {
        auto doc = std::make_unique<QTextDocument>();
        QString error;
        // EXPECT rather than ASSERT, so the document is returned even when loading fails and the
        // caller's checks show what differs.
        EXPECT_TRUE(richtext::loadRtfFile(*doc, path, &error)) << error.toStdString();
        return doc;
    }

    // Created in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline QTemporaryDir *s_profile = nullptr;
    QString m_soffice;
    QTemporaryDir m_dir;
    // Counts convert calls within one test to name the output directories.
    int m_conversions = 0;
};

// Lets the callback set properties on a default character format, so each styled run differs from
// plain text in a single property.
QTextCharFormat styled(const std::function<void(QTextCharFormat &)> &set)
{
    QTextCharFormat f;
    set(f);
    return f;
}

} // namespace

TEST_F(OfficeSuite, OurMessageComesBackFromAnOfficeDocument)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Plain "));
    c.insertText(QStringLiteral("bold"), styled([](auto &f) { f.setFontWeight(QFont::Bold); }));
    c.insertText(QStringLiteral(" "));
    c.insertText(QStringLiteral("italic"), styled([](auto &f) { f.setFontItalic(true); }));
    c.insertText(QStringLiteral(" "));
    c.insertText(QStringLiteral("under"), styled([](auto &f) { f.setFontUnderline(true); }));
    c.insertText(QStringLiteral(" "));
    c.insertText(QStringLiteral("red"), styled([](auto &f) { f.setForeground(QColor(255, 0, 0)); }));
    c.insertText(QStringLiteral(" "));
    c.insertText(QStringLiteral("big"), styled([](auto &f) { f.setFontPointSize(20); }));
    c.insertText(QStringLiteral(" "));
    c.insertText(QStringLiteral("mono"),
                 styled([](auto &f) { f.setFontFamilies({QStringLiteral("Courier New")}); }));
    // Block 1 is centred; the insertBlock with an empty format that follows gives block 2 default
    // alignment again.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    c.insertText(QStringLiteral("centred caf\u00e9 \u20ac \u03a9 \u65e5\u672c"));
    c.insertBlock(QTextBlockFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    // createList makes the current block the first item. insertBlock() without arguments keeps the
    // block format, so the next block joins the same list, while an empty QTextBlockFormat ends
    // it.
    c.createList(bullets);
    c.insertText(QStringLiteral("one"));
    c.insertBlock();
    c.insertText(QStringLiteral("two"));
    c.insertBlock(QTextBlockFormat());
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    c.createList(numbers);
    c.insertText(QStringLiteral("first"));
    c.insertBlock();
    c.insertText(QStringLiteral("second"));
    c.insertBlock(QTextBlockFormat());
    QTextCharFormat link;
    link.setAnchor(true);
    // The query string checks that the href survives both conversions unchanged.
    link.setAnchorHref(QStringLiteral("http://example.org/page?x=1"));
    c.insertText(QStringLiteral("the link"), link);

    const QString ours = m_dir.filePath(QStringLiteral("message.rtf"));
    // Saves with our writer, has the office suite turn that into ODT and the ODT back into RTF,
    // then reads the result with our reader.
    ASSERT_TRUE(richtext::saveRtfFile(doc, ours));
    const QString odt = convert(ours, QStringLiteral("odt"));
    ASSERT_FALSE(odt.isEmpty());
    const QString back = convert(odt, QStringLiteral("rtf"));
    ASSERT_FALSE(back.isEmpty());
    const auto loaded = load(back);

    // Paragraph texts must match exactly, including the non-Latin characters of block 1.
    EXPECT_EQ(blockTexts(*loaded), blockTexts(doc));
    // At least bold, so a heavier weight also passes.
    EXPECT_GE(formatOf(*loaded, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(*loaded, QStringLiteral("italic")).fontItalic());
    EXPECT_TRUE(formatOf(*loaded, QStringLiteral("under")).fontUnderline());
    EXPECT_EQ(formatOf(*loaded, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(*loaded, QStringLiteral("big")).fontPointSize(), 20);
    EXPECT_EQ(formatOf(*loaded, QStringLiteral("mono")).fontFamilies().toStringList().value(0),
              QStringLiteral("Courier New"));
    EXPECT_EQ(formatOf(*loaded, QStringLiteral("the link")).anchorHref(),
              QStringLiteral("http://example.org/page?x=1"));
    // The mask drops any vertical alignment flags so that only horizontal centring is compared.
    EXPECT_EQ(loaded->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);

    // Blocks are 0 styled words, 1 centred, 2 and 3 bullets, 4 and 5 numbers, 6 link.
    const QTextBlock one = loaded->findBlockByNumber(2);
    const QTextBlock second = loaded->findBlockByNumber(5);
    ASSERT_NE(one.textList(), nullptr);
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
    // Both bullets must share one QTextList rather than each getting its own.
    EXPECT_EQ(one.textList(), loaded->findBlockByNumber(3).textList());
    ASSERT_NE(second.textList(), nullptr);
    EXPECT_EQ(second.textList()->format().style(), QTextListFormat::ListDecimal);
    // Item text 2. shows that numbering continues from the first item instead of restarting.
    EXPECT_EQ(second.textList()->itemText(second), QStringLiteral("2."));
}

TEST_F(OfficeSuite, ReadsWhatTheOfficeSuiteWrites)
{
    const QString html = m_dir.filePath(QStringLiteral("page.html"));
    test::writeAll(
        html, "<html><body>\n"
              "<p>Plain <b>bold</b> <i>italic</i> <u>under</u> <span style=\"color:#ff0000\">red</span> "
              "<span style=\"font-size:20pt\">big</span></p>\n"
              "<p align=\"center\">centred</p>\n"
              "<ul><li>one</li><li>two</li></ul>\n"
              "<ol><li>first</li><li>second</li></ol>\n"
              "<table border=\"1\"><tr><td>A1</td><td>B1</td></tr><tr><td>A2</td><td>B2</td></tr></table>\n"
              "<p><a href=\"http://example.org/x\">link</a> caf&eacute; &#937; &#26085;</p>\n"
              "</body></html>\n");
    // Forces the HTML (StarWriter) import filter, so the page is opened as a word-processor
    // document before RTF is written.
    const QString rtf =
        convert(html, QStringLiteral("rtf"), {QStringLiteral("--infilter=HTML (StarWriter)")});
    ASSERT_FALSE(rtf.isEmpty());
    const auto doc = load(rtf);

    // Each table row reads as one paragraph with its cells separated by a tab. The last paragraph
    // holds the characters that the HTML gave as entities.
    const QStringList expected = {QStringLiteral("Plain bold italic under red big"),
                                  QStringLiteral("centred"),
                                  QStringLiteral("one"),
                                  QStringLiteral("two"),
                                  QStringLiteral("first"),
                                  QStringLiteral("second"),
                                  QStringLiteral("A1\tB1"),
                                  QStringLiteral("A2\tB2"),
                                  QStringLiteral("link caf\u00e9 \u03a9 \u65e5")};
    EXPECT_EQ(blockTexts(*doc), expected);
    EXPECT_GE(formatOf(*doc, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(*doc, QStringLiteral("italic")).fontItalic());
    EXPECT_TRUE(formatOf(*doc, QStringLiteral("under")).fontUnderline());
    EXPECT_EQ(formatOf(*doc, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(*doc, QStringLiteral("big")).fontPointSize(), 20);
    EXPECT_EQ(formatOf(*doc, QStringLiteral("link")).anchorHref(), QStringLiteral("http://example.org/x"));
    EXPECT_EQ(doc->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // Blocks 2 and 5 are the first bullet item and the second numbered item, in the order of the
    // expected list.
    ASSERT_NE(doc->findBlockByNumber(2).textList(), nullptr);
    EXPECT_EQ(doc->findBlockByNumber(2).textList()->format().style(), QTextListFormat::ListDisc);
    ASSERT_NE(doc->findBlockByNumber(5).textList(), nullptr);
    EXPECT_EQ(doc->findBlockByNumber(5).textList()->itemText(doc->findBlockByNumber(5)),
              QStringLiteral("2."));
}
