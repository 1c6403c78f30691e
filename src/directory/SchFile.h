#pragma once

#include "SchRec.h"
#include "platform/Fault.h"

#include <QLatin1String>
#include <QList>
#include <QString>

#include <array>

namespace corvidel {

// The shared schedule file, CorvidelSch.dat, written by the schedule editor and read by the
// scheduler service. Every operation opens the file, does its work and closes it again;
// records are written whole and in place, so the service may read while an editor writes.
// A record whose message file is blank is free and is taken again by the next addition; the
// file never shrinks. Additions hold the file's lock, so two editors never take the same
// free record.

// The words before " Error # " in the editor's reports of these procedures.
inline constexpr QLatin1String SchRecLstWhere{"frmCorvidelSchedule SchRecLst"};
inline constexpr QLatin1String SchRecAddWhere{"frmCorvidelSchedule SchRecAdd"};
inline constexpr QLatin1String SchRecUpdWhere{"frmCorvidelSchedule SchRecUpd"};
inline constexpr QLatin1String SchRecDelWhere{"frmCorvidelSchedule SchRecDel"};
inline constexpr QLatin1String SchRecDspWhere{"frmCorvidelSchedule SchRecDsp"};

QString schFilePath(const QString &dataPath);

// One active record: its fields trimmed and its number.
struct SchRecEntry
{
    SchRec rec;
    int recNo = 0;

    bool operator==(const SchRecEntry &) const = default;
};

// What the editor holds for a new schedule, before it is split into records.
struct SchEntry
{
    QString kind; // "Once", "Day" or "Daily"
    QString date; // mm/dd/yyyy, for "Once"
    QString time; // as schTime makes it
    QString type; // "Grp" or "Usr"
    QString sentBy;
    QString msgFile;
    // "Day": the weekday boxes, Sunday first.
    std::array<bool, 7> days{};
};

struct SchRecipient
{
    int number = 0; // the group or profile number
    QString name;

    bool operator==(const SchRecipient &) const = default;
};

// "Sun" .. "Sat" for index 0 .. 6.
QString schDayName(int index);

// The Time field: "07:05 PM" in the 12-hour format, "19:05" in the 24-hour one.
QString schTime(int hour, int minute, const QString &amPm, bool twelveHour);

// The records an addition writes, in order: per recipient one record, or for "Day" one per
// checked weekday, Sunday first. The Day field of a "Once" record is its date's weekday, of a
// "Daily" record blank.
QList<SchRec> schRecordsForEntry(const SchEntry &entry, const QList<SchRecipient> &recipients);

// The record an update writes: the entry for its first recipient (without one, blank there).
// The Day field of a "Once" record is its date's weekday, of a "Day" record the last checked
// weekday, as each write leaves it; "Daily" keeps Date and Day blank.
SchRec schUpdatedRecord(const SchEntry &entry, const QList<SchRecipient> &recipients);

// The editor's completeness rule: hour and minute given, a message file chosen and a
// recipient selected; a "Once" entry also needs a valid date, a "Day" entry a weekday.
struct SchEntryState
{
    QString kind;
    QString date;
    std::array<bool, 7> days{};
    QString hour;
    QString minute;
    QString msgFile;
    bool recipientSelected = false;
};
bool schEntryComplete(const SchEntryState &e);

// Every active record in file order.
Fault SchRecLst(const QString &path, QList<SchRecEntry> &entries);
// Record n as stored; a record beyond the end reads as a free record.
Fault SchRecDsp(const QString &path, int recNo, SchRec &rec);
// Writes each record to the first free record, else after the last, in one locked run.
// recNos receives the numbers written, also those before a failure.
Fault SchRecAdd(const QString &path, const QList<SchRec> &records, QList<int> &recNos);
// Rewrites record n from `rec`; its Number becomes n.
Fault SchRecUpd(const QString &path, int recNo, const SchRec &rec);
// Frees the records, in the order given.
Fault SchRecDel(const QString &path, const QList<int> &recNos);

} // namespace corvidel
