#include "SafeFile.h"

#include "FileNames.h"

#include <QFile>

#include <linux/openat2.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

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

// Opens `name` so that every link on its way stays beneath `folder`, checked by the kernel
// while it resolves, so nothing can be swapped between a check and the open. Nothing when the
// kernel cannot (before Linux 5.6, or a sandbox that filters openat2).
std::optional<Fault> openBeneath(const QString &folder, const QString &name, const QString &path, int &fd)
{
    Descriptor dir{::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0)
        return Fault::fromErrno(errno);
    open_how how{};
    // O_PATH opens nothing yet: a device or a FIFO is looked at before anything touches it.
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const QByteArray relative = filenames::encode(name);
    Descriptor where{int(::syscall(SYS_openat2, dir.fd, relative.constData(), &how, sizeof how))};
    if (where.fd < 0) {
        if (errno == ENOSYS || errno == EPERM)
            return std::nullopt;
        if (errno == EXDEV)
            return accessFault(QStringLiteral("Outside its folder"), path);
        if (errno == ELOOP)
            return accessFault(QStringLiteral("Not a regular file"), path);
        return Fault::fromErrno(errno);
    }
    struct stat st;
    if (::fstat(where.fd, &st) != 0)
        return Fault::fromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return accessFault(QStringLiteral("Not a regular file"), path);
    // The very file found, opened through its descriptor.
    fd = ::open(QByteArray("/proc/self/fd/" + QByteArray::number(where.fd)).constData(),
                O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::nullopt : std::optional<Fault>(Fault::fromErrno(errno));
    return Fault::none();
}

// The same by path, for kernels without openat2: links resolved and checked first, then the
// last step opened without following, and what was opened compared with what was checked.
Fault openByPath(const QString &folder, const QString &path, int &fd)
{
    const QByteArray base = canonical(QFile::encodeName(folder));
    if (base.isEmpty())
        return Fault::fromErrno(errno);
    const QByteArray resolved = canonical(filenames::encode(path));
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
    fd = std::exchange(file.fd, -1);
    return Fault::none();
}

} // namespace

Fault readRegularFileIn(const QString &folder, const QString &name, qint64 maxBytes, QByteArray &out)
{
    out.clear();
    const QString path = folder + QLatin1Char('/') + name;
    Descriptor file{-1};
    std::optional<Fault> beneath = openBeneath(folder, name, path, file.fd);
    if (!beneath)
        beneath = openByPath(folder, path, file.fd);
    if (*beneath)
        return *beneath;
    struct stat opened;
    if (::fstat(file.fd, &opened) != 0)
        return Fault::fromErrno(errno);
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
