/*
 * Checks the reader and writers of INI-style profile files. Section and key lookups ignore case
 * and surrounding blanks, strip matched quotes and cut values to the buffer size. Writes change
 * only the line concerned and keep line ends, Windows-1252 text, a byte order mark, and the file's
 * mode, group and, where needed, inode. Text that would add lines is refused, and files that
 * cannot be read, are locked by another opening, or lie outside their folder are neither read nor
 * rewritten. Each test builds its file in a temporary folder and compares the raw bytes read back.
 * Permission cases run the call unprivileged so that mode bits apply even under root.
 */
#include "platform/ProfileFile.h"
#include "TestSupport.h"

#include "platform/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace corvidel;
using corvidel::test::readAll;
using corvidel::test::writeAll;

namespace {

// The same key Port sits in two sections, so a lookup must stay inside its own section. The sample
// also covers a comment, blanks around name and value, both quote kinds, an unmatched quote, an
// empty value and a value longer than a small buffer.
const QByteArray kSample = "; shared settings\r\n"
                           "[WinSock]\r\n"
                           "  Port =  5891  \r\n"
                           "\r\n"
                           "[Main]\r\n"
                           "Password=\"quoted value\"\r\n"
                           "Single='x'\r\n"
                           "Lone=\"half\r\n"
                           "Empty=\r\n"
                           "Long=abcdefghij\r\n"
                           "[Other]\r\n"
                           "Port=1\r\n";

// size is the buffer size passed to the reader, and expected is the text it must leave after any
// cutting.
struct ReadCase
{
    const char *name;
    const char *section;
    const char *key;
    const char *def;
    int size;
    const char *expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase>
{
};

// out starts as "stale", so a case that should come back empty also proves the output is
// overwritten. The return value must equal the length of what was stored.
TEST_P(ProfileRead, ReadsWithClassicSemantics)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("CorvidelSys.ini"));
    writeAll(file, kSample);
    const ReadCase &c = GetParam();
    QString out = QStringLiteral("stale");
    const int n = getPrivateProfileString(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                          QString::fromLatin1(c.def), out, c.size, file);
    EXPECT_EQ(out, QString::fromLatin1(c.expected));
    EXPECT_EQ(n, out.size());
}

// Worked cuts: with size 7, "abcdefghij" comes back as the six characters "abcdef", one less than
// the buffer. Size 1 leaves nothing. The default "dflt  " is returned trimmed as "dflt". A key
// present with an empty value stays empty instead of falling back to "dflt".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(ReadCase{"plain", "WinSock", "Port", "", 7, "5891"},
                      ReadCase{"otherCase", "winsock", "PORT", "", 7, "5891"},
                      ReadCase{"blanksAroundName", " WinSock ", " Port ", "", 7, "5891"},
                      ReadCase{"mixedCase", "winSOCK", "port", "", 7, "5891"},
                      ReadCase{"doubleQuotes", "Main", "Password", "", 64, "quoted value"},
                      ReadCase{"singleQuotes", "Main", "Single", "", 64, "x"},
                      ReadCase{"unmatchedQuoteKept", "Main", "Lone", "", 64, "\"half"},
                      ReadCase{"emptyValueNotDefault", "Main", "Empty", "dflt", 64, ""},
                      ReadCase{"missingKeyDefault", "Main", "Nothing", "dflt  ", 64, "dflt"},
                      ReadCase{"missingSection", "Nowhere", "Port", "", 64, ""},
                      ReadCase{"cutToBufferLessOne", "Main", "Long", "", 7, "abcdef"},
                      ReadCase{"bufferOfOne", "Main", "Long", "", 1, ""},
                      ReadCase{"otherSectionKey", "Other", "Port", "", 7, "1"}),
    [](const auto &info) { return std::string(info.param.name); });

