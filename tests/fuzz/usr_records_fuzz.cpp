// Feeds arbitrary bytes as CorvidelUsr.dat to the user record readers: the list, the search,
// the allocation and a record read back after it is written.
#include "directory/UsrFile.h"
#include "platform/Windows1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace corvidel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = usrFilePath(dir.path());
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            __builtin_trap();
    }
    int count = 0;
    if (usrRecCount(path, count) ||
        count != qMin<qsizetype>((bytes.size() + UsrRec::Size - 1) / UsrRec::Size, UsrRec::MaxRecords))
        __builtin_trap();
    QList<UsrRecEntry> entries;
    if (UsrRecLst(path, entries))
        __builtin_trap();
    for (const UsrRecEntry &e : entries) {
        if (e.login.isEmpty() || e.recNo < 1 || e.recNo > count)
            __builtin_trap();
        // The search finds this login at this record or an earlier one of the same login.
        int found = 0;
        UsrRec rec;
        if (usrRecFind(path, e.login, found, &rec) || found < 1 || found > e.recNo ||
            rec.login().toLower() != e.login.toLower())
            __builtin_trap();
    }
    int free = 0;
    const Fault full = usrRecAllocate(path, free);
    if (!full && (free < 1 || free > UsrRec::MaxRecords))
        __builtin_trap();

    // A whole record that ends in its carriage return and whose text survives Windows-1252 is
    // written back byte for byte.
    if (bytes.size() >= UsrRec::Size) {
        const QByteArray first = bytes.left(UsrRec::Size);
        if (first.endsWith('\r') && windows1252::encode(windows1252::decode(first)) == first &&
            UsrRec::fromBytes(first).toBytes() != first)
            __builtin_trap();
    }
    UsrRec one;
    if (usrRecRead(path, 1, one))
        __builtin_trap();
    if (usrRecWrite(path, 1, one))
        __builtin_trap();
    UsrRec again;
    if (usrRecRead(path, 1, again) || again.toBytes() != one.toBytes())
        __builtin_trap();
    return 0;
}
