// The \pict destination: a PNG or JPEG picture's data and size, decoded within limits that
// keep a few large pictures from filling the memory.
#pragma once

#include "RtfControlWords.h"
#include "RtfTokenizer.h"

#include <QByteArray>
#include <QImage>

namespace corvidel::richtext::detail {

class RtfPictures
{
public:
    // Pictures beyond kMaxImagePixels, or past kMaxDocumentPixels in all, are not decoded.
    static constexpr qint64 kMaxImagePixels = 25'000'000;
    static constexpr qint64 kMaxDocumentPixels = 50'000'000;

    // A \pict starts.
    void start() { m_pict = Pict(); }
    // A word inside \pict: its format, size and scale.
    void word(Op op, int param);
    // Picture data in hex, read up to the next control word or group (where it returns);
    // anything that is not a hex digit is passed over.
    const char *appendHex(const char *p, const char *end)
    {
        Pict &pict = m_pict;
        while (p < end) {
            const char c = *p;
            if (c == '\\' || c == '{' || c == '}')
                break;
            ++p;
            const int v = hexValue(c);
            if (v < 0)
                continue;
            if (pict.nibble < 0) {
                pict.nibble = v;
            } else {
                pict.data.append(char(pict.nibble * 16 + v));
                pict.nibble = -1;
            }
        }
        return p;
    }
    // Picture data given by \bin.
    void appendBinary(const char *data, qsizetype size) { m_pict.data.append(data, size); }

    // The picture ends. When `show`, it is decoded into `image`, with the size it is shown
    // at in pixels; false when there is nothing to show.
    bool finish(bool show, QImage &image, qreal &width, qreal &height);

private:
    struct Pict
    {
        QByteArray data;
        int kind = 0; // 1 PNG, 2 JPEG, 3 another format we do not show
        int widthGoal = 0;
        int heightGoal = 0;
        int scaleX = 100;
        int scaleY = 100;
        int nibble = -1;
    };

    Pict m_pict;
    qint64 m_pixels = 0; // decoded so far: a few small files must not fill the memory
};

} // namespace corvidel::richtext::detail
