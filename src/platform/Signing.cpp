/*
 * Signs and verifies datagrams with Ed25519 through the sodium wrapper, and keeps the files this
 * needs. A signer's secret lives in an owner-only key file that createKeyFile writes and
 * loadKeyFile reads back, deriving the public half; sign appends "|<time> <base64 signature>". A
 * receiver's TrustedKeysFile stats the trusted-keys file and its folder on each refresh, and
 * rereads them only when that stamp has changed and checkTrustedKeysModes passes. Verifier::check
 * parses the trailing field, tries each trusted key, enforces the clock skew and refuses replays
 * through a bounded memory with a floor, which openMemory loads and keep writes back through a
 * temporary file and a rename.
 */
#include "Signing.h"

#include "Sodium.h"
#include "Windows1252.h"
#include "modGeneral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel::signing {

namespace {

// The first of the two words in a key file; loadKeyFile refuses a file with any other.
const QByteArray kKeyFileTag = QByteArrayLiteral("corvidel-ed25519-key");
// Marks the key in publicLine's output and in each trusted-keys line.
const QByteArray kPublicTag = QByteArrayLiteral("ed25519");
// 64 bytes make 22 three-byte groups, the last one padded, at 4 characters each: 88.
constexpr qsizetype kSignatureBase64 = 88; // 64 bytes

// Every signing, loading and verifying step checks this first and reports or degrades, rather than
// calling through a null library.
bool sodiumReady()
{
    return sodium::library() != nullptr;
}

Fault cryptoUnavailable()
{
    return {errnum::InvalidProcedureCall, QStringLiteral("The cryptography library cannot start")};
}

Fault keyFault(const QString &path, const QString &what)
{
    return {errnum::BadFileNameOrNumber, QStringLiteral("%1: %2").arg(path, what)};
}

// A character outside base64, or a decoded length other than `size`, gives nullopt, so a truncated
// key or signature never passes for a shorter one.
std::optional<QByteArray> decodeBase64(const QByteArray &text, qsizetype size)
{
    const auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != size)
        return std::nullopt;
    return result.decoded;
}

// "<digits> <88 base64 characters>", the field a signer appends.
bool parseSignatureField(const QByteArray &field, qint64 &unixTime, QByteArray &signature)
{
    // The time has at least one digit and at most 19, the length of the largest qint64, and
    // exactly 88 characters follow the blank. Example: "1700000000 " plus 88 characters is 99
    // bytes with the blank at 10, and 99 - 10 - 1 = 88.
    const qsizetype space = field.indexOf(' ');
    if (space < 1 || space > 19 || field.size() - space - 1 != kSignatureBase64)
        return false;
    // Digits only: toLongLong would also accept a sign or surrounding blanks.
    for (qsizetype i = 0; i < space; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
    }
    bool ok = false;
    // 19 digits can still exceed qint64, as 9999999999999999999 does; `ok` is then false and the
    // field is refused.
    unixTime = field.left(space).toLongLong(&ok);
    const auto sig = decodeBase64(field.mid(space + 1), crypto_sign_BYTES);
    if (!ok || !sig)
        return false;
    signature = *sig;
    return true;
}

} // namespace

QString defaultKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/corvidel/signing.key");
}

// The ini file's folder is made absolute, so a relative ini path still gives a full path.
QString trustedKeysPath(const QString &localIni)
{
    return QFileInfo(localIni).absoluteDir().filePath(QStringLiteral("trusted-keys"));
}

Fault createKeyFile(const QString &path, bool force, KeyPair &key)
{
    if (!sodiumReady())
        return cryptoUnavailable();
    // This guards only against replacing without force; the rename further down replaces whatever
    // is there.
    if (QFileInfo::exists(path) && !force)
        return keyFault(path, QStringLiteral("a signing key exists already; --force replaces it"));
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return keyFault(folder, QStringLiteral("cannot make the folder"));

    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    // The public half is discarded; loadKeyFile derives it again from the secret.
    sodium::library()->sign_keypair(pk, sk);
    // One line: the tag, a blank, and the 64-byte secret as 88 base64 characters.
    QByteArray content =
        kKeyFileTag + ' ' + QByteArray(reinterpret_cast<const char *>(sk), sizeof sk).toBase64() + '\n';
    // The stack copy of the secret is wiped as soon as it is encoded; `content` is wiped after the
    // write.
    sodium::library()->memzero(sk, sizeof sk);

    // Written under a new name with the final mode from the start, then moved into place: the
    // secret is never readable by others, and a failure leaves any old key as it was.
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".new";
    ::unlink(temporary.constData());
    // O_EXCL refuses any existing entry, a symbolic link included, so the secret goes only into a
    // file this call made with mode 0600.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fault::fromErrno(errno);
    // A short write counts as a failure; nothing is retried.
    const bool written =
        ::write(fd, content.constData(), size_t(content.size())) == content.size() && ::fsync(fd) == 0;
    // errno is saved before close, which may overwrite it.
    const int err = errno;
    ::close(fd);
    sodium::library()->memzero(content.data(), size_t(content.size()));
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        // The errno of the step that failed: the write or sync when `written` is false, otherwise
        // the rename.
        const Fault f = Fault::fromErrno(written ? errno : err);
        ::unlink(temporary.constData());
        return f;
    }
    // Reading the file back fills `key`, public half included, and checks the mode just written.
    return loadKeyFile(path, key);
}

