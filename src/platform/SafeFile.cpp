#include "SafeFile.h"

#include "FileNames.h"
#include "SharedFs.h"

#include <QFile>
#include <QFileInfo>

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
std::optional<Fault> openBeneath(const QString &folder, const QString &name, const QString &path, int access,
                                 int &fd)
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
                access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::nullopt : std::optional<Fault>(Fault::fromErrno(errno));
    return Fault::none();
}

// The same by path, for kernels without openat2: links resolved and checked first, then the
// last step opened without following, and what was opened compared with what was checked.
Fault openByPath(const QString &folder, const QString &path, int access, int &fd)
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
    Descriptor file{::open(resolved.constData(), access | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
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

// Opens `name` in `folder` with `access` (O_RDONLY or O_RDWR) under the rules above.
Fault openIn(const QString &folder, const QString &name, const QString &path, int access, int &fd)
{
    std::optional<Fault> opened = openBeneath(folder, name, path, access, fd);
    if (!opened)
        opened = openByPath(folder, path, access, fd);
    return *opened;
}

} // namespace

Fault readOpenFile(int fd, const QString &path, qint64 maxBytes, QByteArray &out, Oversize oversize)
{
    out.clear();
    struct stat opened;
    if (::fstat(fd, &opened) != 0)
        return Fault::fromErrno(errno);
    const bool cut = oversize == Oversize::Cut;
    if (opened.st_size > maxBytes && !cut)
        return accessFault(QStringLiteral("File too large"), path);

    // A cut read stops at the bound; a refusing one reads one byte more, which tells a file that
    // grew since fstat.
    const qint64 limit = cut ? maxBytes : maxBytes + 1;
    QByteArray data;
    data.resize(qsizetype(std::min<qint64>(opened.st_size, limit)));
    qsizetype filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (filled >= limit)
                break;
            data.resize(qsizetype(std::min<qint64>(limit, qint64(filled) + 65536)));
        }
        const ssize_t n = ::pread(fd, data.data() + filled, std::size_t(data.size() - filled), off_t(filled));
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

Fault readRegularFileIn(const QString &folder, const QString &name, qint64 maxBytes, QByteArray &out,
                        Oversize oversize)
{
    out.clear();
    const QString path = folder + QLatin1Char('/') + name;
    Descriptor file{-1};
    if (Fault fault = openIn(folder, name, path, O_RDONLY, file.fd))
        return fault;
    return readOpenFile(file.fd, path, maxBytes, out, oversize);
}

int openRegularFileIn(const QString &folder, const QString &name, bool create, Fault &fault,
                      QString *resolved)
{
    const QString path = folder + QLatin1Char('/') + name;
    // A name that appears between the two tries is looked at again, a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = -1;
        fault = openIn(folder, name, path, O_RDWR, fd);
        if (!fault) {
            if (resolved) {
                const QFileInfo target(QStringLiteral("/proc/self/fd/%1").arg(fd));
                *resolved = target.isSymLink() ? target.symLinkTarget() : path;
                if (resolved->isEmpty())
                    *resolved = path;
            }
            return fd;
        }
        if (!create || fault.number != errnum::FileNotFound)
            return -1;
        Descriptor dir{::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
        if (dir.fd < 0) {
            fault = Fault::fromErrno(errno);
            return -1;
        }
        // O_EXCL makes nothing through a link, not even one that leads nowhere yet.
        fd = ::openat(dir.fd, QFile::encodeName(name).constData(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            sharedfs::shareLike(fd, folder);
            fault = Fault::none();
            if (resolved)
                *resolved = path;
            return fd;
        }
        if (errno != EEXIST) {
            fault = Fault::fromErrno(errno);
            return -1;
        }
    }
    fault = accessFault(QStringLiteral("Not a regular file"), path);
    return -1;
}

} // namespace corvidel::safefile
