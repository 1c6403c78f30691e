/*
 * Takes and drops a one-byte write lock. acquire retries a non-blocking request with random pauses
 * that double up to 4 ms until waitMs passes. The holder's descriptor and byte are kept so that
 * release, also run by the destructor, unlocks exactly that byte.
 */
#include "FileLock.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <time.h>

namespace corvidel {

namespace {

// Returns 0 or the errno; an interrupted call is retried.
int setLock(int fd, short type, long long byte)
{
    struct flock fl
    {
    };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    int r;
    do {
        r = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

void pause(int maxUs)
{
    // A random pause, so that two waiting stations do not keep polling in step.
    const int us = 200 + int(QRandomGenerator::global()->bounded(quint32(maxUs)));
    struct timespec ts
    {
        0, long(us) * 1000
    };
    ::nanosleep(&ts, nullptr);
}

} // namespace

Fault FileLock::acquire(int fd, const QString &path, int waitMs, long long byte)
{
    // Any lock this object holds is dropped first; m_fd is set again only on success.
    release();
    m_timedOut = false;
    QElapsedTimer waited;
    waited.start();
    int maxPauseUs = 500;
    for (;;) {
        const int err = setLock(fd, F_WRLCK, byte);
        if (err == 0) {
            m_fd = fd;
            m_byte = byte;
            return {};
        }
        // Both EAGAIN and EACCES mean another holder has the byte; any other error fails at once,
        // naming the path.
        if (err != EAGAIN && err != EACCES) {
            Fault f = Fault::fromErrno(err);
            f.description += QStringLiteral(" (locking ") + path + QLatin1Char(')');
            return f;
        }
        // Checked only after a failed try, so waitMs 0 still makes one attempt; 4000 shows as "4
        // seconds".
        if (waited.elapsed() >= waitMs) {
            m_timedOut = true;
            return {errnum::PermissionDenied,
                    QStringLiteral("Permission denied: %1 stayed locked by another station for %2 seconds")
                        .arg(path)
                        .arg(waitMs / 1000.0)};
        }
        pause(maxPauseUs);
        // Pauses grow 500, 1000, 2000, 4000 microseconds, then stay at 4000.
        maxPauseUs = qMin(maxPauseUs * 2, 4000);
    }
}

void FileLock::release()
{
    // Nothing held: nothing to do; the unlock result is not checked.
    if (m_fd < 0)
        return;
    setLock(m_fd, F_UNLCK, m_byte);
    m_fd = -1;
}

} // namespace corvidel