// A file that does not exist is no error. The reader returns the default, and its length: 0 with
// no default, 1 for "d".
TEST(ProfileFile, MissingFileReadsAsEmptyOrDefault)
{
    QTemporaryDir dir;
    QString out;
    EXPECT_EQ(getPrivateProfileString(QStringLiteral("A"), QStringLiteral("B"), QString(), out, 10,
                                      dir.filePath(QStringLiteral("none.ini"))),
              0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(getPrivateProfileString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d"), out, 10,
                                      dir.filePath(QStringLiteral("none.ini"))),
              1);
    EXPECT_EQ(out, QStringLiteral("d"));
}

TEST(ProfileFile, WriteCreatesFileAndSection)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.ini"));
    // The writers return a Fault that tests false on success, so ASSERT_FALSE means the write went
    // through.
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("WinSock"), QStringLiteral("Port"),
                                           QStringLiteral("5891"), file));
    // A new file and a new section are written with CR LF line ends.
    EXPECT_EQ(readAll(file), QByteArray("[WinSock]\r\nPort=5891\r\n"));
}

TEST(ProfileFile, WriteTouchesOnlyItsLine)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.ini"));
    // The lines mix LF and CR LF ends and the last comment has no line end, so each rule below
    // shows in the bytes.
    const QByteArray before = "; keep me\n[A]\nx = 1\n\n[B]\r\ny=2\r\n; tail comment";
    writeAll(file, before);

    // The rewritten line keeps its own line end; new lines get CR LF.
    ASSERT_FALSE(
        writePrivateProfileString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("9"), file));
    // "a"/"X" finds "x = 1" under [A] despite the case. The line is rewritten with the caller's
    // spelling and no blanks around the equals sign.
    EXPECT_EQ(readAll(file), QByteArray("; keep me\n[A]\nX=9\n\n[B]\r\ny=2\r\n; tail comment"));

    // A new key goes after the section's last entry, before the blank line.
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("A"), QStringLiteral("z"), QString(), file));
    // A null value writes "z=" with nothing after it.
    EXPECT_EQ(readAll(file), QByteArray("; keep me\n[A]\nX=9\nz=\r\n\n[B]\r\ny=2\r\n; tail comment"));

    // A new section is appended; the unterminated last line gets its line end first.
    ASSERT_FALSE(
        writePrivateProfileString(QStringLiteral("C"), QStringLiteral("k"), QStringLiteral("v"), file));
    EXPECT_EQ(readAll(file),
              QByteArray("; keep me\n[A]\nX=9\nz=\r\n\n[B]\r\ny=2\r\n; tail comment\r\n[C]\r\nk=v\r\n"));
}

TEST(ProfileFile, EmptyValueIsWrittenAndReadEmpty)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("e.ini"));
    // Reading back the empty value gives length 0, not the default "d", which shows the key
    // exists.
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QString(), file));
    QString out = QStringLiteral("x");
    EXPECT_EQ(
        getPrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d"), out, 9, file),
        0);
    EXPECT_EQ(readAll(file), QByteArray("[S]\r\nk=\r\n"));
}

TEST(ProfileFile, Windows1252TextSurvivesAWrite)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("w.ini"));
    // Both non-ASCII characters have single-byte forms in Windows-1252, so the file holds one byte
    // for each.
    const QString text = QStringLiteral("caf\u00e9 \u20ac5");
    ASSERT_FALSE(writePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), text, file));
    // The literal is split so that "5" is not taken as part of the preceding hex escape.
    EXPECT_EQ(readAll(file), QByteArray("[S]\r\nk=caf\xe9 \x80"
                                        "5\r\n"));
    QString out;
    getPrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QString(), out, 64, file);
    EXPECT_EQ(out, text);
}

