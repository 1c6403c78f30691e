// The record files are in a folder every user of the site can write: each can be replaced by a
// link out of the folder, a FIFO, a device or a huge file. None of them may be written through,
// block a station or fill its memory.

#include "RecordBytes.h"
#include "TestSupport.h"
#include "directory/GrpFile.h"
#include "directory/SchFile.h"
#include "directory/UsrFile.h"
#include "platform/Fault.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvidel;
using corvidel::test::readAll;
using corvidel::test::writeAll;

namespace {

// Selects which record file a case exercises. fileName, the reader and the writer each switch on
// it.
enum class Kind { Usr, Grp, Sch };

// A test parameter. `name` becomes the test's suffix through the name generator of the
// instantiation below.
struct RecordKind
{
    const char *name;
    Kind kind;
};

// The file's name inside the data folder. A write fault must mention it.
QString fileName(Kind kind)
{
    switch (kind) {
    case Kind::Usr:
        return QStringLiteral("CorvidelUsr.dat");
    case Kind::Grp:
        return QStringLiteral("CorvidelGrp.dat");
    case Kind::Sch:
        return QStringLiteral("CorvidelSch.dat");
    }
    return {};
}

// What the station and the console read of each file.
Fault readAsAStationDoes(Kind kind, const QString &path)
{
    // Each case lists records the way its reader does, so any fault from opening or reading the
    // file is returned.
    switch (kind) {
    case Kind::Usr: {
        QList<UsrRecEntry> entries;
        return UsrRecLst(path, entries);
    }
    case Kind::Grp: {
        QList<GrpRecEntry> entries;
        return grpRecListDefined(path, entries);
    }
    case Kind::Sch: {
        QList<SchRecEntry> entries;
        return SchRecLst(path, entries);
    }
    }
    return {};
}

// What the console writes into each file.
Fault writeAsTheConsoleDoes(Kind kind, const QString &path)
{
    // Each case writes once: a user addition, a rename of group 2 against the loaded list, or an
    // update of schedule record 1.
    switch (kind) {
    case Kind::Usr: {
        int recNo = 0;
        return UsrRecAdd(path,
                         {QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("y"), QStringLiteral("n"),
                          QStringLiteral("eve"), QString(), usrMembership({})},
                         recNo);
    }
    case Kind::Grp: {
        // Both lists hold GroupCount names and differ only at index 1, so the update has exactly
        // one group to write.
        QStringList loaded(GrpRec::GroupCount);
        loaded[0] = QStringLiteral("All Users");
        QStringList edited = loaded;
        edited[1] = QStringLiteral("Night Shift");
        return GrpRecUpd(path, loaded, edited);
    }
    case Kind::Sch: {
        // A free record 1 with a message file and a Daily schedule set.
        SchRec rec = SchRec::freeRecord(1);
        rec.MsgFile = QStringLiteral("note.rtf");
        rec.Schedule = QStringLiteral("Daily");
        return SchRecUpd(path, 1, rec);
    }
    }
    return {};
}

class RecordFileTraps : public ::testing::TestWithParam<RecordKind>
{
protected:
    QTemporaryDir dir;
    // Record files go in `data`, and `outside` lies one level up, which is where the relative
    // links in the traps point.
    QString data = dir.filePath(QStringLiteral("data"));
    QString outside = dir.filePath(QStringLiteral("outside.txt"));
    QString path;
    const QByteArray outsideBytes = "an administrator's own file\n";

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(data));
        writeAll(outside, outsideBytes);
        path = data + QLatin1Char('/') + fileName(GetParam().kind);
    }
};

