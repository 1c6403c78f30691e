/*
 * Converts a group record to and from its 23 bytes of Windows-1252 text: the number in bytes 0–1,
 * the name in 2–21 and a carriage return in byte 22.
 */
#include "GrpRec.h"

#include "platform/Windows1252.h"

namespace corvidel {

namespace {

constexpr int kNoWidth = 2;
constexpr int kNameOffset = 2;
constexpr int kNameWidth = 20;
constexpr int kRecEnd = 22;

} // namespace

// Fields are read at fixed offsets, so the name keeps its padding; name() strips it.
GrpRec GrpRec::fromBytes(const QByteArray &bytes)
{
    return {windows1252::decode(bytes.constData(), kNoWidth),
            windows1252::decode(bytes.constData() + kNameOffset, kNameWidth)};
}

QByteArray GrpRec::toBytes() const
{
    // The record starts all blanks, so a short value stays blank-padded and a long one is cut to
    // its width.
    QByteArray out(Size, ' ');
    const QByteArray no = windows1252::encode(GrpNo).left(kNoWidth);
    out.replace(0, no.size(), no);
    const QByteArray name = windows1252::encode(GrpName).left(kNameWidth);
    out.replace(kNameOffset, name.size(), name);
    out[kRecEnd] = '\r';
    return out;
}

GrpRec GrpRec::initialRecord(int grpNo)
{
    return {groupNumber(grpNo), grpNo == 1 ? QStringLiteral("All Users") : QString()};
}

QString GrpRec::groupNumber(int grpNo)
{
    // Zero-padded to two digits, e.g. 7 gives "07".
    return QStringLiteral("%1").arg(grpNo, 2, 10, QLatin1Char('0'));
}

} // namespace corvidel
