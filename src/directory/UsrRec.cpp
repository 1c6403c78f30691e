/*
 * Converts user profile records between their fixed-width bytes and UsrRec through one field
 * table. It also joins and splits the 32 group flags, which the record keeps in two separate
 * 16-byte fields.
 */
#include "UsrRec.h"

#include "RecordLayout.h"

namespace corvidel {

namespace {

// Fields lie end to end from byte 0 to byte 145, leaving the last of the 147 bytes. Groups1 starts
// at byte 5 and Groups2 at byte 116.
constexpr RecordField<UsrRec> kFields[] = {
    {&UsrRec::Id, 0, 3},          {&UsrRec::Mode, 3, 1},       {&UsrRec::Notify, 4, 1},
    {&UsrRec::Groups1, 5, 16},    {&UsrRec::SndList, 21, 1},   {&UsrRec::FrmSiz, 22, 1},
    {&UsrRec::Login, 23, 24},     {&UsrRec::Desc, 47, 40},     {&UsrRec::SndType, 87, 1},
    {&UsrRec::WavFile, 88, 16},   {&UsrRec::FontSize, 104, 2}, {&UsrRec::FontColor, 106, 8},
    {&UsrRec::Bold, 114, 1},      {&UsrRec::Italic, 115, 1},   {&UsrRec::Groups2, 116, 16},
    {&UsrRec::Reserved, 132, 14},
};

constexpr int kGroupFlags = 16;

bool validFlags(const QString &flags)
{
    if (flags.size() != kGroupFlags)
        return false;
    for (QChar c : flags) {
        if (c != QLatin1Char('x') && c != QLatin1Char('o'))
            return false;
    }
    return true;
}

} // namespace

UsrRec UsrRec::fromBytes(const QByteArray &bytes)
{
    return recordFromBytes<UsrRec>(bytes, kFields);
}

QByteArray UsrRec::toBytes() const
{
    return recordToBytes<UsrRec>(*this, kFields, Size);
}

UsrRec UsrRec::freeRecord(int recNo)
{
    UsrRec rec;
    rec.Id = recordId(recNo);
    return rec;
}

QString UsrRec::recordId(int recNo)
{
    return recordNumberText(recNo);
}

QString UsrRec::groups2Checked() const
{
    // A Groups2 of the wrong length or holding any other character, such as blanks, reads as no
    // membership in groups 17 to 32.
    return validFlags(Groups2) ? Groups2 : QString(kGroupFlags, QLatin1Char('o'));
}

QString UsrRec::groups() const
{
    // Groups1 is not checked, only cut or blank-padded to 16, so the result is always 32
    // characters: "xo" gives "xo" and 14 blanks before Groups2.
    return Groups1.left(kGroupFlags).leftJustified(kGroupFlags, QLatin1Char(' ')) + groups2Checked();
}

void UsrRec::setGroups(const QString &membership)
{
    // "xx" gives a Groups1 of "xx" with 14 "o" and a Groups2 of 16 "o"; anything past 32
    // characters is dropped.
    const QString flags = membership.left(2 * kGroupFlags).leftJustified(2 * kGroupFlags, QLatin1Char('o'));
    Groups1 = flags.left(kGroupFlags);
    Groups2 = flags.mid(kGroupFlags);
}

} // namespace corvidel