Fault loadKeyFile(const QString &path, KeyPair &key)
{
    if (!sodiumReady())
        return cryptoUnavailable();
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {
    };
    if (::stat(native.constData(), &info) != 0)
        return Fault::fromErrno(errno);
    // Any group or other bit refuses the key before the file is opened; mode 0640, for example, is
    // reported as "permissions 0640".
    if ((info.st_mode & 077) != 0) {
        return keyFault(path,
                        QStringLiteral("permissions %1 are too open; the signing key must be readable by "
                                       "its owner only (chmod 600)")
                            .arg(info.st_mode & 0777, 4, 8, QLatin1Char('0')));
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Fault::fileError(path, f.error(), f.errorString());
    // At most 1024 bytes are read. After trimming there must be exactly two words split on single
    // blanks: the tag and a secret that decodes to 64 bytes.
    const QList<QByteArray> parts = f.read(1024).trimmed().split(' ');
    const auto secret = parts.size() == 2 && parts[0] == kKeyFileTag
                            ? decodeBase64(parts[1], crypto_sign_SECRETKEYBYTES)
                            : std::nullopt;
    if (!secret)
        return keyFault(path, QStringLiteral("not a Corvidel signing key"));
    key.secretKey = *secret;
    // The public key is derived from the secret, so the two always belong together.
    key.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    sodium::library()->sign_ed25519_sk_to_pk(
        reinterpret_cast<unsigned char *>(key.publicKey.data()),
        reinterpret_cast<const unsigned char *>(key.secretKey.constData()));
    return {};
}

QString publicLine(const KeyPair &key, const QString &comment)
{
    // For example "ed25519 <44 base64 characters> admin desk"; 32 bytes take 44 characters, and an
    // empty comment leaves two words.
    QString line = QString::fromLatin1(kPublicTag + ' ' + key.publicKey.toBase64());
    if (!comment.isEmpty())
        line += QLatin1Char(' ') + comment;
    return line;
}

QList<TrustedKey> loadTrustedKeys(const QString &path, QStringList &problems)
{
    QList<TrustedKey> keys;
    QFile f(path);
    // A missing file gives no keys and no problem; a file that exists but cannot be opened is
    // reported.
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists())
            problems << QStringLiteral("%1: %2").arg(path, f.errorString());
        return keys;
    }
    // Counted for every line read, blank and comment lines included, so the numbers in `problems`
    // match the file.
    int lineNo = 0;
    while (!f.atEnd()) {
        ++lineNo;
        const QByteArray line = f.readLine(4096).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // simplified folds runs of blanks and tabs into one blank, so the split yields no empty
        // words.
        QList<QByteArray> parts = line.simplified().split(' ');
        TrustedKey key;
        QByteArray unknown;
        // A first word other than "ed25519" is the options list, taken off before the key is read.
        if (!parts.isEmpty() && parts[0] != kPublicTag) {
            // Only the first unknown option is kept for the message: "messages-only,foo ed25519 …"
            // is skipped naming "foo".
            for (const QByteArray &option : parts.takeFirst().split(',')) {
                if (option == "messages-only")
                    key.messagesOnly = true;
                else if (unknown.isEmpty())
                    unknown = option;
            }
        }
        if (!unknown.isEmpty()) {
            // A restriction not understood must not turn into no restriction.
            problems << QStringLiteral("%1:%2: unknown option \"%3\"; key skipped")
                            .arg(path)
                            .arg(lineNo)
                            .arg(QString::fromUtf8(unknown.left(40)));
            continue;
        }
        // With the options gone, the first word must be the tag and the second must decode to 32
        // bytes; the third and later words form the comment.
        const auto decoded = parts.size() >= 2 && parts[0] == kPublicTag
                                 ? decodeBase64(parts[1], crypto_sign_PUBLICKEYBYTES)
                                 : std::nullopt;
        if (!decoded) {
            problems << QStringLiteral("%1:%2: not a key line (\"[messages-only] ed25519 <base64 key> "
                                       "<comment>\"); skipped")
                            .arg(path)
                            .arg(lineNo);
            continue;
        }
        key.publicKey = *decoded;
        // The comment's words are joined again by single blanks, so its original spacing is lost.
        key.comment = QString::fromUtf8(parts.mid(2).join(' '));
        keys.append(key);
    }
    return keys;
}

