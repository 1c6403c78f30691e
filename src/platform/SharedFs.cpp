#include "SharedFs.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel::sharedfs {

namespace {

Fault pathFault(int err, const QString &path)
{
    Fault f = Fault::fromErrno(err);
    f.description += QStringLiteral(" (") + path + QLatin1Char(')');
    return f;
}

} // namespace

void shareLike(int fd, const QString &dataFolder, bool isDir)
{
    struct stat model
    {
    };
    struct stat own
    {
    };
    if (::stat(QFile::encodeName(dataFolder).constData(), &model) != 0 || ::fstat(fd, &own) != 0)
        return;
    // Not ours to give away: only the group changes, and only where the system allows it.
    if (own.st_gid != model.st_gid && ::fchown(fd, uid_t(-1), model.st_gid) == 0)
        own.st_gid = model.st_gid;
    mode_t mode = own.st_mode & 07777;
    if (model.st_mode & S_IWGRP)
        mode |= S_IRGRP | S_IWGRP | (isDir ? S_IXGRP : 0);
    if (isDir && (model.st_mode & S_ISGID) && own.st_gid == model.st_gid)
        mode |= S_ISGID;
    if (mode != (own.st_mode & 07777))
        ::fchmod(fd, mode);
}

Fault makeDir(const QString &path, const QString &dataFolder)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0777) != 0) {
        const int err = errno;
        struct stat st
        {
        };
        if (err == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return {};
        return pathFault(err, path);
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        shareLike(fd, dataFolder, true);
        ::close(fd);
    }
    return {};
}

int openFile(const QString &path, int flags, const QString &dataFolder, Fault &fault, int *err)
{
    fault = {};
    const QByteArray name = QFile::encodeName(path);
    int fd;
    bool created = false;
    if ((flags & O_CREAT) && !(flags & O_EXCL)) {
        // Tell a file made now from one that was there, so that only a new file is adopted.
        do {
            fd = ::open(name.constData(), flags | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) {
            do {
                fd = ::open(name.constData(), (flags & ~O_CREAT) | O_CLOEXEC);
            } while (fd < 0 && errno == EINTR);
        }
    } else {
        do {
            fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        created = fd >= 0 && (flags & O_CREAT);
    }
    if (fd < 0) {
        const int e = errno;
        if (err)
            *err = e;
        fault = pathFault(e, path);
        return -1;
    }
    if (err)
        *err = 0;
    if (created)
        shareLike(fd, dataFolder);
    return fd;
}

} // namespace corvidel::sharedfs
