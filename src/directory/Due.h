#pragma once

#include "SchFile.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

// What the scheduler delivers when: a pure function of the schedule records, the ledger of
// what was already handled and the time, so that every rule (catch-up after a restart, the
// days the clocks change) is decided in one place that tests can drive minute by minute.
//
// A record falls due once per local calendar day on which it applies, at its time of day.
// A time the clocks skip (spring forward) falls due at the first minute after it that exists;
// a time that occurs twice (fall back) is one occurrence, since the ledger keys each
// occurrence by record and day, never by instant.
namespace corvidel::due {

// The time of day a Time field holds, "hh:mm AM", "hh:mm PM" or "hh:mm"; an invalid time when
// it holds none of these. "24:mm" reads as 00:mm: the occurrence is at the end of its day.
QTime recordTime(const QString &timeField);

// The day a Once record's Date field names ("MM/dd/yyyy", or without the leading zeros); an
// invalid date when it names none.
QDate recordDate(const QString &dateField);
// The weekday (Monday 1 to Sunday 7) a Day field names ("Mon" to "Sun"); 0 when it names none.
int recordWeekday(const QString &dayField);

// The record's occurrence on local day `day`, or an invalid QDateTime when it has none then.
QDateTime occurrenceOn(const SchRec &rec, QDate day);

// Names an occurrence in the ledger: the record's number and contents, and the day. An
// edited record is a new schedule; one freed and taken again is another.
QString occurrenceKey(const SchRecEntry &entry, QDate day);

struct Occurrence
{
    SchRecEntry entry;
    QDate day;
    QDateTime at;
    QString key;
};

// What has been handled: occurrence keys with their day, and how far the service has looked.
struct Ledger
{
    QDateTime checkedUpTo; // invalid: never ran
    QHash<QString, QDate> done;

    // Drops what is too old to fall due again.
    void prune(QDate today);
};

struct Check
{
    QList<Occurrence> deliver; // due now or within the grace
    QList<Occurrence> missed;  // fell due before the grace
};

// The occurrences after `since` up to `now` not yet in the ledger, oldest first: delivered when
// at most graceSecs old or in the minute `now` is in, else missed. Looks back at most a week,
// and always to the start of the current minute, so that a record added or changed during its
// own due minute is still delivered in it.
Check check(const QList<SchRecEntry> &records, const Ledger &ledger, const QDateTime &since,
            const QDateTime &now, qint64 graceSecs);

// The occurrences after `from` up to `to`, in time order.
QList<Occurrence> between(const QList<SchRecEntry> &records, const QDateTime &from, const QDateTime &to);

// The first occurrence after `now` within eight days; invalid when there is none.
QDateTime next(const QList<SchRecEntry> &records, const QDateTime &now);

} // namespace corvidel::due
