/*
 * Creates folders and files in the shared data folder so that other users of the share can go on
 * writing them. Each creation ends in shareLike, which gives the new descriptor the data folder's
 * group and, when that folder is group-writable, group read and write (and search for folders).
 * makeDir and openFile apply it only to what they created themselves, so an existing object keeps
 * its owner's choices. replaceFile builds on openFile: it writes and syncs an exclusive temporary
 * file beside the target, gives it the old file's group and mode when there was one, and renames
 * it over the target.
 */
#include "SharedFs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel::sharedfs {

namespace {

// Adds the path to the fault made from errno, so that the message names the file that failed.
Fault pathFault(int err, const QString &path)
{
    Fault f = Fault::fromErrno(err);
    f.description += QStringLiteral(" (") + path + QLatin1Char(')');
    return f;
}

} // namespace

// A failed stat of the data folder or fstat of the descriptor leaves the object untouched, and
// fchmod's result is not checked. Example: a data folder with mode 02775 turns a new file's 0644
// into 0664, and a new folder's 0755 of the same group into 02775.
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
    // Only the permission and special bits are compared and set; the file-type bits of st_mode
    // stay out.
    mode_t mode = own.st_mode & 07777;
    if (model.st_mode & S_IWGRP)
        mode |= S_IRGRP | S_IWGRP | (isDir ? S_IXGRP : 0);
    // The setgid bit is copied only once the groups match, so the folder passes on the data
    // folder's group and no other.
    if (isDir && (model.st_mode & S_ISGID) && own.st_gid == model.st_gid)
        mode |= S_ISGID;
    if (mode != (own.st_mode & 07777))
        ::fchmod(fd, mode);
}

Fault makeDir(const QString &path, const QString &dataFolder)
{
    const QByteArray name = QFile::encodeName(path);
    // Mode 0777 is narrowed by the umask; shareLike then adds the group bits.
    if (::mkdir(name.constData(), 0777) != 0) {
        const int err = errno;
        struct stat st
        {
        };
        // An existing folder counts as success and is left as it is; an existing file of that name
        // fails with EEXIST.
        if (err == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return {};
        return pathFault(err, path);
    }
    // A new folder that cannot be opened keeps the mode the system gave it.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        shareLike(fd, dataFolder, true);
        ::close(fd);
    }
    return {};
}

int openFile(const QString &path, int flags, const QString &dataFolder, Fault &fault, int *err)
{
    // Cleared first, so that a success hands back an empty fault.
    fault = {};
    const QByteArray name = QFile::encodeName(path);
    int fd;
    bool created = false;
    // O_CREAT alone would open an existing file silently; trying O_EXCL first and reopening
    // without O_CREAT on EEXIST tells the two cases apart.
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
        // With O_EXCL a successful open always made the file; without O_CREAT nothing was made.
        created = fd >= 0 && (flags & O_CREAT);
    }
    if (fd < 0) {
        // errno is saved at once, before pathFault's calls can change it.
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

Fault replaceFile(const QString &path, const QByteArray &bytes, const QString &dataFolder)
{
    const QFileInfo target(path);
    const QByteArray targetName = QFile::encodeName(path);
    struct stat old
    {
    };
    // Whether a target exists decides, after the write, whether its group and mode are carried
    // over.
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    // A dot name without the .rtf end: no file list shows the half-written file.
    QString tempPath;
    Fault fault;
    int fd = -1;
    // Up to 16 random base-36 names, such as ".notes.rtf.1k4z9q" beside "notes.rtf". Only EEXIST
    // tries another name; any other open error returns at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempPath = target.dir().filePath(QLatin1Char('.') + target.fileName() + QLatin1Char('.') +
                                         QString::number(QRandomGenerator::global()->generate(), 36));
        int err = 0;
        // Because of O_EXCL, openFile counts the temporary as created, so it first gets the data
        // folder's group and bits.
        fd = openFile(tempPath, O_WRONLY | O_CREAT | O_EXCL, dataFolder, fault, &err);
        if (fd < 0 && err != EEXIST)
            return fault;
    }
    if (fd < 0)
        return fault;
    const QByteArray tempName = QFile::encodeName(tempPath);
    // Each failure after the open closes and removes the temporary, and the fault names the
    // target, not the temporary.
    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tempName.constData());
        return pathFault(err, path);
    };
    // A write may take fewer bytes than asked or be interrupted; the loop resumes at `done`, and a
    // zero-byte write becomes EIO so that it cannot spin.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        done += n;
    }
    // The old group, then the old mode; EPERM on the group is tolerated and fchmod's result is not
    // checked.
    if (replacing) {
        // Where the group cannot be given, the data folder's (set on creation) stays.
        if (::fchown(fd, uid_t(-1), old.st_gid) != 0 && errno != EPERM)
            return fail(errno);
        ::fchmod(fd, old.st_mode & 07777);
    }
    // The content reaches the disk before the rename makes it visible under the target's name.
    if (::fsync(fd) != 0)
        return fail(errno);
    // close can still report a failed write, so it is checked before the rename.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        return pathFault(err, path);
    }
    // The temporary lies in the target's own folder, so the rename stays on one file system and
    // replaces the target in one step.
    if (::rename(tempName.constData(), targetName.constData()) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        return pathFault(err, path);
    }
    return {};
}

} // namespace corvidel::sharedfs
