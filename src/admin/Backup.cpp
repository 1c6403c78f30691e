#include "Backup.h"

#include "directory/ConsoleRules.h"
#include "platform/ProfileFile.h"
#include "platform/SafeFile.h"
#include "platform/SharedFs.h"
#include "settings/Station.h"
#include "settings/modCorvidel.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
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

// The source copied to `target` through a temporary name beside it.
Fault copyInto(const QString &dataFolder, const QString &name, const QString &target)
{
    QByteArray bytes;
    if (const Fault f = safefile::readRegularFileIn(dataFolder, name, MaxSourceBytes, bytes))
        return f;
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

} // namespace

BackupReport BackupFiles(Station &st)
{
    BackupReport report;
    const QString sysIni = modCorvidel::SysIniPath(st);
    // Read and moved on under one lock: two consoles backing up at once take two generations.
    if ((report.fault = updatePrivateProfileString(
             QStringLiteral("Main"), QStringLiteral("Backup"),
             [](const QString &counter) { return console::nextBackupGeneration(counter.left(3)); }, sysIni,
             &report.generation)))
        return report;
    const QString folder = st.gsDataPath + QStringLiteral("/Backup");
    if ((report.fault = sharedfs::makeDir(folder, st.gsDataPath)))
        return report;
    for (const QString &name : console::backupSources()) {
        const QString target = folder + QLatin1Char('/') + name + QLatin1Char('.') + report.generation;
        if (const Fault f = copyInto(st.gsDataPath, name, target)) {
            const QString why = f.number == errnum::FileNotFound
                                    ? QCoreApplication::translate("corvidel::console", "file not found")
                                    : f.description;

            report.notCopied.append(name + QStringLiteral(" (") + why + QLatin1Char(')'));
        }
    }
    return report;
}

} // namespace corvidel