TEST(ProfileFile, FailedWriteLeavesTheFileAlone)
{
    // This is a folder the unprivileged child can reach. Its mode is set back to 0755 after the
    // call so the folder can be cleaned up.
    const auto dir = test::reachableTempDir();
    const QString file = dir->filePath(QStringLiteral("ro.ini"));
    writeAll(file, "[S]\r\nk=1\r\n");
    // A read-only file in a read-only folder: a writable one would be written in place.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray folder = QFile::encodeName(dir->path());
    ::chmod(folder.constData(), 0555);
    // asUnprivileged returns the lambda's int, here the Fault number, where 0 would mean the write
    // succeeded.
    const int result = test::asUnprivileged([&] {
        return writePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2"), file)
            .number;
    });
    ::chmod(folder.constData(), 0755);
    EXPECT_NE(result, 0);
    EXPECT_EQ(readAll(file), QByteArray("[S]\r\nk=1\r\n"));
}

TEST(ProfileFile, RemoveKeyAndSection)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.ini"));
    writeAll(file, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    // The section and key are matched regardless of case. Removing a key drops only its line.
    ASSERT_FALSE(removePrivateProfileString(QStringLiteral("a"), QStringLiteral("X"), file));
    EXPECT_EQ(readAll(file), QByteArray("[A]\r\ny=2\r\n[B]\r\nz=3\r\n"));
    // A null key removes the whole section, header included, and leaves the next section as it
    // was.
    ASSERT_FALSE(removePrivateProfileString(QStringLiteral("A"), QString(), file));
    EXPECT_EQ(readAll(file), QByteArray("[B]\r\nz=3\r\n"));
}

// lstat describes a link itself rather than its target. On failure st stays zeroed, because its
// result is not checked.
struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// "[A" without its closing bracket is not taken as a header. The read finds no x, and the write
// appends a real [A] section, leaving the broken lines in place.
TEST(ProfileFile, AHeaderNeedsItsClosingBracket)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("h.ini"));
    writeAll(file, "[A\r\nx=1\r\n");
    QString out = QStringLiteral("stale");
    getPrivateProfileString(QStringLiteral("A"), QStringLiteral("x"), QString(), out, 9, file);
    EXPECT_EQ(out, QString());
    ASSERT_FALSE(
        writePrivateProfileString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"), file));
    EXPECT_EQ(readAll(file), QByteArray("[A\r\nx=1\r\n[A]\r\nx=2\r\n"));
}

struct RefusedCase
{
    const char *name;
    const char *section;
    const char *key;
    const char *value;
};

class ProfileRefused : public ::testing::TestWithParam<RefusedCase>
{
};

// Each case puts a line break in a name or value, an equals sign in a key, or a closing bracket in
// a section name. All are refused with InvalidProcedureCall, and the file stays byte for byte as
// it was.
TEST_P(ProfileRefused, TextThatWouldAddLinesIsRefusedAndNothingWritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("CorvidelSys.ini"));
    const QByteArray before = "[WinSock]\r\nPort=5891\r\n";
    writeAll(file, before);
    const RefusedCase &c = GetParam();
    const Fault f = writePrivateProfileString(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                              QString::fromLatin1(c.value), file);
    EXPECT_EQ(f.number, errnum::InvalidProcedureCall) << f.description.toStdString();
    EXPECT_EQ(readAll(file), before);
}

