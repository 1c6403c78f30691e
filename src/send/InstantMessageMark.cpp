/*
 * Recognises instant message file names and sets the DOS hidden bit on files that live on a CIFS
 * or SMB2 mount, through the user.cifs.dosattrib extended attribute. statfs's filesystem type
 * decides whether any mark is needed. Errors are sorted into refusals, which are final, and other
 * failures, which are worth repeating. InstantMessageMarker repeats its attempt function on a
 * single-shot timer until an outcome is final or MaxAttempts is reached, and then emits finished
 * once.
 */
#include "InstantMessageMark.h"

#include "platform/FileNames.h"

#include <QTimer>

#include <cerrno>
#include <cstdint>
#include <sys/vfs.h>
#include <sys/xattr.h>

namespace corvidel {

namespace {

constexpr long CifsMagic = 0xFF534D42;
constexpr long Smb2Magic = 0xFE534D42;
constexpr std::uint32_t DosHidden = 0x2;
constexpr char DosAttribName[] = "user.cifs.dosattrib";

// A refusal means the mount does not take the attribute at all, so the marker treats it as final
// and does not retry.
bool refused(int err)
{
    return err == ENOTSUP || err == EOPNOTSUPP;
}

MarkAttempt failure(int err)
{
    return {refused(err) ? MarkResult::NotSupported : MarkResult::Failed, err};
}

} // namespace

bool isCifsMagic(long magic)
{
    // f_type is signed on some ABIs; compare the low 32 bits.
    const auto low = static_cast<std::uint32_t>(magic);
    return low == static_cast<std::uint32_t>(CifsMagic) || low == static_cast<std::uint32_t>(Smb2Magic);
}

bool isInstantMessageName(const QString &name)
{
    // 18 characters is 14 digits plus ".rtf". Only the characters are checked, not whether the
    // digits form a real time.
    if (name.size() != 18 || !name.endsWith(QLatin1String(".rtf")))
        return false;
    for (int i = 0; i < 14; ++i) {
        if (name[i] < QLatin1Char('0') || name[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool isMarkedHidden(const QString &path)
{
    // A listed name may keep bytes that are not UTF-8; encodeName would turn them into others.
    const QByteArray name = filenames::encode(path);
    struct statfs fs
    {
    };
    // A failed statfs and a non-CIFS mount both answer false: no error is reported here.
    if (statfs(name.constData(), &fs) != 0 || !isCifsMagic(static_cast<long>(fs.f_type)))
        return false;
    unsigned char bytes[4] = {};
    // Only a value of exactly four bytes is read. A shorter value or an error answers false.
    if (getxattr(name.constData(), DosAttribName, bytes, sizeof bytes) != sizeof bytes)
        return false;
    // The attribute is little-endian, so the hidden bit sits in the first byte.
    return (bytes[0] & DosHidden) != 0;
}

MarkAttempt markHidden(const QString &path)
{
    const QByteArray name = filenames::encode(path);
    struct statfs fs
    {
    };
    // Even the statfs error is sorted, so a refusal there is final as well.
    if (statfs(name.constData(), &fs) != 0)
        return failure(errno);
    if (!isCifsMagic(static_cast<long>(fs.f_type)))
        return {MarkResult::NotNeeded, 0};

    unsigned char bytes[4] = {};
    const ssize_t got = getxattr(name.constData(), DosAttribName, bytes, sizeof bytes);
    if (got < 0)
        return failure(errno);
    // A value of the wrong length is treated as an ordinary failure with EIO, so the marker tries
    // again.
    if (got != sizeof bytes)
        return {MarkResult::Failed, EIO};
    // Assembled and written back in the same little-endian order. The OR keeps every other DOS bit
    // the file already had.
    std::uint32_t attrib = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                           std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
    attrib |= DosHidden;
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(attrib >> (8 * i));
    if (setxattr(name.constData(), DosAttribName, bytes, sizeof bytes, 0) != 0)
        return failure(errno);
    return {MarkResult::Marked, 0};
}

InstantMessageMarker::InstantMessageMarker(QString path, QObject *parent, Attempt attempt, int retryMs)
    : QObject(parent), m_path(std::move(path)), m_attempt(std::move(attempt)), m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    m_retry->setInterval(retryMs);
    connect(m_retry, &QTimer::timeout, this, &InstantMessageMarker::attempt);
}

void InstantMessageMarker::start()
{
    // Only the first call does anything. Later calls, or calls after the marker has finished, are
    // ignored.
    if (m_attempts == 0 && !m_finished)
        attempt();
}

bool InstantMessageMarker::succeeded() const
{
    return m_last.result == MarkResult::Marked || m_last.result == MarkResult::NotNeeded;
}

void InstantMessageMarker::attempt()
{
    ++m_attempts;
    m_last = m_attempt(m_path);
    // Only Failed is retried. Marked, NotNeeded and NotSupported end at once. With 12 attempts 500
    // ms apart, a file that keeps failing is given up after 11 waits, about 5.5 seconds.
    if (m_last.result == MarkResult::Failed && m_attempts < MaxAttempts) {
        m_retry->start();
        return;
    }
    m_finished = true;
    // When the first attempt is final, this is emitted inside start, before start returns.
    Q_EMIT finished(succeeded());
}

} // namespace corvidel