Fault checkTrustedKeysModes(const QString &path)
{
    // The effective uid is the user whose rights this process runs with.
    const uid_t self = ::geteuid();
    const QString folder = QFileInfo(path).absolutePath();
    // The file, then its folder: a folder others could write would let them replace the file.
    for (const QString &p : {path, folder}) {
        struct stat info
        {
        };
        if (::stat(QFile::encodeName(p).constData(), &info) != 0) {
            // Only a missing file passes, since loadTrustedKeys then finds no keys; a missing
            // folder or any other stat error is a fault.
            if (errno == ENOENT && p == path)
                continue;
            return Fault::fromErrno(errno);
        }
        if (info.st_uid != 0 && info.st_uid != self) {
            return keyFault(p,
                            QStringLiteral("owned by user %1, neither root nor this user; the trusted keys "
                                           "are refused")
                                .arg(info.st_uid));
        }
        // 022 is group and other write: 0664 is refused, 0644 passes.
        if ((info.st_mode & 022) != 0) {
            return keyFault(p, QStringLiteral("mode %1 lets others write it; the trusted keys are refused "
                                              "(chmod go-w)")
                                   .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')));
        }
    }
    return {};
}

bool TrustedKeysFile::refresh(QStringList &problems)
{
    // What a change of the file, its mode or its folder's entries would alter.
    QByteArray stamp;
    const QString folder = QFileInfo(m_path).absolutePath();
    // The stamp covers device, inode, mode, owner, size and the modification and change times, to
    // the nanosecond, of both file and folder; a file replaced by rename changes the inode, a
    // chmod the change time. A path that cannot be stat'ed adds "-;".
    for (const QString &p : {m_path, folder}) {
        struct stat info
        {
        };
        if (::stat(QFile::encodeName(p).constData(), &info) != 0) {
            stamp += "-;";
            continue;
        }
        stamp += QByteArray::number(quint64(info.st_dev)) + ',' + QByteArray::number(quint64(info.st_ino)) +
                 ',' + QByteArray::number(quint64(info.st_mode)) + ',' +
                 QByteArray::number(quint64(info.st_uid)) + ',' + QByteArray::number(qint64(info.st_size)) +
                 ',' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' +
                 QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ',' +
                 QByteArray::number(qint64(info.st_ctim.tv_sec)) + '.' +
                 QByteArray::number(qint64(info.st_ctim.tv_nsec)) + ';';
    }
    // The first call has no stamp, so the file is always read at least once.
    if (m_stamp && *m_stamp == stamp)
        return false;
    // Stored even when the file is refused below, so a refusal is reported once, not with every
    // datagram, until something changes.
    m_stamp = stamp;
    // Cleared first, so a refused file leaves no trusted keys rather than the old ones.
    m_keys.clear();
    if (const Fault f = checkTrustedKeysModes(m_path)) {
        problems << f.description;
        return true;
    }
    m_keys = loadTrustedKeys(m_path, problems);
    return true;
}

QString sign(const QString &datagram, const KeyPair &key, qint64 unixTime)
{
    // Without the library or a 64-byte secret, the datagram goes out unsigned.
    if (!sodiumReady() || key.secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return datagram;
    // The time is inside the signed part and cannot be changed without breaking the signature:
    // "cmd|1700000000" is signed, and "cmd|1700000000 <88 characters>" is returned.
    const QString signedPart = datagram + QLatin1Char('|') + QString::number(unixTime);
    // The signature covers the Windows-1252 bytes, and check verifies the received bytes, so both
    // sides depend on that encoding.
    const QByteArray bytes = windows1252::encode(signedPart);
    unsigned char sig[crypto_sign_BYTES];
    sodium::library()->sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                     size_t(bytes.size()),
                                     reinterpret_cast<const unsigned char *>(key.secretKey.constData()));
    return signedPart + QLatin1Char(' ') +
           QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(sig), sizeof sig).toBase64());
}

