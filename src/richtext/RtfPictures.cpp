// The \pict destination: collecting a picture's data and decoding it at the group's end.
#include "RtfPictures.h"

#include "RtfState.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace corvidel::richtext::detail {

// Goal sizes are clamped to 0..kMaxTwips*10. Scales are clamped to 1..1000 percent, so a zero or
// negative scale cannot shrink the picture to nothing.
void RtfPictures::word(Op op, int param)
{
    switch (op) {
    case Op::PictPng:
        m_pict.kind = 1;
        break;
    case Op::PictJpeg:
        m_pict.kind = 2;
        break;
    case Op::PictOther:
        m_pict.kind = 3;
        break;
    case Op::PictWidthGoal:
        m_pict.widthGoal = std::clamp(param, 0, kMaxTwips * 10);
        break;
    case Op::PictHeightGoal:
        m_pict.heightGoal = std::clamp(param, 0, kMaxTwips * 10);
        break;
    case Op::PictScaleX:
        m_pict.scaleX = std::clamp(param, 1, 1000);
        break;
    case Op::PictScaleY:
        m_pict.scaleY = std::clamp(param, 1, 1000);
        break;
    default:
        break;
    }
}

bool RtfPictures::finish(bool show, QImage &image, qreal &width, qreal &height)
{
    // The collected picture is moved out and m_pict reset before any early return, so the next
    // \pict starts empty whatever happens here.
    Pict pict = std::move(m_pict);
    m_pict = Pict();
    if ((pict.kind != 1 && pict.kind != 2) || pict.data.isEmpty() || !show)
        return false;
    QBuffer buffer(&pict.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pict.kind == 1 ? "png" : "jpeg");
    // size() reads only the image header, so the pixel limits are checked before any decoding. The
    // pixels are counted before read(), so a picture that then fails to decode still uses up its
    // share.
    const QSize size = reader.size();
    const qint64 pixels = qint64(size.width()) * size.height();
    if (!size.isValid() || pixels > kMaxImagePixels || m_pixels + pixels > kMaxDocumentPixels)
        return false;
    m_pixels += pixels;
    image = reader.read();
    if (image.isNull())
        return false;
    // A goal size in twips is turned into pixels through kTwipsPerPixel, and without one the
    // decoded size is used. A scale of 50 halves the result, which is then clamped to 1..10000.
    width = pict.widthGoal > 0 ? pict.widthGoal / kTwipsPerPixel : image.width();
    height = pict.heightGoal > 0 ? pict.heightGoal / kTwipsPerPixel : image.height();
    width = std::clamp(width * pict.scaleX / 100.0, 1.0, 10000.0);
    height = std::clamp(height * pict.scaleY / 100.0, 1.0, 10000.0);
    return true;
}

} // namespace corvidel::richtext::detail
