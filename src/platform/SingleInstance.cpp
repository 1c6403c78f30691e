#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel {

QString SingleInstance::runtimeFolder(QString &problem)
{
    problem.clear();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    const QString fallback = QDir::tempPath() + QStringLiteral("/corvidel-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(fallback);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        problem = QStringLiteral("cannot make %1: %2").arg(fallback, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    struct stat info{};
    if (::lstat(native.constData(), &info) != 0) {
        problem = QStringLiteral("cannot read %1: %2").arg(fallback, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 07777) != 0700) {
        problem = QStringLiteral("%1 must be a folder owned by this user with mode 0700").arg(fallback);
        return {};
    }
    return fallback;
}

SingleInstance::SingleInstance()
{
    const QString folder = runtimeFolder(m_problem);
    if (!folder.isEmpty())
        m_path = folder + QStringLiteral("/corvidel.lock");
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::tryAcquire()
{
    if (m_path.isEmpty())
        return Outcome::UnsafeFolder;
    if (m_lock && m_lock->isLocked())
        return Outcome::Acquired;
    m_lock = std::make_unique<QLockFile>(m_path);
    // A copy that still runs keeps its lock however old; only a dead owner's lock is stale.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0) ? Outcome::Acquired : Outcome::AlreadyRunning;
}

} // namespace corvidel
