#pragma once

#include "platform/modGeneral.h"

#include <QByteArray>
#include <QString>

namespace corvidel {

// One record of CorvidelUsr.dat: 147 bytes of blank-padded Windows-1252 text fields ending in a
// carriage return. Fields hold the text as read (full width, blanks included); writing cuts or
// pads each value to its width.
struct UsrRec
{
    static constexpr int Size = 147;
    // The Id has three digits, so no record above this number can carry its own number.
    static constexpr int MaxRecords = 999;

    QString Id;
    QString Mode;
    QString Notify;
    QString Groups1;
    QString SndList;
    QString FrmSiz;
    QString Login;
    QString Desc;
    QString SndType;
    QString WavFile;
    QString FontSize;
    QString FontColor;
    QString Bold;
    QString Italic;
    QString Groups2;
    QString Reserved;

    // `bytes` holds exactly Size bytes; the carriage return at its end is not kept, since
    // every record written ends in one.
    static UsrRec fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    // What a deleted record holds: its own number, blanks, a carriage return.
    static UsrRec freeRecord(int recNo);
    // "001" for record 1.
    static QString recordId(int recNo);

    QString login() const { return modGeneral::TrimNulls(Login); }
    bool isFree() const { return login().isEmpty(); }

    // Groups2 counts only when all 16 characters are "x" or "o"; otherwise it reads as 16 "o".
    QString groups2Checked() const;
    // The 32 membership flags, Groups1 then the checked Groups2.
    QString groups() const;
    // Splits 32 flags into Groups1 and Groups2; a shorter string is completed with "o".
    void setGroups(const QString &membership);
};

} // namespace corvidel
