/*
 * Reads and writes the group file through a RecordFile whose blank record for n is
 * GrpRec::initialRecord(n), so any record past the end, or the rest of a partial one, reads as the
 * record the file would be created with. Each call builds its own RecordFile and loads the whole
 * file, and nothing is shared between calls. GrpRecLst creates the 32 initial records under the
 * file's lock when it finds the file empty. GrpRecUpd checks under the same lock that the names it
 * was given as loaded are still current before writing any of them.
 */
#include "GrpFile.h"

#include "platform/modGeneral.h"

namespace corvidel {

namespace {

// The blank record makes group 1 of a missing file read as "All Users" and every other missing
// group read as unnamed.
RecordFile grpFile(const QString &path)
{
    return RecordFile(path, GrpRec::Size, GrpRec::GroupCount,
                      [](int n) { return GrpRec::initialRecord(n).toBytes(); });
}

Fault badGroupNumber(int grpNo)
{
    return {BadRecordNumber, QStringLiteral("Bad record number %1: groups are numbered 1 to %2")
                                 .arg(grpNo)
                                 .arg(GrpRec::GroupCount)};
}

bool validGrpNo(int grpNo)
{
    return grpNo >= 1 && grpNo <= GrpRec::GroupCount;
}

} // namespace

QString grpFilePath(const QString &dataPath)
{
    return dataPath + QStringLiteral("/CorvidelGrp.dat");
}

// count is set from whatever load left in data, even when load returns a fault; a missing file
// gives 0.
Fault grpRecCount(const QString &path, int &count)
{
    const RecordFile file = grpFile(path);
    QByteArray data;
    const Fault fault = file.load(data);
    count = file.count(data);
    return fault;
}

// Only the lower bound is checked, and load keeps at most 32 records, so any number above 32 reads
// as initialRecord(n), e.g. 40 gives {"40", ""}.
Fault grpRecRead(const QString &path, int grpNo, GrpRec &rec)
{
    if (grpNo < 1)
        return badGroupNumber(grpNo);
    const RecordFile file = grpFile(path);
    QByteArray data;
    if (Fault fault = file.load(data))
        return fault;
    rec = GrpRec::fromBytes(file.record(data, grpNo));
    return {};
}

// Unlike a read, a write also rejects numbers above GroupCount, so the file never grows past 32
// records.
Fault grpRecWrite(const QString &path, int grpNo, const GrpRec &rec)
{
    if (!validGrpNo(grpNo))
        return badGroupNumber(grpNo);
    return grpFile(path).write(grpNo, rec.toBytes());
}

Fault GrpRecLst(const QString &path, QStringList &names, bool *empty)
{
    names.clear();
    const RecordFile file = grpFile(path);
    QByteArray data;
    if (Fault fault = file.load(data))
        return fault;
    // Asked only whether the file is empty, the call never reaches the creating branch below.
    if (empty)
        *empty = file.count(data) == 0;
    if (empty && *empty)
        return {};
    if (file.count(data) == 0) {
        // Created under the lock, and only if no other station created it meanwhile.
        bool created = false;
        if (Fault fault = file.locked([&]() -> Fault {
                // The file is loaded again under the lock: if another station filled it since the
                // first load, data now holds its records and the reading loop at the end uses
                // them.
                if (Fault f = file.load(data))
                    return f;
                if (file.count(data) != 0)
                    return {};
                QList<std::pair<int, QByteArray>> records;
                for (int n = 1; n <= GrpRec::GroupCount; ++n)
                    records.append({n, GrpRec::initialRecord(n).toBytes()});
                created = true;
                return file.write(records);
            }))
            return fault;
        // The names come from the initial records just written, so the file is not read a second
        // time.
        if (created) {
            for (int n = 1; n <= GrpRec::GroupCount; ++n)
                names.append(GrpRec::initialRecord(n).name());
            return {};
        }
    }
    // A short file's missing groups read through the blank record, which is unnamed for every
    // group but 1, and group 1 is present because an empty file took the branch above.
    for (int n = 1; n <= GrpRec::GroupCount; ++n)
        names.append(GrpRec::fromBytes(file.record(data, n)).name());
    return {};
}

Fault GrpRecUpd(const QString &path, const QStringList &loaded, const QStringList &edited,
                QList<GrpRecChange> *changed)
{
    if (changed)
        changed->clear();
    QList<std::pair<int, QByteArray>> records;
    // The list is built before the lock is taken; an edited name is trimmed but the loaded one is
    // compared as given, e.g. loaded "Sales" and edited "Sales" followed by nulls writes nothing.
    for (int n = 1; n <= GrpRec::GroupCount; ++n) {
        const QString name = modGeneral::TrimNulls(edited.value(n - 1));
        if (name != loaded.value(n - 1))
            records.append({n, GrpRec{GrpRec::groupNumber(n), name}.toBytes()});
    }
    // With no change the file is not opened at all.
    if (records.isEmpty())
        return {};
    const RecordFile file = grpFile(path);
    return file.locked([&]() -> Fault {
        QByteArray data;
        if (Fault fault = file.load(data))
            return fault;
        QList<GrpRecChange> renamed;
        // Every group about to be written is checked, and a single mismatch cancels the whole
        // write, so a partial rename never reaches the file.
        for (const auto &[n, bytes] : records) {
            const QString now = GrpRec::fromBytes(file.record(data, n)).name();
            if (now != loaded.value(n - 1))
                renamed.append({n, loaded.value(n - 1), now});
        }
        if (!renamed.isEmpty()) {
            if (changed)
                *changed = renamed;
            return {};
        }
        return file.write(records);
    });
}

// Unlike GrpRecLst, this walks only the records the file holds (a partial last one included) and
// reports GrpNo exactly as it is stored.
Fault grpRecListDefined(const QString &path, QList<GrpRecEntry> &entries)
{
    entries.clear();
    const RecordFile file = grpFile(path);
    QByteArray data;
    if (Fault fault = file.load(data))
        return fault;
    const int count = file.count(data);
    for (int n = 1; n <= count; ++n) {
        const GrpRec rec = GrpRec::fromBytes(file.record(data, n));
        if (!rec.name().isEmpty())
            entries.append({rec.name(), rec.GrpNo});
    }
    return {};
}

} // namespace corvidel
