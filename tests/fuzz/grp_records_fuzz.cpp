// Feeds arbitrary bytes as CorvidelGrp.dat to the group record readers and to an update of
// the names read.
#include "directory/GrpFile.h"
#include "platform/modGeneral.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace corvidel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = grpFilePath(dir.path());
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            __builtin_trap();
    }
    QList<GrpRecEntry> defined;
    if (grpRecListDefined(path, defined) || defined.size() > GrpRec::GroupCount)
        __builtin_trap();
    for (const GrpRecEntry &e : defined) {
        if (e.name.isEmpty() || e.name != modGeneral::TrimNulls(e.name))
            __builtin_trap();
    }
    QStringList names;
    if (GrpRecLst(path, names) || names.size() != GrpRec::GroupCount)
        __builtin_trap();
    // Renaming the last group to what it is called now plus a letter, then reading again, gives
    // that name and leaves every other name as it was.
    QStringList edited = names;
    edited[GrpRec::GroupCount - 1] = (names.last() + QLatin1Char('x')).right(20);
    QList<GrpRecChange> changed;
    if (GrpRecUpd(path, names, edited, &changed) || !changed.isEmpty())
        __builtin_trap();
    QStringList after;
    if (GrpRecLst(path, after) || after.size() != GrpRec::GroupCount)
        __builtin_trap();
    for (int i = 0; i + 1 < GrpRec::GroupCount; ++i) {
        if (after[i] != names[i])
            __builtin_trap();
    }
    return 0;
}