// For example, the key "Port=1 ; " would read back as a Port key in WinSock, and "Win]Sock" would
// close its header early.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileRefused,
                         ::testing::Values(RefusedCase{"valueCrLf", "Main", "Password",
                                                       "x\r\n[WinSock]\r\nPort=1"},
                                           RefusedCase{"valueLf", "Main", "Password", "x\nPort=1"},
                                           RefusedCase{"valueCr", "Main", "Password", "x\rPort=1"},
                                           RefusedCase{"keyLf", "Main", "Pass\nPort", "1"},
                                           RefusedCase{"keyEquals", "WinSock", "Port=1 ; ", "2"},
                                           RefusedCase{"sectionCr", "Main\r[WinSock]", "Port", "1"},
                                           RefusedCase{"sectionBracket", "Win]Sock", "Port", "1"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A file that exists but cannot be read must not be treated like a missing one and rewritten from
// scratch.
TEST(ProfileFile, AFileThatCannotBeReadIsNotRewritten)
{
    QTemporaryDir dir;
    // A link to itself cannot be opened (ELOOP), and a folder cannot be read (EISDIR): neither
    // is "no file yet".
    const QString loop = dir.filePath(QStringLiteral("loop.ini"));
    // QFile::link with the same path as both name and target makes a symbolic link that points to
    // itself.
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString &file : {loop, folder}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(
            writePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1"), file)
                .isError());
        EXPECT_TRUE(removePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), file).isError());
    }
    EXPECT_TRUE(S_ISLNK(statOf(loop).st_mode));
    EXPECT_TRUE(S_ISDIR(statOf(folder).st_mode));
    // Exactly two entries are expected, the link and the folder, so no replacement or temporary
    // file may be left behind.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              2);
}

