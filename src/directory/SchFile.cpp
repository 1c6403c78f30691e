/*
 * Operates on the schedule file through a RecordFile whose blank record is the free record, and
 * turns the editor's entries into the records it writes. Additions, updates and deletions each run
 * under the file's lock and write through writeRecord, which stamps each record's Number with its
 * position. Listing and display read without the lock, relying on records being written whole.
 */
#include "SchFile.h"

#include "RecordFile.h"
#include "ScheduleTimes.h"

#include <algorithm>

namespace corvidel {

namespace {

RecordFile schFile(const QString &path)
{
    return RecordFile(path, SchRec::Size, SchRec::MaxRecords,
                      [](int n) { return SchRec::freeRecord(n).toBytes(); });
}

Fault badRecordNumber(int recNo)
{
    return {BadRecordNumber, QStringLiteral("Bad record number %1: schedule records are numbered 1 to %2")
                                 .arg(recNo)
                                 .arg(SchRec::MaxRecords)};
}

bool validRecNo(int recNo)
{
    return recNo >= 1 && recNo <= SchRec::MaxRecords;
}

// rec is taken by value so its Number can be set to the position it is written at; numbers outside
// 1..MaxRecords fail before the file is opened.
Fault writeRecord(const QString &path, int recNo, SchRec rec)
{
    if (!validRecNo(recNo))
        return badRecordNumber(recNo);
    rec.Number = SchRec::recordNumber(recNo);
    return schFile(path).write(recNo, rec.toBytes());
}

} // namespace

QString schFilePath(const QString &dataPath)
{
    return dataPath + QStringLiteral("/CorvidelSch.dat");
}

QString schDayName(int index)
{
    static const char *const kNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return index >= 0 && index < 7 ? QString::fromLatin1(kNames[index]) : QString();
}

QString schTime(int hour, int minute, const QString &amPm, bool twelveHour)
{
    // Both parts are zero-padded and the hour is used as given, e.g. (7, 5, "PM", true) gives
    // "07:05 PM".
    QString t =
        QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    if (twelveHour)
        t += QLatin1Char(' ') + amPm;
    return t;
}

QList<SchRec> schRecordsForEntry(const SchEntry &entry, const QList<SchRecipient> &recipients)
{
    QList<SchRec> out;
    for (const SchRecipient &r : recipients) {
        SchRec rec;
        rec.Schedule = entry.kind;
        rec.Time = entry.time;
        rec.Type = entry.type;
        rec.RecipientNo = SchRec::recipientNumber(r.number);
        rec.SentBy = entry.sentBy;
        rec.SendTo = r.name;
        rec.MsgFile = entry.msgFile;
        // Records go out recipient by recipient: for two recipients with Mon and Wed checked the
        // order is r1 Mon, r1 Wed, r2 Mon, r2 Wed, and with no weekday checked a recipient gets no
        // record.
        if (entry.kind == QLatin1String("Day")) {
            for (int d = 0; d < 7; ++d) {
                if (!entry.days[d])
                    continue;
                rec.Day = schDayName(d);
                out << rec;
            }
            continue;
        }
        if (entry.kind == QLatin1String("Once")) {
            rec.Date = entry.date;
            QString day = entry.date;
            // The Day field takes what SetDayName leaves in its copy of the date only when it
            // returns false; otherwise the field stays blank.
            if (!modGeneral::SetDayName(day))
                rec.Day = day;
        }
        out << rec;
    }
    return out;
}

// Number is not set here, because writeRecord sets it when the record is written.
SchRec schUpdatedRecord(const SchEntry &entry, const QList<SchRecipient> &recipients)
{
    SchRec rec;
    rec.Schedule = entry.kind;
    rec.Time = entry.time;
    rec.Type = entry.type;
    rec.SentBy = entry.sentBy;
    rec.MsgFile = entry.msgFile;
    if (entry.kind == QLatin1String("Once")) {
        rec.Date = entry.date;
        rec.Day = schtime::dayNameOfDate(rec.Date);
    } else if (entry.kind == QLatin1String("Day")) {
        rec.Day = schtime::lastDayName(entry.days);
    }
    if (!recipients.isEmpty()) {
        rec.RecipientNo = SchRec::recipientNumber(recipients.first().number);
        rec.SendTo = recipients.first().name;
    }
    return rec;
}

bool schEntryComplete(const SchEntryState &e)
{
    if (e.hour.isEmpty() || e.minute.isEmpty() || e.msgFile.isEmpty() || !e.recipientSelected)
        return false;
    if (e.kind == QLatin1String("Once")) {
        QString day = e.date;
        return !modGeneral::SetDayName(day);
    }
    if (e.kind == QLatin1String("Day"))
        return std::find(e.days.begin(), e.days.end(), true) != e.days.end();
    // Any other kind is complete once the common fields are given.
    return true;
}

Fault SchRecLst(const QString &path, QList<SchRecEntry> &entries)
{
    entries.clear();
    const RecordFile file = schFile(path);
    QByteArray data;
    if (Fault fault = file.load(data))
        return fault;
    const int n = file.count(data);
    for (int recNo = 1; recNo <= n; ++recNo) {
        const SchRec rec = SchRec::fromBytes(file.record(data, recNo));
        // Free records are skipped, and recNo is the record's position, not its stored Number.
        if (!rec.isFree())
            entries.append({rec.trimmed(), recNo});
    }
    return {};
}

Fault SchRecDsp(const QString &path, int recNo, SchRec &rec)
{
    // Only the lower bound is checked, so a number past the end, or past MaxRecords (which load
    // never reads), gives a free record.
    if (recNo < 1)
        return badRecordNumber(recNo);
    const RecordFile file = schFile(path);
    QByteArray data;
    if (Fault fault = file.load(data))
        return fault;
    rec = SchRec::fromBytes(file.record(data, recNo));
    return {};
}

Fault SchRecAdd(const QString &path, const QList<SchRec> &records, QList<int> &recNos)
{
    recNos.clear();
    const RecordFile file = schFile(path);
    return file.locked([&]() -> Fault {
        QByteArray data;
        if (Fault fault = file.load(data))
            return fault;
        const int count = file.count(data);
        // next survives across records, so each free slot is taken once and the scan never
        // restarts; data is not reloaded, since slots already taken lie behind next. Example: 5
        // records with 2 and 4 free, adding three, writes 2, 4 and 6.
        int next = 1;
        int appended = count;
        for (const SchRec &rec : records) {
            // The first free record from the last one taken, else a new one after the end.
            while (next <= count && !SchRec::fromBytes(file.record(data, next)).isFree())
                ++next;
            const int target = next <= count ? next++ : ++appended;
            // Each write opens the file again while locked keeps its own descriptor open; past
            // MaxRecords writeRecord fails and recNos keeps the numbers written before it.
            if (Fault fault = writeRecord(path, target, rec))
                return fault;
            recNos << target;
        }
        return {};
    });
}

Fault SchRecUpd(const QString &path, int recNo, const SchRec &rec)
{
    return schFile(path).locked([&] { return writeRecord(path, recNo, rec); });
}

Fault SchRecDel(const QString &path, const QList<int> &recNos)
{
    return schFile(path).locked([&]() -> Fault {
        for (int recNo : recNos) {
            // Each record becomes the free record for its own number; the first failure, including
            // a number out of range, stops the run and leaves the earlier ones freed.
            if (Fault fault = writeRecord(path, recNo, SchRec::freeRecord(recNo)))
                return fault;
        }
        return {};
    });
}

} // namespace corvidel
