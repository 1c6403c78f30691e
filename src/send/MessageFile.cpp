#include "MessageFile.h"

#include "MessageStamp.h"
#include "platform/SharedFs.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace corvidel {

namespace {

// The longest a stamp moves on looking for a free name: far more than stations that can send
// in one second, and still an end should the folder misbehave.
constexpr int kMaxStampMoves = 600;

} // namespace

int claimMessageFile(const QString &msgPath, const QString &dataPath, QDateTime &stamp, QString &path,
                     Fault &fault)
{
    for (int move = 0; move <= kMaxStampMoves; ++move, stamp = stamp.addSecs(1)) {
        path = QDir(msgPath).filePath(messageFileName(stamp));
        int err = 0;
        const int fd = sharedfs::openFile(path, O_WRONLY | O_CREAT | O_EXCL, dataPath, fault, &err);
        if (fd >= 0 || err != EEXIST)
            return fd;
    }
    return -1;
}

Fault writeMessageFile(const QByteArray &bytes, int fd, const QString &path)
{
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fault::fileError(path, file.error(), file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(fd) != 0) {
        Fault f = Fault::fileError(path, file.error(), file.errorString());
        if (!f)
            f = {errnum::DeviceIoError, QStringLiteral("Device I/O error (") + path + QLatin1Char(')')};
        return f;
    }
    file.close();
    return {};
}

} // namespace corvidel