// A file replaced on write must come back with the mode and group it had before, not the writer's
// defaults.
TEST(ProfileFile, AReplacedFileKeepsItsModeAndGroup)
{
    // Without a second group to give, the mode is still checked.
    const gid_t group = test::otherGroup().value_or(::getegid());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("CorvidelSys.ini"));
    writeAll(file, "[WinSock]\r\nPort=5891\r\n");
    const QByteArray name = QFile::encodeName(file);
    // An owner of uid_t(-1) leaves the owner unchanged, so only the group is set.
    ASSERT_EQ(::chown(name.constData(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(name.constData(), 0660), 0);
    ASSERT_FALSE(
        writePrivateProfileString(QStringLiteral("Main"), QStringLiteral("k"), QStringLiteral("v"), file));
    EXPECT_EQ(readAll(file), QByteArray("[WinSock]\r\nPort=5891\r\n[Main]\r\nk=v\r\n"));
    const struct stat after = statOf(file);
    // Only the permission bits are compared, after masking off the file type.
    EXPECT_EQ(after.st_mode & 07777, 0660u);
    EXPECT_EQ(after.st_gid, group);
}

struct InPlaceCase
{
    const char *name;
    // This mode is given to the folder for the duration of the write.
    mode_t folderMode;
    bool needsRoot; // the file's group is one the writer may not give
};

class ProfileInPlace : public ::testing::TestWithParam<InPlaceCase>
{
};

TEST_P(ProfileInPlace, AWritableFileInAFolderThatRefusesAReplacementIsWrittenInPlace)
{
    const InPlaceCase &c = GetParam();
    // Giving a file a group its writer is not in takes root, so the case is skipped for other
    // users.
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give the file a group its writer is not in";
    const auto dir = test::reachableTempDir();
    const QString file = dir->filePath(QStringLiteral("CorvidelSys.ini"));
    writeAll(file, "[WinSock]\r\nPort=5891\r\n[Main]\r\nk=old value\r\n");
    const QByteArray name = QFile::encodeName(file);
    // The file is left writable for the unprivileged child, so writing in place is possible even
    // where replacing it is not.
    ASSERT_EQ(::chmod(name.constData(), 0666), 0);
    const struct stat before = statOf(file);
    const QByteArray folder = QFile::encodeName(dir->path());
    // A 0555 folder refuses a new entry. A 0777 folder allows one, but the writer cannot give it
    // the file's group. Either way the code must write in place.
    ASSERT_EQ(::chmod(folder.constData(), c.folderMode), 0);
    const int result = test::asUnprivileged([&] {
        return writePrivateProfileString(QStringLiteral("Main"), QStringLiteral("k"), QStringLiteral("v"),
                                         file)
            .number;
    });
    ::chmod(folder.constData(), 0755);
    EXPECT_EQ(result, 0);
    // Shorter than before: the rest is cut, nothing of the old text is left behind.
    EXPECT_EQ(readAll(file), QByteArray("[WinSock]\r\nPort=5891\r\n[Main]\r\nk=v\r\n"));
    const struct stat after = statOf(file);
    // The same inode shows the file was rewritten in place and not replaced by a new one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileInPlace,
                         ::testing::Values(InPlaceCase{"readOnlyFolder", 0555, false},
                                           InPlaceCase{"groupNotTheWriters", 0777, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Another station holding the lock must keep this write out. The write gives up with
// PermissionDenied and leaves the file unchanged.
TEST(ProfileFile, AFileLockedByAnotherStationIsNotWrittenAfterAWait)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("CorvidelSys.ini"));
    const QByteArray before = "[WinSock]\r\nPort=5891\r\n";
    writeAll(file, before);
    // Another opening holds the lock, as another station's read-modify-write would.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileLock other;
    // acquire returns a Fault, so false means the lock is held.
    ASSERT_FALSE(other.acquire(fd, file));
    const Fault f = writePrivateProfileString(QStringLiteral("WinSock"), QStringLiteral("Port"),
                                              QStringLiteral("1"), file);
    // The lock is released only after the write has returned, so the write sees it held for its
    // whole wait.
    other.release();
    ::close(fd);
    EXPECT_EQ(f.number, errnum::PermissionDenied) << f.description.toStdString();
    EXPECT_EQ(readAll(file), before);
}

} // namespace

// The shared settings file is in a folder every user of the site can write.
TEST(SharedProfileFile, NothingOutsideTheFolderOrNotARegularFileIsReadOrWritten)
{
    // The FIFO and /dev/zero traps could block an open or keep a read going, so the run is guarded
    // against a hang.
    test::HangWatchdog watchdog(60);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString outside = dir.filePath(QStringLiteral("bashrc"));
    // The outside file has an empty Password, so a read that followed a link out would return ""
    // instead of "def".
    const QByteArray outsideBytes = "[Main]\r\nPassword=\r\n";
    writeAll(outside, outsideBytes);
    const QString file = data + QStringLiteral("/CorvidelSys.ini");
    const QByteArray name = QFile::encodeName(file);
    struct Trap
    {
        const char *what;
        // Each plant puts something other than a plain file inside the folder at the settings
        // file's name, and reports whether that worked.
        std::function<bool()> plant;
    } traps[] = {
        {"absolute link out of the folder", [&] { return QFile::link(outside, file); }},
        {"relative link out of the folder", [&] { return ::symlink("../bashrc", name.constData()) == 0; }},
        {"link out of the folder to a file not there yet",
         [&] { return ::symlink("../made-through-a-link", name.constData()) == 0; }},
        {"FIFO", [&] { return ::mkfifo(name.constData(), 0600) == 0; }},
        {"link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), file); }},
        {"huge file",
         [&] {
             const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
             // This makes a file of 1 << 30 = 1073741824 bytes without writing any data.
             const bool ok = fd >= 0 && ::ftruncate(fd, off_t(1) << 30) == 0;
             if (fd >= 0)
                 ::close(fd);
             return ok;
         }},
    };
    for (const Trap &trap : traps) {
        SCOPED_TRACE(trap.what);
        // Clears whatever the previous trap left, so each trap is planted at a free name.
        QFile::remove(file);
        ASSERT_TRUE(trap.plant());
        QString value;
        Fault readFault;
        // The reader must report PathFileAccessError through readFault and leave value at the
        // default, without reading through the trap.
        getPrivateProfileString(QStringLiteral("Main"), QStringLiteral("Password"), QStringLiteral("def"),
                                value, 256, file, &readFault);
        EXPECT_EQ(value, QStringLiteral("def"));
        EXPECT_EQ(readFault.number, errnum::PathFileAccessError) << readFault.description.toStdString();
        const Fault written = writePrivateProfileString(QStringLiteral("Main"), QStringLiteral("Password"),
                                                        QStringLiteral("x"), file);
        EXPECT_EQ(written.number, errnum::PathFileAccessError) << written.description.toStdString();
        // The description must name the file, so a report shows which file was refused.
        EXPECT_TRUE(written.description.contains(QStringLiteral("CorvidelSys.ini")));
        // Each of the three writers (write, update and remove) must refuse the trap as well.
        EXPECT_TRUE(updatePrivateProfileString(
                        QStringLiteral("Backup"), QStringLiteral("Gen"),
                        [](const QString &) { return QStringLiteral("1"); }, file)
                        .isError());
        EXPECT_TRUE(removePrivateProfileString(QStringLiteral("Main"), QString(), file).isError());
        EXPECT_EQ(readAll(outside), outsideBytes);
        // The link to a file not yet there must not have created that file outside the folder.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("made-through-a-link"))));
    }
}

// A link whose target stays inside the folder is followed. The target is written, and the link is
// left as a link instead of being replaced by a file.
TEST(SharedProfileFile, ALinkInsideTheFolderIsReadAndWrittenThrough)
{
    QTemporaryDir dir;
    writeAll(dir.filePath(QStringLiteral("real.ini")), "[Main]\r\nk=1\r\n");
    const QString file = dir.filePath(QStringLiteral("CorvidelSys.ini"));
    ASSERT_EQ(::symlink("real.ini", QFile::encodeName(file).constData()), 0);
    ASSERT_FALSE(
        writePrivateProfileString(QStringLiteral("Main"), QStringLiteral("k"), QStringLiteral("2"), file));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("real.ini"))), QByteArray("[Main]\r\nk=2\r\n"));
    EXPECT_TRUE(QFileInfo(file).isSymLink());
}

