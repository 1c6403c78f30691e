/*
 * Converts schedule records between their fixed-width bytes and SchRec through one field table,
 * which reading, writing and trimming all walk, and builds the numbered record that a free slot
 * holds.
 */
#include "SchRec.h"

#include "RecordLayout.h"

namespace corvidel {

namespace {

// Each entry gives a member, its start byte and its width. The fields lie end to end from byte 0
// to byte 210, leaving the last of the 212 bytes.
constexpr RecordField<SchRec> kFields[] = {
    {&SchRec::Number, 0, 3},       {&SchRec::Schedule, 3, 6}, {&SchRec::Date, 9, 10},
    {&SchRec::Day, 19, 3},         {&SchRec::Time, 22, 8},    {&SchRec::Type, 30, 3},
    {&SchRec::RecipientNo, 33, 2}, {&SchRec::SentBy, 35, 24}, {&SchRec::SendTo, 59, 24},
    {&SchRec::MsgFile, 83, 128},
};

} // namespace

SchRec SchRec::fromBytes(const QByteArray &bytes)
{
    return recordFromBytes<SchRec>(bytes, kFields);
}

QByteArray SchRec::toBytes() const
{
    return recordToBytes<SchRec>(*this, kFields, Size);
}

SchRec SchRec::freeRecord(int recNo)
{
    SchRec rec;
    rec.Number = recordNumber(recNo);
    return rec;
}

QString SchRec::recordNumber(int recNo)
{
    return recordNumberText(recNo);
}

QString SchRec::recipientNumber(int number)
{
    // The number is zero-filled to width 2 and then cut: 7 gives "07", and 123 gives "12".
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')).left(2);
}

SchRec SchRec::trimmed() const
{
    SchRec out;
    // Only members listed in kFields are copied, so a member missing from the table comes out
    // empty.
    for (const RecordField<SchRec> &f : kFields)
        out.*f.member = modGeneral::TrimNulls(this->*f.member);
    return out;
}

} // namespace corvidel
