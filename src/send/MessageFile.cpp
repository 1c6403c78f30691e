#include "MessageFile.h"

#include "MessageStamp.h"
#include "platform/SharedFs.h"
#include "richtext/Rtf.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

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

Fault saveMessageFile(const QTextDocument &doc, int fd, const QString &path)
{
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fault::fileError(path, file.error(), file.errorString());
    }
    const QByteArray bytes = richtext::writeRtf(doc);
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(fd) != 0) {
        Fault f = Fault::fileError(path, file.error(), file.errorString());
        if (!f)
            f = {errnum::DeviceIoError, QStringLiteral("Device I/O error (") + path + QLatin1Char(')')};
        return f;
    }
    file.close();
    return {};
}

AppendedFromLine appendFromLine(QTextDocument &doc, const QString &header, QTextCharFormat base)
{
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    AppendedFromLine added{cursor.position(), std::move(base)};
    QTextCharFormat &plain = added.format;
    plain.setFontPointSize(10);
    plain.setForeground(QColor(Qt::black));
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    cursor.beginEditBlock();
    cursor.insertBlock(QTextBlockFormat(), plain);
    cursor.insertText(header, plain);
    cursor.endEditBlock();
    return added;
}

} // namespace corvidel
