#include "PlainRtf.h"

#include "platform/RtfOutput.h"

namespace corvidel::send {

namespace {

// The receiving station's face and the size of the "From:" line, in half points.
constexpr char kFace[] = "Sans Serif";
constexpr int kHalfPoints = 20;
// The writer's sizes before its first run.
constexpr int kWriterStartHalfPoints = 24;

} // namespace

QStringList plainParagraphs(const QString &text)
{
    QStringList paragraphs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u != u'\n' && u != u'\r' && u != QChar::ParagraphSeparator && u != 0xFDD0 && u != 0xFDD1)
            continue;
        paragraphs.append(text.mid(start, i - start));
        if (u == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    paragraphs.append(text.mid(start));
    return paragraphs;
}

QByteArray plainMessageRtf(const QString &text, const QString &fromLine)
{
    RtfOutput body;
    int halfPoints = kWriterStartHalfPoints;
    int colour = 0;
    const auto paragraph = [&](const QString &line, int wantedColour) {
        body.word("pard");
        // The size (and colour) go before the text, or before the end of an empty line.
        if (halfPoints != kHalfPoints) {
            body.word("fs", kHalfPoints);
            halfPoints = kHalfPoints;
        }
        if (colour != wantedColour) {
            body.word("cf", wantedColour);
            colour = wantedColour;
        }
        body.text(line);
        body.word("par");
        body.raw("\r\n");
    };
    const QStringList paragraphs = plainParagraphs(text);
    for (const QString &line : paragraphs)
        paragraph(line, 0);
    // The "From:" line in black, the colour table's first entry.
    paragraph(fromLine, 1);

    QByteArray rtf;
    rtf.reserve(body.bytes().size() + 160);
    rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    rtf += kFace;
    rtf += ";}}\r\n{\\colortbl ;\\red0\\green0\\blue0;}\r\n\\viewkind4\\uc1";
    rtf += body.bytes();
    rtf += "}\r\n";
    return rtf;
}

} // namespace corvidel::send