QString describe(Check check)
{
    switch (check) {
    case Check::Unsigned:
        return QStringLiteral("unsigned");
    case Check::Verified:
        return QStringLiteral("verified");
    case Check::BadKey:
        return QStringLiteral("signature fits no trusted key");
    case Check::Stale:
        return QStringLiteral("signed more than five minutes from this station's clock");
    case Check::Replayed:
        return QStringLiteral("replayed");
    case Check::MessagesOnly:
        return QStringLiteral("the key is trusted for messages only");
    }
    // Reached only for a value that none of the cases above names.
    return {};
}

Check Verifier::check(const QByteArray &datagram, qint64 unixTime, QByteArray &unsignedPart,
                      bool *controlAllowed)
{
    // Reset first, so every early return leaves control refused.
    if (controlAllowed)
        *controlAllowed = false;
    unsignedPart = datagram;
    // The last '|' is used, so bars inside the body do not matter; a last field that does not
    // parse leaves the whole datagram unsigned and unchanged.
    const qsizetype bar = datagram.lastIndexOf('|');
    qint64 signedAt = 0;
    QByteArray signature;
    if (bar < 0 || !parseSignatureField(datagram.mid(bar + 1), signedAt, signature))
        return Check::Unsigned;
    unsignedPart = datagram.left(bar);

    // A parsed signature without the library is BadKey, not Unsigned, so a signed datagram is
    // never handled as a plain one.
    if (!sodiumReady())
        return Check::BadKey;
    // What was signed: everything before the blank that precedes the signature.
    const QByteArray signedPart = datagram.left(datagram.size() - kSignatureBase64 - 1);
    const TrustedKey *signer = nullptr;
    // The first key that verifies is the signer; if the same key appears on two lines, the first
    // line's options count.
    for (const TrustedKey &k : m_keys) {
        if (sodium::library()->sign_verify_detached(
                reinterpret_cast<const unsigned char *>(signature.constData()),
                reinterpret_cast<const unsigned char *>(signedPart.constData()), size_t(signedPart.size()),
                reinterpret_cast<const unsigned char *>(k.publicKey.constData())) == 0) {
            signer = &k;
            break;
        }
    }
    // The key is checked before the time and the memory, so a forged datagram neither adds to the
    // memory nor moves the floor.
    if (!signer)
        return Check::BadKey;
    // More than 300 seconds either way is stale: at unixTime 1000, a signature made at 700 passes
    // and one made at 699 does not.
    if (qAbs(unixTime - signedAt) > MaxSkewSeconds)
        return Check::Stale;
    // Old entries are dropped before the replay test, so the memory holds only times that could
    // still pass.
    forgetOlderThan(unixTime);
    if (signedAt <= m_floor || m_seen.contains(signature))
        return Check::Replayed;
    // Remembered only once every check has passed.
    remember(signature, signedAt);
    if (controlAllowed)
        *controlAllowed = !signer->messagesOnly;
    return Check::Verified;
}

void Verifier::remember(const QByteArray &signature, qint64 signedAt)
{
    // With 4096 entries the oldest goes first, raising the floor to its time; anything signed at
    // or before that time is refused from then on.
    while (m_order.size() >= size_t(MaxRemembered))
        forgetOldest();
    m_seen.insert(signature, signedAt);
    // Ordered by time, then by signature bytes, so equal times still make distinct entries and
    // begin() is the oldest.
    m_order.emplace(signedAt, signature);
}

void Verifier::forgetOldest()
{
    // Needs a non-empty m_order: remember is full when it calls this, and forgetOlderThan checks
    // first. The floor never moves down.
    const auto oldest = m_order.begin();
    m_floor = qMax(m_floor, oldest->first);
    m_seen.remove(oldest->second);
    m_order.erase(oldest);
}

void Verifier::forgetOlderThan(qint64 unixTime)
{
    // A signature whose time is this old fails the freshness check by itself, unless the clock
    // is set back: the floor then refuses it.
    const qint64 cutoff = unixTime - MaxSkewSeconds;
    // At unixTime 1000 the cutoff is 700: an entry signed at 699 is forgotten, and the floor
    // becomes at least 699.
    while (!m_order.empty() && m_order.begin()->first < cutoff)
        forgetOldest();
}

