#include "SchRec.h"

#include "platform/Windows1252.h"

namespace corvidel {

namespace {

struct Field
{
    QString SchRec::*member;
    int offset;
    int width;
};

constexpr Field kFields[] = {
    {&SchRec::Number, 0, 3},       {&SchRec::Schedule, 3, 6}, {&SchRec::Date, 9, 10},
    {&SchRec::Day, 19, 3},         {&SchRec::Time, 22, 8},    {&SchRec::Type, 30, 3},
    {&SchRec::RecipientNo, 33, 2}, {&SchRec::SentBy, 35, 24}, {&SchRec::SendTo, 59, 24},
    {&SchRec::MsgFile, 83, 128},
};
constexpr int kRecEnd = 211;

} // namespace

SchRec SchRec::fromBytes(const QByteArray &bytes)
{
    SchRec rec;
    for (const Field &f : kFields)
        rec.*f.member = windows1252::decode(bytes.constData() + f.offset, f.width);
    return rec;
}

QByteArray SchRec::toBytes() const
{
    QByteArray out(Size, ' ');
    for (const Field &f : kFields) {
        const QByteArray value = windows1252::encode(this->*f.member).left(f.width);
        out.replace(f.offset, value.size(), value);
    }
    out[kRecEnd] = '\r';
    return out;
}

SchRec SchRec::freeRecord(int recNo)
{
    SchRec rec;
    rec.Number = recordNumber(recNo);
    return rec;
}

QString SchRec::recordNumber(int recNo)
{
    return QStringLiteral("%1").arg(recNo, 3, 10, QLatin1Char('0'));
}

QString SchRec::recipientNumber(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')).left(2);
}

SchRec SchRec::trimmed() const
{
    SchRec out;
    for (const Field &f : kFields)
        out.*f.member = modGeneral::TrimNulls(this->*f.member);
    return out;
}

} // namespace corvidel
