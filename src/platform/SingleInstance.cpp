/*
 * Lets only one copy run per user by holding an exclusive, non-blocking flock on a lock file in a
 * per-user folder. The constructor asks runtimeFolder for that folder and builds the lock path, or
 * leaves the path empty and records why. tryAcquire opens and locks the file and keeps the
 * descriptor, so the lock lasts until the destructor closes it or the process ends. Every refusal
 * other than a held lock is reported as UnsafeFolder, with its reason in m_problem.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel {

QString SingleInstance::runtimeFolder(QString &problem)
{
    problem.clear();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    // For example, uid 1000 with a temporary folder of /tmp gives /tmp/corvidel-1000.
    const QString fallback = QDir::tempPath() + QStringLiteral("/corvidel-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(fallback);
    // EEXIST is accepted because whatever already stands at that path is checked below before it
    // is used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        problem =
            QStringLiteral("cannot make %1: %2").arg(fallback, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    struct stat info
    {
    };
    // lstat describes a symbolic link itself rather than its target, so a link at this path fails
    // the folder test below.
    if (::lstat(native.constData(), &info) != 0) {
        problem =
            QStringLiteral("cannot read %1: %2").arg(fallback, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    // Masking with 07777 keeps the setuid, setgid and sticky bits as well, so 0755 and 01700 are
    // both refused and only exactly 0700 passes.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 07777) != 0700) {
        problem = QStringLiteral("%1 must be a folder owned by this user with mode 0700").arg(fallback);
        return {};
    }
    return fallback;
}

SingleInstance::SingleInstance()
{
    // When the folder is refused, m_path stays empty, and tryAcquire then returns UnsafeFolder
    // with the reason already in m_problem.
    const QString folder = runtimeFolder(m_problem);
    if (!folder.isEmpty())
        m_path = folder + QStringLiteral("/corvidel.lock");
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

SingleInstance::Outcome SingleInstance::tryAcquire()
{
    if (m_path.isEmpty())
        return Outcome::UnsafeFolder;
    // A second call after success keeps the same descriptor and lock.
    if (m_fd >= 0)
        return Outcome::Acquired;
    // A flock, as earlier versions' lock files also took: the kernel drops it however its owner
    // ends, so a crashed copy leaves nothing to judge stale, and start-up asks nothing of the
    // host name, the clock or other processes. The file itself stays.
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_problem =
            QStringLiteral("cannot open %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::UnsafeFolder;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for its owner to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first because close may overwrite it.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::AlreadyRunning;
        m_problem =
            QStringLiteral("cannot lock %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(error)));
        return Outcome::UnsafeFolder;
    }
    // The descriptor stays open, and the lock lasts as long as it does.
    m_fd = fd;
    return Outcome::Acquired;
}

} // namespace corvidel
