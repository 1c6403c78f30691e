#include "ReceivedList.h"
#include "platform/modGeneral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel::received {

namespace {

const QByteArray kTag = QByteArrayLiteral("corvidel-received-messages 1");
constexpr int kFields = 7; // folder, stamp, file, from, to, group, unverified

QByteArray field(const QString &s)
{
    // Never empty, never a blank: a line splits at single spaces.
    return s.isEmpty() ? QByteArrayLiteral("-") : QUrl::toPercentEncoding(s, QByteArrayLiteral("/"), "-");
}

QString unfield(const QByteArray &b)
{
    return b == "-" ? QString() : QUrl::fromPercentEncoding(b);
}

QString folderKey(const QString &messagesFolder)
{
    return QDir::cleanPath(QFileInfo(messagesFolder).absoluteFilePath());
}

// The file's lines after its tag; none when it is missing, too big, not a plain file of its
// own or not one of ours.
QList<QByteArray> readLines(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info
    {
    };
    QByteArray data;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxFileBytes) {
        data.resize(qsizetype(info.st_size));
        qsizetype got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
            if (n <= 0)
                break;
            got += n;
        }
        data.truncate(got);
    }
    ::close(fd);
    QList<QByteArray> lines = data.split('\n');
    if (lines.isEmpty() || lines.first() != kTag)
        return {};
    lines.removeFirst();
    return lines;
}

bool plainFileIn(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return false;
    const QFileInfo info(folder + QLatin1Char('/') + name);
    return info.isFile() && !info.isSymLink();
}

} // namespace

QString defaultPath()
{
    return modGeneral::UserStateFolder() + QStringLiteral("/received-messages");
}

QList<Kept> load(const QString &path, const QString &messagesFolder)
{
    const QString key = folderKey(messagesFolder);
    QList<Kept> out;
    for (const QByteArray &line : readLines(path)) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != kFields || unfield(f[0]) != key)
            continue;
        Kept k;
        k.entry = {unfield(f[1]), unfield(f[2]), unfield(f[3]), unfield(f[4]), unfield(f[5])};
        k.unverified = f[6] != "0";
        // Purged or deleted since: gone from the list too.
        if (plainFileIn(messagesFolder, k.entry.file))
            out.append(k);
    }
    if (out.size() > MaxKept)
        out = out.mid(out.size() - MaxKept);
    return out;
}

Fault save(const QString &path, const QString &messagesFolder, const QList<Kept> &kept)
{
    const QString key = folderKey(messagesFolder);
    const QByteArray keyField = field(key);
    QList<QByteArray> others;
    for (const QByteArray &line : readLines(path)) {
        if (!line.isEmpty() && !line.startsWith(keyField + ' '))
            others.append(line);
    }
    if (others.size() > MaxKeptOtherFolders)
        others = others.mid(others.size() - MaxKeptOtherFolders);

    QByteArray content = kTag + '\n';
    for (const QByteArray &line : others)
        content += line + '\n';
    const qsizetype first = qMax<qsizetype>(0, kept.size() - MaxKept);
    for (qsizetype i = first; i < kept.size(); ++i) {
        const MessageEntry &e = kept[i].entry;
        content += keyField + ' ' + field(e.stamp) + ' ' + field(e.file) + ' ' + field(e.from) + ' ' +
                   field(e.to) + ' ' + field(e.group) + ' ' + (kept[i].unverified ? "1" : "0") + '\n';
    }

    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder))
        return Fault::fromErrno(errno ? errno : EACCES);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".new";
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Fault::fromErrno(errno);
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    const int err = errno;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        const Fault f = Fault::fromErrno(written ? errno : err);
        ::unlink(temporary.constData());
        return f;
    }
    return {};
}

} // namespace corvidel::received