TEST_P(RecordFileTraps, NothingOutsideTheFolderOrNotARegularFileIsReadOrWritten)
{
    // A FIFO opened for reading blocks until a writer appears, so the whole loop runs under a
    // watchdog.
    test::HangWatchdog watchdog(60);
    const Kind kind = GetParam().kind;
    struct Trap
    {
        const char *what;
        std::function<bool()> plant;
        bool usable; // an ordinary file after all
    } traps[] = {
        {"absolute link out of the folder", [&] { return QFile::link(outside, path); }, false},
        {"relative link out of the folder",
         [&] { return ::symlink("../outside.txt", QFile::encodeName(path).constData()) == 0; }, false},
        {"link out of the folder to a file not there yet",
         [&] { return ::symlink("../made-through-a-link", QFile::encodeName(path).constData()) == 0; },
         false},
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, false},
        {"link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), path); }, false},
        {"folder", [&] { return QDir().mkdir(path); }, false},
        {"link inside the folder",
         [&] {
             writeAll(data + QStringLiteral("/real.dat"), QByteArray());
             return ::symlink("real.dat", QFile::encodeName(path).constData()) == 0;
         },
         true},
        // Sparse: 4 GiB that take no room; only the records the file can number are read.
        {"huge file",
         [&] {
             const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644);
             // off_t(4) << 30 is 4 GiB. ftruncate makes a sparse file of that length.
             const bool ok = fd >= 0 && ::ftruncate(fd, off_t(4) << 30) == 0;
             if (fd >= 0)
                 ::close(fd);
             return ok;
         },
         true},
    };
    // Each trap starts from a clean folder. A leftover link, folder or link target would change
    // what the next trap plants.
    for (const Trap &trap : traps) {
        SCOPED_TRACE(trap.what);
        QFile::remove(path);
        QDir(path).removeRecursively();
        QFile::remove(data + QStringLiteral("/real.dat"));
        ASSERT_TRUE(trap.plant());

        const Fault read = readAsAStationDoes(kind, path);
        const Fault written = writeAsTheConsoleDoes(kind, path);
        // The usable traps end up as regular files, so reading succeeds. Every other trap must
        // fail both reading and writing as an access fault whose description names the file.
        if (trap.usable) {
            EXPECT_FALSE(read) << read.description.toStdString();
            // The huge file's records are NULs: a full user file, which is no access fault.
            EXPECT_NE(written.number, errnum::PathFileAccessError) << written.description.toStdString();
        } else {
            EXPECT_EQ(read.number, errnum::PathFileAccessError) << read.description.toStdString();
            EXPECT_EQ(written.number, errnum::PathFileAccessError) << written.description.toStdString();
            EXPECT_TRUE(written.description.contains(fileName(kind))) << written.description.toStdString();
        }
        // Whatever the trap, the file outside is unchanged and nothing is created through the
        // dangling link.
        EXPECT_EQ(readAll(outside), outsideBytes);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("made-through-a-link"))));
    }
    // The link inside the folder was written through to its target.
    QFile::remove(path);
}

// Each test gets the parameter's name as its suffix: users, groups or schedule.
INSTANTIATE_TEST_SUITE_P(Files, RecordFileTraps,
                         ::testing::Values(RecordKind{"users", Kind::Usr}, RecordKind{"groups", Kind::Grp},
                                           RecordKind{"schedule", Kind::Sch}),
                         [](const auto &info) { return std::string(info.param.name); });

// Ids wrap after 999: record 1000 gets "000" and record 1001 gets "001". Only 999 records are
// listed, and user1000 is not found, which returns no fault and a record number of 0.
TEST(RecordFileBound, AUserFileLongerThan999RecordsIsReadOnlyUpToRecord999)
{
    QTemporaryDir dir;
    const QString path = usrFilePath(dir.path());
    QByteArray bytes;
    for (int n = 1; n <= 1001; ++n)
        bytes += test::usrAdded(QByteArray::number(n % 1000).rightJustified(3, '0'),
                                "user" + QByteArray::number(n));
    writeAll(path, bytes);
    QList<UsrRecEntry> entries;
    ASSERT_FALSE(UsrRecLst(path, entries));
    ASSERT_EQ(entries.size(), 999);
    EXPECT_EQ(entries.last().login, QStringLiteral("user999"));
    int recNo = -1;
    ASSERT_FALSE(usrRecFind(path, QStringLiteral("user1000"), recNo));
    EXPECT_EQ(recNo, 0);
}

} // namespace
