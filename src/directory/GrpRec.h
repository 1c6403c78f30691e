#pragma once

#include "platform/modGeneral.h"

#include <QByteArray>
#include <QString>

namespace corvidel {

// One record of CorvidelGrp.dat: the two-digit group number, the blank-padded name and a
// carriage return, 23 bytes of Windows-1252 text.
struct GrpRec
{
    static constexpr int Size = 23;
    static constexpr int GroupCount = 32;

    QString GrpNo;
    QString GrpName;

    // `bytes` holds exactly Size bytes.
    static GrpRec fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    // Record n as the file is created with it: group 1 is "All Users", the others unnamed.
    static GrpRec initialRecord(int grpNo);
    // "01" for group 1.
    static QString groupNumber(int grpNo);

    QString name() const { return modGeneral::TrimNulls(GrpName); }
};

} // namespace corvidel
