#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>

#include <unistd.h>

namespace corvidel {

QString SingleInstance::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    const QString fallback = QStringLiteral("/tmp/corvidel-%1").arg(::getuid());
    QDir().mkpath(fallback);
    QFile::setPermissions(fallback, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return fallback;
}

SingleInstance::SingleInstance() : m_path(runtimeFolder() + QStringLiteral("/corvidel.lock")) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // A copy that still runs keeps its lock however old; only a dead owner's lock is stale.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

} // namespace corvidel
