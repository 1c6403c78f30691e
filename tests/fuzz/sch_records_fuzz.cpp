// Feeds arbitrary bytes as CorvidelSch.dat to the schedule record readers the editor and the
// scheduler service use.
#include "directory/SchFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace corvidel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = schFilePath(dir.path());
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            __builtin_trap();
    }
    QList<SchRecEntry> entries;
    if (SchRecLst(path, entries) || entries.size() > SchRec::MaxRecords)
        __builtin_trap();
    int last = 0;
    for (const SchRecEntry &e : entries) {
        // In file order, each an active record as stored.
        if (e.recNo <= last || e.rec.isFree())
            __builtin_trap();
        last = e.recNo;
        SchRec stored;
        if (SchRecDsp(path, e.recNo, stored) || stored.trimmed() != e.rec)
            __builtin_trap();
    }
    // Freeing the records listed leaves none.
    QList<int> recNos;
    for (const SchRecEntry &e : entries)
        recNos.append(e.recNo);
    if (SchRecDel(path, recNos))
        __builtin_trap();
    if (SchRecLst(path, entries) || !entries.isEmpty())
        __builtin_trap();
    return 0;
}
