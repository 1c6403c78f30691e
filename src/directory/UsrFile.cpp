/*
 * Reads and writes the user profile file through a RecordFile built afresh for each call. Scans go
 * through visitRecords, which loads the file once and walks it in record order. Adding, updating,
 * deleting and writing a station's own preferences each run their read, check and write inside the
 * file's lock, so these steps cannot interleave with another caller's. Update and delete first
 * compare the record as it is now with the console's displayed copy, and write nothing when it
 * differs.
 */
#include "UsrFile.h"

#include <functional>

#include "RecordFile.h"
#include "platform/modGeneral.h"

namespace corvidel {

namespace {

RecordFile usrFile(const QString &path)
{
    return RecordFile(path, UsrRec::Size, UsrRec::MaxRecords,
                      [](int n) { return UsrRec::freeRecord(n).toBytes(); });
}

Fault badRecordNumber(int recNo)
{
    return {BadRecordNumber, QStringLiteral("Bad record number %1: profile records are numbered 1 to %2")
                                 .arg(recNo)
                                 .arg(UsrRec::MaxRecords)};
}

bool validRecNo(int recNo)
{
    return recNo >= 1 && recNo <= UsrRec::MaxRecords;
}

QString key(const QString &login)
{
    // The login is lowercased after TrimNulls, so case never tells two logins apart.
    return modGeneral::TrimNulls(login).toLower();
}

} // namespace

QString usrFilePath(const QString &dataPath)
{
    return dataPath + QStringLiteral("/CorvidelUsr.dat");
}

QString usrMembership(const QList<int> &memberGroups)
{
    QString flags(32, QLatin1Char('o'));
    for (int g : memberGroups) {
        // Numbers outside 1 to 32 are skipped. For example, {2, 5} gives "oxooxo" followed by 26
        // "o".
        if (g >= 1 && g <= flags.size())
            flags[g - 1] = QLatin1Char('x');
    }
    // Only an empty list gets group 1. A list holding only out-of-range numbers, such as {0, 40},
    // gives 32 "o".
    if (memberGroups.isEmpty())
        flags[0] = QLatin1Char('x');
    return flags;
}

Fault usrRecCount(const QString &path, int &count)
{
    const RecordFile file = usrFile(path);
    QByteArray data;
    const Fault fault = file.load(data);
    // count is set from data even when load reports a fault, and that fault is returned alongside
    // it.
    count = file.count(data);
    return fault;
}

Fault usrRecRead(const QString &path, int recNo, UsrRec &rec)
{
    // Only numbers below 1 are refused here; usrRecWrite also refuses numbers above MaxRecords.
    if (recNo < 1)
        return badRecordNumber(recNo);
    const RecordFile file = usrFile(path);
    QByteArray data;
    if (Fault fault = file.load(data))
        return fault;
    rec = UsrRec::fromBytes(file.record(data, recNo));
    return {};
}

Fault usrRecWrite(const QString &path, int recNo, const UsrRec &rec)
{
    if (!validRecNo(recNo))
        return badRecordNumber(recNo);
    return usrFile(path).write(recNo, rec.toBytes());
}

namespace {

// Reads the file once and hands every record to `visit`, in file order, until it returns
// false; `count` receives the number of records.
Fault visitRecords(const QString &path, const std::function<bool(int, const UsrRec &)> &visit,
                   int *count = nullptr)
{
    const RecordFile file = usrFile(path);
    QByteArray data;
    if (Fault fault = file.load(data))
        return fault;
    const int n = file.count(data);
    if (count)
        *count = n;
    // When visit returns false the walk ends at once. A fault from load skips the walk and leaves
    // count untouched.
    for (int recNo = 1; recNo <= n; ++recNo) {
        if (!visit(recNo, UsrRec::fromBytes(file.record(data, recNo))))
            break;
    }
    return {};
}

} // namespace

Fault usrRecFind(const QString &path, const QString &login, int &recNo, UsrRec *rec)
{
    // recNo is cleared first, so a fault or a blank login leaves it at 0. A blank login returns
    // before the file is opened.
    recNo = 0;
    const QString wanted = key(login);
    if (wanted.isEmpty())
        return {};
    return visitRecords(path, [&](int n, const UsrRec &candidate) {
        // Returning true moves on. The first match stops the walk, so a later record with the same
        // login is never reported.
        if (key(candidate.Login) != wanted)
            return true;
        recNo = n;
        if (rec)
            *rec = candidate;
        return false;
    });
}

Fault usrRecAllocate(const QString &path, int &recNo)
{
    recNo = 0;
    int count = 0;
    const Fault fault = visitRecords(
        path,
        [&](int n, const UsrRec &rec) {
            // A used record at or below MaxRecords lets the walk continue. Any record numbered
            // above MaxRecords stops the walk without being taken.
            if (n > UsrRec::MaxRecords || !rec.isFree())
                return n <= UsrRec::MaxRecords;
            recNo = n;
            return false;
        },
        &count);
    if (fault || recNo)
        return fault;
    // No free record was found. With 999 or more records no number is left, so a file of 1000
    // records counts as full.
    if (count >= UsrRec::MaxRecords) {
        return {BadRecordNumber,
                QStringLiteral("The user profile file is full: it holds %1 profiles, the most it can "
                               "number. Delete a profile to make room for a new one.")
                    .arg(UsrRec::MaxRecords)};
    }
    recNo = count + 1;
    return {};
}

Fault UsrRecLst(const QString &path, QList<UsrRecEntry> &entries, UsrRecFilter filter)
{
    entries.clear();
    return visitRecords(path, [&](int n, const UsrRec &rec) {
        // The comparison is exact, so a SndList of "Y" or a blank is left out.
        if (filter == UsrRecFilter::SendList && rec.SndList != QLatin1String("y"))
            return true;
        if (!rec.isFree())
            entries.append({rec.login(), modGeneral::TrimNulls(rec.Desc), rec.Id, n, rec.Mode, rec.groups()});
        return true;
    });
}

Fault UsrRecDsp(const QString &path, int recNo, UsrRec &rec)
{
    return usrRecRead(path, recNo, rec);
}

Fault UsrRecChkExist(const QString &path, const QString &login, bool &exists)
{
    int recNo = 0;
    const Fault fault = usrRecFind(path, login, recNo);
    // When the find faults, recNo stays 0, so exists reads false alongside the fault.
    exists = recNo != 0;
    return fault;
}

namespace {

UsrRec fromConsole(int recNo, const UsrProfile &profile)
{
    // The record starts empty, so the preferences and Reserved come out blank. Id comes from
    // recNo, not from the profile.
    UsrRec rec;
    rec.Id = UsrRec::recordId(recNo);
    rec.Mode = profile.Mode;
    rec.Notify = profile.Notify;
    rec.setGroups(profile.Groups);
    rec.SndList = profile.SndList;
    rec.FrmSiz = profile.FrmSiz;
    rec.Login = modGeneral::TrimNulls(profile.Login);
    rec.Desc = modGeneral::TrimNulls(profile.Desc);
    return rec;
}

} // namespace

Fault UsrRecAdd(const QString &path, const UsrProfile &profile, int &recNo, bool *taken)
{
    recNo = 0;
    if (taken)
        *taken = false;
    // A blank login writes nothing and reports no fault, leaving recNo at 0 and taken false.
    if (key(profile.Login).isEmpty())
        return {};
    // Two consoles adding at once must not both take the same free record, nor both add the
    // same login: the console's check came before its question, which may stand for an hour.
    int n = 0;
    bool exists = false;
    if (Fault fault = usrFile(path).locked([&]() -> Fault {
            // The login is looked up before a record is allocated, so a second record with the
            // same login is never allocated or written.
            int existing = 0;
            if (Fault f = usrRecFind(path, profile.Login, existing))
                return f;
            if ((exists = existing != 0))
                return {};
            if (Fault f = usrRecAllocate(path, n))
                return f;
            return usrRecWrite(path, n, fromConsole(n, profile));
        }))
        return fault;
    if (exists) {
        if (taken)
            *taken = true;
        return {};
    }
    recNo = n;
    return {};
}

namespace {

// What became of `displayed` in `now`, judged by the console's own fields; `onlyWho` judges
// by the login alone.
UsrRecChange changeSince(const UsrRec &displayed, const UsrRec &now, bool onlyWho)
{
    // Checks run in this order: a freed record, then another login, then any console field unless
    // onlyWho is set. Login itself is compared raw here, so a change of case or padding alone
    // counts as Edited.
    if (now.isFree())
        return {UsrRecChange::Kind::Freed, QString()};
    if (key(now.Login) != key(displayed.Login))
        return {UsrRecChange::Kind::OtherProfile, now.login()};
    if (!onlyWho &&
        (now.Login != displayed.Login || now.Desc != displayed.Desc || now.Mode != displayed.Mode ||
         now.Notify != displayed.Notify || now.SndList != displayed.SndList ||
         now.FrmSiz != displayed.FrmSiz || now.groups() != displayed.groups()))
        return {UsrRecChange::Kind::Edited, now.login()};
    return {};
}

// Rewrites record `recNo` as `next` makes it from the record as it is now, under the file's
// lock and only while it still holds what the console displayed; otherwise says what changed.
template <typename Next>
Fault rewriteUnchanged(const QString &path, int recNo, const UsrRec &displayed, bool onlyWho,
                       UsrRecChange *change, Next next)
{
    // change is cleared before the range check, so a refused number leaves it as None.
    if (change)
        *change = {};
    if (!validRecNo(recNo))
        return badRecordNumber(recNo);
    return usrFile(path).locked([&]() -> Fault {
        UsrRec now;
        if (Fault fault = usrRecRead(path, recNo, now))
            return fault;
        // A change that is found writes nothing and reports no fault; the caller learns of it only
        // through change.
        if (const UsrRecChange found = changeSince(displayed, now, onlyWho)) {
            if (change)
                *change = found;
            return {};
        }
        return usrRecWrite(path, recNo, next(now));
    });
}

} // namespace

Fault UsrRecUpd(const QString &path, int recNo, const UsrProfile &profile, const UsrRec &displayed,
                UsrRecChange *change)
{
    if (change)
        *change = {};
    if (key(profile.Login).isEmpty())
        return {};
    return rewriteUnchanged(path, recNo, displayed, false, change, [&](const UsrRec &now) {
        UsrRec rec = fromConsole(recNo, profile);
        // The user's own preferences may have been saved by the station meanwhile.
        rec.SndType = now.SndType;
        rec.WavFile = now.WavFile;
        rec.FontSize = now.FontSize;
        rec.FontColor = now.FontColor;
        rec.Bold = now.Bold;
        rec.Italic = now.Italic;
        // Reserved is also kept from the record as it is now, whereas usrRecWriteOwn clears it.
        rec.Reserved = now.Reserved;
        return rec;
    });
}

Fault usrRecWriteOwn(const QString &path, int recNo, const UsrOwnPreferences &own)
{
    // Unlike update and delete, nothing is compared with a displayed copy: Mode, Notify and the
    // groups are overwritten whatever was written meanwhile.
    return usrFile(path).locked([&]() -> Fault {
        UsrRec rec;
        if (Fault fault = usrRecRead(path, recNo, rec))
            return fault;
        rec.Mode = own.Mode;
        rec.Notify = own.Notify;
        rec.setGroups(own.Groups);
        rec.SndType = own.SndType;
        rec.WavFile = own.WavFile;
        rec.FontSize = own.FontSize;
        rec.FontColor = own.FontColor;
        rec.Bold = own.Bold;
        rec.Italic = own.Italic;
        rec.Reserved.clear();
        return usrRecWrite(path, recNo, rec);
    });
}

Fault UsrRecDel(const QString &path, int recNo, const UsrRec &displayed, UsrRecChange *change)
{
    // onlyWho is true, so a profile edited since it was displayed is still freed as long as its
    // login matches.
    return rewriteUnchanged(path, recNo, displayed, true, change,
                            [&](const UsrRec &) { return UsrRec::freeRecord(recNo); });
}

} // namespace corvidel
