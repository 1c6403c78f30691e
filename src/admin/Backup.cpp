#include "Backup.h"

#include "directory/ConsoleRules.h"
#include "directory/UsrFile.h"
#include "platform/FileLock.h"
#include "platform/ProfileFile.h"
#include "platform/SafeFile.h"
#include "platform/SharedFs.h"
#include "settings/Station.h"
#include "settings/modCorvidel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel {

namespace {

// Larger than any shared file can grow: a profile file of every possible record is far less.
constexpr qint64 MaxSourceBytes = qint64(1) << 30;

Fault writeAllTo(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fault::fromErrno(errno);
        }
        done += n;
    }
    if (::fsync(fd) != 0)
        return Fault::fromErrno(errno);
    return {};
}

// `bytes` written to `target` through a temporary name beside it.
Fault writeCopy(const QString &dataFolder, const QByteArray &bytes, const QString &target)
{
    const QString temp = target + QStringLiteral(".tmp");
    QFile::remove(temp);
    Fault fault;
    const int fd = sharedfs::openFile(temp, O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, dataFolder, fault);
    if (fd < 0)
        return fault;
    fault = writeAllTo(fd, bytes);
    if (::close(fd) != 0 && !fault)
        fault = Fault::fromErrno(errno);
    if (!fault && ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        fault = Fault::fromErrno(errno);
    if (fault)
        QFile::remove(temp);
    return fault;
}

// The profile file held open with its backup byte locked. That file is written in place and
// never replaced, so every console locks the same file (a settings write replaces
// CorvidelSys.ini, and a lock on the replaced file would keep no one out).
struct BackupLock
{
    int fd = -1;
    FileLock lock;
    void close()
    {
        lock.release();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    ~BackupLock() { close(); }
};

// Waits for a backup another console runs on the same folder. Should the file be replaced all
// the same (by hand, or a link set in its place), a lock got on the file that was there is
// taken again on the new one.
Fault lockForBackup(const QString &path, const QString &dataFolder, BackupLock &held)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        held.close();
        Fault fault;
        held.fd = sharedfs::openFile(path, O_RDWR | O_CREAT | O_NONBLOCK, dataFolder, fault);
        if (held.fd < 0)
            return fault;
        struct stat opened
        {
        };
        if (::fstat(held.fd, &opened) != 0)
            return Fault::fromErrno(errno);
        if (!S_ISREG(opened.st_mode))
            return {errnum::PathFileAccessError,
                    QStringLiteral("Path/File access error: %1 is no regular file").arg(path)};
        const int left = int(qMax<qint64>(0, FileLock::DefaultWaitMs - waited.elapsed()));
        if (const Fault f = held.lock.acquire(held.fd, path, left, FileLock::BackupLockByte))
            return f;
        struct stat now
        {
        };
        if (::stat(QFile::encodeName(path).constData(), &now) == 0 && now.st_ino == opened.st_ino &&
            now.st_dev == opened.st_dev)
            return {};
        if (waited.elapsed() >= FileLock::DefaultWaitMs)
            return {errnum::PermissionDenied,
                    QStringLiteral("Permission denied: %1 keeps being replaced").arg(path)};
    }
}

} // namespace

BackupReport BackupFiles(Station &st)
{
    BackupReport report;
    const QString sysIni = modCorvidel::SysIniPath(st);
    const QString sysName = QFileInfo(sysIni).fileName();
    BackupLock held;
    if ((report.fault = lockForBackup(usrFilePath(st.gsDataPath), st.gsDataPath, held)))
        return report;
    QByteArray settings;
    if (const Fault f = safefile::readRegularFileIn(st.gsDataPath, sysName, MaxSourceBytes, settings);
        f && f.number != errnum::FileNotFound) {
        report.fault = f;
        return report;
    }
    ProfileFile counted = ProfileFile::parse(settings);
    report.generation = console::nextBackupGeneration(
        counted.value(QStringLiteral("Main"), QStringLiteral("Backup")).value_or(QString()).left(3));
    // The copy of the settings file holds the number of its own generation.
    counted.setValue(QStringLiteral("Main"), QStringLiteral("Backup"), report.generation);

    const QString folder = st.gsDataPath + QStringLiteral("/Backup");
    if ((report.fault = sharedfs::makeDir(folder, st.gsDataPath)))
        return report;
    for (const QString &name : console::backupSources()) {
        const QString target = folder + QLatin1Char('/') + name + QLatin1Char('.') + report.generation;
        QByteArray bytes;
        Fault f;
        if (name == sysName)
            bytes = counted.serialize();
        else
            f = safefile::readRegularFileIn(st.gsDataPath, name, MaxSourceBytes, bytes);
        if (f.number == errnum::FileNotFound) {
            // A generation holds what the folder held: no copy of an earlier round stays.
            QFile::remove(target);
            report.missing.append(name);
            continue;
        }
        if (!f)
            f = writeCopy(st.gsDataPath, bytes, target);
        if (f)
            report.notCopied.append(name + QStringLiteral(" (") + f.description + QLatin1Char(')'));
        else
            report.copied.append(name);
    }
    if (report.notCopied.isEmpty())
        report.fault = writePrivateProfileString(QStringLiteral("Main"), QStringLiteral("Backup"),
                                                 report.generation, sysIni);
    return report;
}

} // namespace corvidel