namespace {

const QByteArray kMemoryTag = QByteArrayLiteral("corvidel-accepted-signatures 1");
constexpr qint64 kMemoryMaxBytes = 2 * 1024 * 1024;

} // namespace

QString defaultMemoryPath()
{
    return modGeneral::UserStateFolder() + QStringLiteral("/accepted-signatures");
}

Fault Verifier::openMemory(const QString &path, qint64 unixTime)
{
    // Kept even when the read below fails, so keep still writes to this path later.
    m_memoryPath = path;
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW refuses a symbolic link; O_NONBLOCK keeps the open of a FIFO from waiting.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // No file yet: the memory starts empty and the floor is unchanged.
    if (fd < 0 && errno == ENOENT)
        return {};
    // Whatever goes wrong from here, nothing signed before now passes: it may have been accepted.
    const auto unreadable = [&](const Fault &f) {
        m_floor = qMax(m_floor, unixTime);
        return f;
    };
    if (fd < 0)
        return unreadable(Fault::fromErrno(errno));
    struct stat info
    {
    };
    QByteArray content;
    // Anything but a regular file of at most 2 MiB is refused and raises the floor.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMemoryMaxBytes) {
        content.resize(qsizetype(info.st_size));
        // One read: fewer bytes than asked shorten the content, and an error leaves it empty,
        // which then fails the tag test.
        const ssize_t got = ::read(fd, content.data(), size_t(content.size()));
        content.resize(got < 0 ? 0 : qsizetype(got));
    } else {
        ::close(fd);
        return unreadable(keyFault(path, QStringLiteral("not a regular file of a sane size")));
    }
    ::close(fd);
    const QList<QByteArray> lines = content.split('\n');
    // The first line must be exactly the tag, version number included.
    if (lines.isEmpty() || lines[0] != kMemoryTag)
        return unreadable(keyFault(path, QStringLiteral("not a memory of accepted signatures")));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Lines that are not two words are skipped, the empty one after the final newline
        // included.
        const QList<QByteArray> parts = lines[i].split(' ');
        if (parts.size() != 2)
            continue;
        bool ok = false;
        const qint64 t = parts[1].toLongLong(&ok);
        // With several floor lines, the largest one wins.
        if (parts[0] == "floor" && ok) {
            m_floor = qMax(m_floor, t);
            continue;
        }
        // Every other line is "<time> <base64 signature>"; a line whose time or signature does not
        // parse is left out.
        const qint64 at = parts[0].toLongLong(&ok);
        const auto sig = decodeBase64(parts[1], crypto_sign_BYTES);
        // remember may evict entries and raise the floor when the file holds more than 4096;
        // entries too old to pass are dropped by the next check.
        if (ok && sig && !m_seen.contains(*sig))
            remember(*sig, at);
    }
    return {};
}

Fault Verifier::keep()
{
    // Without openMemory there is no path, and nothing is written.
    if (m_memoryPath.isEmpty())
        return {};
    // The format openMemory reads: the tag line, the floor line, then one line for each signature,
    // oldest first.
    QByteArray out = kMemoryTag + "\nfloor " + QByteArray::number(m_floor) + '\n';
    for (const auto &[at, sig] : m_order)
        out += QByteArray::number(at) + ' ' + sig.toBase64() + '\n';

    // A new file moved into place, file and folder flushed: what a power cut leaves is either
    // the old memory or the new one, never a part.
    const QString folder = QFileInfo(m_memoryPath).absolutePath();
    if (!QDir().mkpath(folder))
        return keyFault(folder, QStringLiteral("cannot make the folder"));
    const QByteArray target = QFile::encodeName(m_memoryPath);
    const QByteArray temporary = target + ".new";
    ::unlink(temporary.constData());
    // As with the key file, any leftover ".new" has just been removed, so O_EXCL succeeds; mode
    // 0600.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fault::fromErrno(errno);
    const bool written = ::write(fd, out.constData(), size_t(out.size())) == out.size() && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    // The errno of the write or sync when `written` is false, otherwise that of the rename.
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        const Fault f = Fault::fromErrno(written ? errno : err);
        ::unlink(temporary.constData());
        return f;
    }
    // The rename changes an entry in the folder, so the folder itself is synced to make it
    // durable; a failure here is not reported.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace corvidel::signing
