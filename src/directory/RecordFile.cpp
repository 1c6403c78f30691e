/*
 * Implements RecordFile on top of the safefile reads and opens, with POSIX fstat and pwrite for
 * writing. load takes the whole file at once, capped at the most records the kind can number.
 * count and record interpret those bytes without touching the file again. locked opens the file,
 * creating it if needed, and holds a FileLock while work runs, so callers do their
 * read-modify-write as a load followed by a write inside locked.
 */
#include "RecordFile.h"

#include "platform/FileLock.h"
#include "platform/SafeFile.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel {

// The path is split so that safefile can open the name inside its own folder.
RecordFile::RecordFile(QString path, int recordSize, int maxRecords, BlankRecord blank)
    : m_path(std::move(path)), m_size(recordSize), m_maxRecords(maxRecords), m_blank(std::move(blank))
{
    const QFileInfo info(m_path);
    m_folder = info.absolutePath();
    m_name = info.fileName();
}

Fault RecordFile::load(QByteArray &data) const
{
    // Oversize::Cut drops bytes past the last numberable record instead of failing, e.g. 32 group
    // records of 23 bytes cap the read at 736.
    const Fault fault = safefile::readRegularFileIn(m_folder, m_name, qint64(m_maxRecords) * m_size, data,
                                                    safefile::Oversize::Cut);
    if (fault.number == errnum::FileNotFound)
        return {};
    return fault;
}

int RecordFile::count(const QByteArray &data) const
{
    // Rounds up so a partial record counts: 50 bytes of 23-byte records give (50 + 22) / 23 = 3.
    return int((data.size() + m_size - 1) / m_size);
}

QByteArray RecordFile::record(const QByteArray &data, int recNo) const
{
    // With 50 bytes of 23-byte records, record 3 starts at 46: the 4 bytes present are followed by
    // blank(3) from byte 4 on, giving a full 23 bytes.
    const qsizetype at = qsizetype(recNo - 1) * m_size;
    if (at >= data.size())
        return m_blank(recNo);
    const QByteArray present = data.mid(at, m_size);
    return present + m_blank(recNo).mid(present.size());
}

namespace {

// Closes the descriptor on every return path, including the early fault returns.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// pwrite may write only part of the buffer, so the loop continues from where it stopped and
// retries after EINTR; a zero-byte or failed write returns false and leaves errno for writeFault.
bool writeAt(int fd, const QByteArray &bytes, qint64 at)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

Fault writeFault(const QString &path)
{
    // The caller clears errno before writing, so 0 here means no system error was reported and the
    // generic device error is used instead.
    Fault f = errno != 0 ? Fault::fromErrno(errno) : Fault{};
    if (!f)
        f = {errnum::DeviceIoError, QStringLiteral("Device I/O error")};
    f.description += QStringLiteral(" (") + path + QLatin1Char(')');
    return f;
}

} // namespace

Fault RecordFile::locked(const std::function<Fault()> &work) const
{
    Fault fault;
    Descriptor file{safefile::openRegularFileIn(m_folder, m_name, true, fault)};
    if (file.fd < 0)
        return fault;
    FileLock lock;
    fault = lock.acquire(file.fd, m_path);
    // work runs only once the lock is held, and the lock is released whether work succeeded or
    // not.
    if (!fault)
        fault = work();
    lock.release();
    return fault;
}

Fault RecordFile::write(const QList<std::pair<int, QByteArray>> &records) const
{
    Fault fault;
    Descriptor file{safefile::openRegularFileIn(m_folder, m_name, true, fault)};
    if (file.fd < 0)
        return fault;
    for (const auto &[recNo, bytes] : records) {
        Q_ASSERT(recNo >= 1 && bytes.size() == m_size);
        struct stat st
        {
        };
        // The length is read again for each record because the one before it may have extended the
        // file.
        if (::fstat(file.fd, &st) != 0)
            return writeFault(m_path);
        const qint64 length = st.st_size;
        const qint64 at = qint64(recNo - 1) * m_size;
        qint64 from = at;
        QByteArray out;
        if (at > length) {
            // Complete a partial last record, then every missing one, so that the new record
            // lands at its own offset without leaving a gap.
            from = length;
            // Example with 23-byte records, a 50-byte file and record 5: writing starts at 50 with
            // the last 19 bytes of blank(3), then blank(4), then record 5, ending at 115 = 5 * 23.
            int n = int(length / m_size) + 1;
            const int partial = int(length % m_size);
            if (partial != 0)
                out += m_blank(n++).mid(partial);
            for (; n < recNo; ++n)
                out += m_blank(n);
        }
        out += bytes;
        // Cleared so writeFault can tell a reported error from a short write that set none.
        errno = 0;
        if (!writeAt(file.fd, out, from))
            return writeFault(m_path);
    }
    return {};
}

} // namespace corvidel