// The three leading bytes are the UTF-8 byte order mark. The reader must skip them so [Main] is
// still found, and the writer must keep them at the front.
TEST(SharedProfileFile, AByteOrderMarkIsSkippedOnReadingAndKeptOnWriting)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("CorvidelSys.ini"));
    writeAll(file, "\xEF\xBB\xBF[Main]\r\nPassword=abc\r\n");
    QString value;
    Fault fault;
    getPrivateProfileString(QStringLiteral("Main"), QStringLiteral("Password"), QString(), value, 256, file,
                            &fault);
    EXPECT_FALSE(fault);
    EXPECT_EQ(value, QStringLiteral("abc"));
    ASSERT_FALSE(
        writePrivateProfileString(QStringLiteral("Main"), QStringLiteral("k"), QStringLiteral("v"), file));
    EXPECT_EQ(readAll(file), QByteArray("\xEF\xBB\xBF[Main]\r\nPassword=abc\r\nk=v\r\n"));
}

// A file that exists but may not be read is reported with PermissionDenied instead of being read
// as a missing file.
TEST(SharedProfileFile, AFileThatCannotBeReadIsReportedNotReadAsMissing)
{
    auto dir = test::reachableTempDir();
    const QString file = dir->filePath(QStringLiteral("CorvidelSys.ini"));
    writeAll(file, "[Main]\r\nPassword=abc\r\n");
    // Not even its owner may read it (the unprivileged child has no capability to pass that).
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);
    const int number = test::asUnprivileged([&] {
        QString value;
        Fault fault;
        getPrivateProfileString(QStringLiteral("Main"), QStringLiteral("Password"), QString(), value, 256,
                                file, &fault);
        // -2 marks a value that came back despite the mode, so that case cannot pass as the
        // expected fault number.
        return value.isEmpty() ? fault.number : -2;
    });
    EXPECT_EQ(number, errnum::PermissionDenied);
    // A missing file is no fault.
    QString value;
    Fault fault;
    getPrivateProfileString(QStringLiteral("Main"), QStringLiteral("Password"), QString(), value, 256,
                            dir->filePath(QStringLiteral("none.ini")), &fault);
    EXPECT_FALSE(fault);
}
