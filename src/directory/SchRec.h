#pragma once

#include "platform/modGeneral.h"

#include <QByteArray>
#include <QString>

namespace corvidel {

// One record of CorvidelSch.dat: 212 bytes of blank-padded Windows-1252 text fields ending in a
// carriage return. Fields hold the text as read (full width, blanks included); writing cuts or
// pads each value to its width.
struct SchRec
{
    static constexpr int Size = 212;
    // The Number has three digits, so no record above this number can carry its own number.
    static constexpr int MaxRecords = 999;

    QString Number;
    QString Schedule; // "Once", "Day" or "Daily"
    QString Date;     // mm/dd/yyyy for "Once"
    QString Day;      // "Sun" .. "Sat"
    QString Time;     // "hh:mm AM", "hh:mm PM" or "hh:mm"
    QString Type;     // "Grp" or "Usr"
    QString RecipientNo;
    QString SentBy;
    QString SendTo;
    QString MsgFile;

    bool operator==(const SchRec &) const = default;

    // `bytes` holds exactly Size bytes.
    static SchRec fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    // What a deleted record holds: its own number, blanks, a carriage return.
    static SchRec freeRecord(int recNo);
    // "001" for record 1.
    static QString recordNumber(int recNo);
    // Two digits with a leading zero; a number above 99 keeps its first two digits.
    static QString recipientNumber(int number);

    QString messageFile() const { return modGeneral::TrimNulls(MsgFile); }
    bool isFree() const { return messageFile().isEmpty(); }
    // Every field trimmed, the Number included.
    SchRec trimmed() const;
};

} // namespace corvidel
