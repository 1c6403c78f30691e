// Reading files named by the network: real files, folders, links and a FIFO in a temporary
// folder.
#include "platform/SafeFile.h"
#include "TestSupport.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>

using namespace corvidel;

namespace {

// Makes this process's kernel answer openat2 as one from before Linux 5.6 does.
bool withoutOpenat2()
{
    // Loads the system call number. If it is openat2, the next rule answers with errno ENOSYS; any
    // other call jumps one rule ahead and is allowed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{sizeof filter / sizeof filter[0], filter};
    // PR_SET_NO_NEW_PRIVS must be set before an unprivileged process may install a seccomp filter.
    // The last call checks that the filter is in force: openat2 must fail with ENOSYS
    // specifically, not with some other error from its null argument.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0 &&
           ::syscall(SYS_openat2, AT_FDCWD, ".", nullptr, 0) < 0 && errno == ENOSYS;
}

// The table of the test below, run once; the rows that went wrong.
QStringList readFolder()
{
    // Every call builds its own temporary folder, so the forked child below runs the same table on
    // fresh files.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Messages"));
    if (!QDir().mkpath(folder + QStringLiteral("/sub")))
        return {QStringLiteral("no folder")};
    test::writeAll(folder + QStringLiteral("/ten.rtf"), "0123456789");
    test::writeAll(dir.filePath(QStringLiteral("outside.rtf")), "outside");
    // The folder gets a FIFO, a link inside it, a link out through "..", a link to a device, and
    // "up", a link to the parent folder.
    if (::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.rtf")).constData(), 0600) != 0 ||
        !QFile::link(QStringLiteral("ten.rtf"), folder + QStringLiteral("/inside-link.rtf")) ||
        !QFile::link(QStringLiteral("../outside.rtf"), folder + QStringLiteral("/outside-link.rtf")) ||
        !QFile::link(QStringLiteral("/dev/null"), folder + QStringLiteral("/null.rtf")) ||
        !QFile::link(QStringLiteral(".."), folder + QStringLiteral("/up")))
        return {QStringLiteral("the folder's files could not be made")};

    // max is the byte limit for the read, fault is the expected error number or 0, and data is
    // what out must hold afterwards.
    const struct
    {
        const char *name;
        qint64 max;
        int fault;
        QByteArray data;
    } rows[] = {
        {"ten.rtf", 10, 0, "0123456789"},
        {"inside-link.rtf", 100, 0, "0123456789"},
        {"ten.rtf", 9, errnum::PathFileAccessError, {}},
        {"missing.rtf", 100, errnum::FileNotFound, {}},
        {"sub", 100, errnum::PathFileAccessError, {}},
        {"fifo.rtf", 100, errnum::PathFileAccessError, {}},
        {"outside-link.rtf", 100, errnum::PathFileAccessError, {}},
        {"null.rtf", 100, errnum::PathFileAccessError, {}},
        {"../outside.rtf", 100, errnum::PathFileAccessError, {}},
        {"up/outside.rtf", 100, errnum::PathFileAccessError, {}},
    };
    QStringList wrong;
    // A name that is not UTF-8 (Latin-1, written from elsewhere) opens by its very bytes.
    const QByteArray rawName = QFile::encodeName(folder) + "/caf\xE9.rtf";
    // The file is created by its raw bytes through open, without going through any name
    // conversion. O_EXCL makes sure it is a new file.
    const int rawFd = ::open(rawName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (rawFd < 0 || ::write(rawFd, "latin", 5) != 5)
        wrong << QStringLiteral("the Latin-1 name could not be made");
    ::close(rawFd);
    QByteArray latin;
    // filenames::decode keeps the byte that is not UTF-8 inside the QString, so the reader can
    // open the same bytes again.
    if (const Fault f = safefile::readRegularFileIn(folder, filenames::decode("caf\xE9.rtf"), 100, latin);
        f || latin != "latin")
        wrong << QStringLiteral("caf\\xE9.rtf: fault %1 (%2), read \"%3\"")
                     .arg(f.number)
                     .arg(f.description, QString::fromLatin1(latin));
    for (const auto &row : rows) {
        // out starts as "stale", so a row expecting a fault also proves that out is cleared.
        QByteArray out = "stale";
        const Fault f = safefile::readRegularFileIn(folder, QString::fromLatin1(row.name), row.max, out);
        // Wrong rows are collected instead of asserted, so the same function also reports from the
        // forked child, which reports by exit status and standard error.
        if (f.number != row.fault || out != row.data)
            wrong << QStringLiteral("%1: fault %2 (%3), read \"%4\"")
                         .arg(QLatin1String(row.name))
                         .arg(f.number)
                         .arg(f.description, QString::fromLatin1(out));
    }
    return wrong;
}

} // namespace

TEST(SafeFile, ReadsOnlyRegularFilesInsideTheFolderUpToTheLimit)
{
    // On success the joined list is empty. Otherwise the message lists every wrong row, one per
    // line.
    EXPECT_EQ(readFolder().join(QLatin1Char('\n')).toStdString(), "");
}

// Kernels without openat2 resolve by path and compare what they opened with what they checked.
TEST(SafeFile, AKernelWithoutOpenat2ReadsTheSameWay)
{
    // The filter cannot be removed once set, so it is installed only in a forked child. The child
    // ends with _exit, without running the parent's exit handlers.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!withoutOpenat2())
            ::_exit(2);
        const QStringList wrong = readFolder();
        for (const QString &w : wrong)
            std::fprintf(stderr, "%s\n", qPrintable(w));
        ::_exit(wrong.isEmpty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 2 means the filter could not be set, and 1 means rows went wrong, printed on
    // standard error.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no seccomp filter; 1: rows above went wrong";
}

TEST(FileNames, BytesThatAreNotUtf8SurviveTheRoundTripAndShowAsAMark)
{
    // rawBytes counts the bytes that are not valid UTF-8. Each one shows as a replacement mark,
    // while encode still gives back the exact original bytes.
    const struct
    {
        QByteArray raw;
        const char16_t *shown;
        int rawBytes;
    } rows[] = {
        {"plain.rtf", u"plain.rtf", 0},
        {"caf\xC3\xA9.rtf", u"café.rtf", 0},
        {"a\xF0\x9F\x98\x80"
         "b",
         u"a😀b", 0},
        {"caf\xE9.rtf", u"caf\uFFFD.rtf", 1},
        {"\xC3\x28", u"\uFFFD(", 1},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 3},           // a surrogate written as UTF-8
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", 3},           // an overlong "/"
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4}, // beyond U+10FFFF
        {"end\xE2\x82", u"end\uFFFD\uFFFD", 2},               // cut short
    };
    for (const auto &row : rows) {
        // For every row, decode followed by encode must give back the raw bytes unchanged, whether
        // the name is valid UTF-8 or not.
        const QString name = filenames::decode(row.raw);
        EXPECT_EQ(filenames::encode(name), row.raw) << row.raw.toHex().constData();
        EXPECT_EQ(filenames::shown(name), QString::fromUtf16(row.shown)) << row.raw.toHex().constData();
        EXPECT_EQ(filenames::hasRawBytes(name), row.rawBytes > 0) << row.raw.toHex().constData();
    }
}
