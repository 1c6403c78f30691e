// Feeds arbitrary bytes to the RTF reader, writes what it built and reads that back: the
// reader must survive anything, and the writer must save what the reader reads again as the
// same text.
#include "richtext/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Fonts and images need a GUI application; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "richtext_fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    if (!corvidel::richtext::readRtf(doc, bytes))
        return 0;
    const QByteArray saved = corvidel::richtext::writeRtf(doc);
    QTextDocument again;
    if (!corvidel::richtext::readRtf(again, saved) || again.toPlainText() != doc.toPlainText())
        std::abort();
    return 0;
}
