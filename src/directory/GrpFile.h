#pragma once

#include "GrpRec.h"
#include "RecordFile.h"
#include "platform/Fault.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvidel {

// The shared group file, CorvidelGrp.dat: the names of groups 1 to 32, one record each. Every
// operation opens the file, does its work and closes it again; records are written in place.

inline constexpr QLatin1String GrpRecLstWhere{"frmCorvidelSystem GrpRecLst"};
inline constexpr QLatin1String GrpRecUpdWhere{"frmCorvidelSystem GrpRecUpd"};

QString grpFilePath(const QString &dataPath);

// One named group: the trimmed name and GrpNo as stored.
struct GrpRecEntry
{
    QString name;
    QString grpNo;

    bool operator==(const GrpRecEntry &) const = default;
};

// Records in the file (a partial last record counts as one).
Fault grpRecCount(const QString &path, int &count);
// Record n; a record beyond the end reads as the record the file is created with.
Fault grpRecRead(const QString &path, int grpNo, GrpRec &rec);
Fault grpRecWrite(const QString &path, int grpNo, const GrpRec &rec);

// The 32 trimmed names, names[0] for group 1. An empty or missing file is first created with
// its 32 records, group 1 named "All Users". A short file is not extended: its missing groups
// read as unnamed. With `empty` given nothing is written: an empty or missing file only sets
// *empty and leaves `names` empty.
Fault GrpRecLst(const QString &path, QStringList &names, bool *empty = nullptr);
// A group the console renames that another console renamed since it loaded the names.
struct GrpRecChange
{
    int grpNo = 0;
    QString loaded;
    QString now;

    bool operator==(const GrpRecChange &) const = default;
};

// Writes the trimmed edited name of every group whose name differs from the loaded one (exact
// comparison), and no other record, under the file's lock and only while each of those groups
// still holds its loaded name; otherwise nothing is written and `changed` lists the groups
// renamed meanwhile. The console then loads the names again with GrpRecLst.
Fault GrpRecUpd(const QString &path, const QStringList &loaded, const QStringList &edited,
                QList<GrpRecChange> *changed = nullptr);
// Every record with a name, in number order.
Fault grpRecListDefined(const QString &path, QList<GrpRecEntry> &entries);

} // namespace corvidel
