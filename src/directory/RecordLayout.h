#pragma once

#include "platform/Windows1252.h"

#include <QByteArray>
#include <QString>

#include <span>

namespace corvidel {

// One text field of a fixed-length record: the member it fills, its offset and width. Fields
// hold the text as read, full width and blanks included; writing cuts or pads each value to its
// width, and the record ends in a carriage return.
template<typename Rec>
struct RecordField
{
    QString Rec::*member;
    int offset;
    int width;
};

template<typename Rec>
Rec recordFromBytes(const QByteArray &bytes, std::span<const RecordField<Rec>> fields)
{
    Rec rec;
    for (const RecordField<Rec> &f : fields)
        rec.*f.member = windows1252::decode(bytes.constData() + f.offset, f.width);
    return rec;
}

template<typename Rec>
QByteArray recordToBytes(const Rec &rec, std::span<const RecordField<Rec>> fields, int size)
{
    QByteArray out(size, ' ');
    for (const RecordField<Rec> &f : fields) {
        const QByteArray value = windows1252::encode(rec.*f.member).left(f.width);
        out.replace(f.offset, value.size(), value);
    }
    out[size - 1] = '\r';
    return out;
}

// A record's own number as it carries it: three digits, zero-padded.
inline QString recordNumberText(int recNo)
{
    return QStringLiteral("%1").arg(recNo, 3, 10, QLatin1Char('0'));
}

} // namespace corvidel
