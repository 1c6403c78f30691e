// Loading and saving a generated 1 MB message: paragraphs of mixed formatting, bulleted and
// numbered lists, links and a picture, as the message editors save them.
#include "richtext/Rtf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvidel;

namespace {

// Fonts and pictures need a GUI application; offscreen, nothing is shown.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "richtext_bench";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

QImage picture()
{
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 320, 200);
    g.setColorAt(0, Qt::darkBlue);
    g.setColorAt(1, Qt::yellow);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    for (int i = 0; i < 200; i += 7)
        p.drawLine(0, i, 320, 200 - i);
    return image;
}

// A message of at least `bytes` bytes of RTF. Its text comes in phrases of 2 to 7 words;
// `formattedPercent` of the phrases carry one style (bold, italic, underline, colour, size or a
// link). Every tenth paragraph is centred, four in ten are list items, and a picture opens it.
QByteArray message(qsizetype bytes, unsigned formattedPercent)
{
    ensureApplication();
    static const char *const words[] = {"message",  "station",  "network", "colleague", "meeting", "printer",
                                        "schedule", "update",   "please",  "today",     "café",    "€",
                                        "report",   "“quoted”", "group",   "reply"};
    QTextDocument doc;
    QTextCursor c(&doc);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")), picture());
    QTextImageFormat img;
    img.setName(QStringLiteral("picture"));
    img.setWidth(320);
    img.setHeight(200);
    c.insertImage(img);

    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const QColor colours[] = {Qt::black, Qt::red, Qt::darkGreen, Qt::blue, Qt::darkMagenta};
    for (int para = 0;; ++para) {
        if (para % 50 == 0 && richtext::writeRtf(doc).size() >= bytes)
            break;
        QTextBlockFormat bf;
        bf.setAlignment(para % 10 == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
        c.insertBlock(bf, QTextCharFormat());
        if (para % 10 >= 6) {
            QTextListFormat lf;
            lf.setStyle(para % 20 >= 16 ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
            if (c.block().previous().textList() &&
                c.block().previous().textList()->format().style() == lf.style())
                c.block().previous().textList()->add(c.block());
            else
                c.createList(lf);
        }
        const int phrases = 2 + int(next(6));
        for (int p = 0; p < phrases; ++p) {
            QTextCharFormat f;
            if (next(100) < formattedPercent) {
                switch (next(6)) {
                case 0:
                    f.setFontWeight(QFont::Bold);
                    break;
                case 1:
                    f.setFontItalic(true);
                    break;
                case 2:
                    f.setFontUnderline(true);
                    break;
                case 3:
                    f.setForeground(colours[next(5)]);
                    break;
                case 4:
                    f.setFontPointSize(8 + next(12));
                    break;
                default:
                    f.setAnchor(true);
                    f.setAnchorHref(QStringLiteral("http://intranet.example/page%1").arg(next(100)));
                    break;
                }
            }
            const int count = 2 + int(next(6));
            QString phrase;
            for (int w = 0; w < count; ++w) {
                if (w > 0)
                    phrase += u' ';
                phrase += QString::fromUtf8(words[next(16)]);
            }
            c.insertText(phrase, f);
            c.insertText(QStringLiteral(" "));
        }
    }
    return richtext::writeRtf(doc);
}

// A message as people write them: about one phrase in three styled.
const QByteArray &oneMegabyte()
{
    static const QByteArray rtf = message(1024 * 1024, 35);
    return rtf;
}

// The worst case: every phrase styled.
const QByteArray &oneMegabyteDense()
{
    static const QByteArray rtf = message(1024 * 1024, 100);
    return rtf;
}

// The load as the editors do it: into a document that exists; its destruction is not timed.
void load(benchmark::State &state, const QByteArray &rtf)
{
    int paragraphs = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<QTextDocument>();
        state.ResumeTiming();
        richtext::readRtf(*doc, rtf);
        state.PauseTiming();
        paragraphs = doc->blockCount();
        runs = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it)
                ++runs;
        }
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["rtf_bytes"] = double(rtf.size());
    state.counters["paragraphs"] = paragraphs;
    state.counters["runs"] = runs;
}

void loadMessage(benchmark::State &state)
{
    load(state, oneMegabyte());
}
BENCHMARK(loadMessage)->Unit(benchmark::kMillisecond);

void loadDenselyStyledMessage(benchmark::State &state)
{
    load(state, oneMegabyteDense());
}
BENCHMARK(loadDenselyStyledMessage)->Unit(benchmark::kMillisecond);

void saveMessage(benchmark::State &state)
{
    ensureApplication();
    QTextDocument doc;
    richtext::readRtf(doc, oneMegabyte());
    for (auto _ : state)
        benchmark::DoNotOptimize(richtext::writeRtf(doc));
}
BENCHMARK(saveMessage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
