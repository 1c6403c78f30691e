#include "SafeFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel::safefile {

namespace {

// The path with every link and "." or ".." resolved; empty (errno set) when it does not exist.
QByteArray canonical(const QByteArray &path)
{
    char *resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray out(resolved);
    std::free(resolved);
    return out;
}

Fault accessFault(const QString &why, const QString &path)
{
    return {errnum::PathFileAccessError, why + QStringLiteral(" (") + path + QLatin1Char(')')};
}

// Closes the descriptor however the read ends.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

Fault readRegularFileIn(const QString &folder, const QString &name, qint64 maxBytes, QByteArray &out)
{
    out.clear();
    const QString path = folder + QLatin1Char('/') + name;
    const QByteArray base = canonical(QFile::encodeName(folder));
    if (base.isEmpty())
        return Fault::fromErrno(errno);
    const QByteArray resolved = canonical(QFile::encodeName(path));
    if (resolved.isEmpty())
        return Fault::fromErrno(errno);
    if (!resolved.startsWith(base + '/'))
        return accessFault(QStringLiteral("Outside its folder"), path);
    // Looked at before opening: opening a device may already do something.
    struct stat before;
    if (::stat(resolved.constData(), &before) != 0)
        return Fault::fromErrno(errno);
    if (!S_ISREG(before.st_mode))
        return accessFault(QStringLiteral("Not a regular file"), path);
    // The last step may have become a link or a FIFO since; O_NOFOLLOW and O_NONBLOCK keep
    // the open from following or waiting, and fstat checks what was opened.
    Descriptor file{::open(resolved.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        return errno == ELOOP ? accessFault(QStringLiteral("Not a regular file"), path)
                              : Fault::fromErrno(errno);
    struct stat opened;
    if (::fstat(file.fd, &opened) != 0)
        return Fault::fromErrno(errno);
    if (!S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev || opened.st_ino != before.st_ino)
        return accessFault(QStringLiteral("Not a regular file"), path);
    if (opened.st_size > maxBytes)
        return accessFault(QStringLiteral("File too large"), path);

    QByteArray data;
    data.resize(qsizetype(opened.st_size));
    qsizetype filled = 0;
    for (;;) {
        // One byte more than allowed tells a file that grew since fstat.
        if (filled == data.size()) {
            if (filled > maxBytes)
                return accessFault(QStringLiteral("File too large"), path);
            data.resize(qsizetype(std::min<qint64>(maxBytes + 1, qint64(filled) + 65536)));
        }
        const ssize_t n = ::read(file.fd, data.data() + filled, std::size_t(data.size() - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fault::fromErrno(errno);
        }
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > maxBytes)
        return accessFault(QStringLiteral("File too large"), path);
    data.truncate(filled);
    out = data;
    return Fault::none();
}

} // namespace corvidel::safefile
