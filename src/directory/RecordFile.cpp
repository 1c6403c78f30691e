#include "RecordFile.h"

#include "platform/FileLock.h"
#include "platform/SharedFs.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace corvidel {

namespace {

Fault fileFault(const QFile &f)
{
    const Fault fault = Fault::fileError(f.fileName(), f.error(), f.errorString());
    if (fault)
        return fault;
    // A short write can come without an error set on the file.
    return {errnum::DeviceIoError, QStringLiteral("Device I/O error (") + f.fileName() + QLatin1Char(')')};
}

} // namespace

RecordFile::RecordFile(QString path, int recordSize, BlankRecord blank)
    : m_path(std::move(path)), m_size(recordSize), m_blank(std::move(blank))
{}

Fault RecordFile::load(QByteArray &data) const
{
    data.clear();
    QFile f(m_path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        return fileFault(f);
    data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fileFault(f);
    return {};
}

int RecordFile::count(const QByteArray &data) const
{
    return int((data.size() + m_size - 1) / m_size);
}

QByteArray RecordFile::record(const QByteArray &data, int recNo) const
{
    const qsizetype at = qsizetype(recNo - 1) * m_size;
    if (at >= data.size())
        return m_blank(recNo);
    const QByteArray present = data.mid(at, m_size);
    return present + m_blank(recNo).mid(present.size());
}

namespace {

// Opens the file for writing, creating it shared as its folder when missing.
int openForWrite(const QString &path, Fault &fault)
{
    return sharedfs::openFile(path, O_RDWR | O_CREAT, QFileInfo(path).absolutePath(), fault);
}

} // namespace

Fault RecordFile::locked(const std::function<Fault()> &work) const
{
    Fault fault;
    const int fd = openForWrite(m_path, fault);
    if (fd < 0)
        return fault;
    FileLock lock;
    fault = lock.acquire(fd, m_path);
    if (!fault)
        fault = work();
    lock.release();
    ::close(fd);
    return fault;
}

Fault RecordFile::write(const QList<std::pair<int, QByteArray>> &records) const
{
    Fault created;
    const int fd = openForWrite(m_path, created);
    if (fd < 0)
        return created;
    ::close(fd);
    QFile f(m_path);
    if (!f.open(QIODevice::ReadWrite))
        return fileFault(f);
    for (const auto &[recNo, bytes] : records) {
        Q_ASSERT(recNo >= 1 && bytes.size() == m_size);
        const qint64 length = f.size();
        const qint64 at = qint64(recNo - 1) * m_size;
        qint64 from = at;
        QByteArray out;
        if (at > length) {
            // Complete a partial last record, then every missing one, so that the new record
            // lands at its own offset without leaving a gap.
            from = length;
            int n = int(length / m_size) + 1;
            const int partial = int(length % m_size);
            if (partial != 0)
                out += m_blank(n++).mid(partial);
            for (; n < recNo; ++n)
                out += m_blank(n);
        }
        out += bytes;
        if (!f.seek(from) || f.write(out) != out.size() || !f.flush())
            return fileFault(f);
    }
    f.close();
    if (f.error() != QFileDevice::NoError)
        return fileFault(f);
    return {};
}

} // namespace corvidel
