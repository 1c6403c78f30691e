#include "Signing.h"

#include "Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel::signing {

namespace {

const QByteArray kKeyFileTag = QByteArrayLiteral("corvidel-ed25519-key");
const QByteArray kPublicTag = QByteArrayLiteral("ed25519");
constexpr qsizetype kSignatureBase64 = 88; // 64 bytes

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

Fault cryptoUnavailable()
{
    return {errnum::InvalidProcedureCall, QStringLiteral("The cryptography library cannot start")};
}

Fault keyFault(const QString &path, const QString &what)
{
    return {errnum::BadFileNameOrNumber, QStringLiteral("%1: %2").arg(path, what)};
}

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
    const qsizetype space = field.indexOf(' ');
    if (space < 1 || space > 19 || field.size() - space - 1 != kSignatureBase64)
        return false;
    for (qsizetype i = 0; i < space; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
    }
    bool ok = false;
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

QString trustedKeysPath(const QString &localIni)
{
    return QFileInfo(localIni).absoluteDir().filePath(QStringLiteral("trusted-keys"));
}

Fault createKeyFile(const QString &path, bool force, KeyPair &key)
{
    if (!sodiumReady())
        return cryptoUnavailable();
    if (QFileInfo::exists(path) && !force)
        return keyFault(path, QStringLiteral("a signing key exists already; --force replaces it"));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return keyFault(folder, QStringLiteral("cannot make the folder"));

    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    QByteArray content = kKeyFileTag + ' ' +
                         QByteArray(reinterpret_cast<const char *>(sk), sizeof sk).toBase64() + '\n';
    sodium_memzero(sk, sizeof sk);

    // Written under a new name with the final mode from the start, then moved into place: the
    // secret is never readable by others, and a failure leaves any old key as it was.
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".new";
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fault::fromErrno(errno);
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size() &&
                         ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    sodium_memzero(content.data(), size_t(content.size()));
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        const Fault f = Fault::fromErrno(written ? errno : err);
        ::unlink(temporary.constData());
        return f;
    }
    return loadKeyFile(path, key);
}

Fault loadKeyFile(const QString &path, KeyPair &key)
{
    if (!sodiumReady())
        return cryptoUnavailable();
    const QByteArray native = QFile::encodeName(path);
    struct stat info{};
    if (::stat(native.constData(), &info) != 0)
        return Fault::fromErrno(errno);
    if ((info.st_mode & 077) != 0) {
        return keyFault(path, QStringLiteral("permissions %1 are too open; the signing key must be readable by "
                                             "its owner only (chmod 600)")
                                  .arg(info.st_mode & 0777, 4, 8, QLatin1Char('0')));
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Fault::fileError(path, f.error(), f.errorString());
    const QList<QByteArray> parts = f.read(1024).trimmed().split(' ');
    const auto secret = parts.size() == 2 && parts[0] == kKeyFileTag
                            ? decodeBase64(parts[1], crypto_sign_SECRETKEYBYTES)
                            : std::nullopt;
    if (!secret)
        return keyFault(path, QStringLiteral("not a Corvidel signing key"));
    key.secretKey = *secret;
    key.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char *>(key.publicKey.data()),
                                 reinterpret_cast<const unsigned char *>(key.secretKey.constData()));
    return {};
}

QString publicLine(const KeyPair &key, const QString &comment)
{
    QString line = QString::fromLatin1(kPublicTag + ' ' + key.publicKey.toBase64());
    if (!comment.isEmpty())
        line += QLatin1Char(' ') + comment;
    return line;
}

QList<TrustedKey> loadTrustedKeys(const QString &path, QStringList &problems)
{
    QList<TrustedKey> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists())
            problems << QStringLiteral("%1: %2").arg(path, f.errorString());
        return keys;
    }
    int lineNo = 0;
    while (!f.atEnd()) {
        ++lineNo;
        const QByteArray line = f.readLine(4096).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> parts = line.simplified().split(' ');
        const auto key = parts.size() >= 2 && parts[0] == kPublicTag
                             ? decodeBase64(parts[1], crypto_sign_PUBLICKEYBYTES)
                             : std::nullopt;
        if (!key) {
            problems << QStringLiteral("%1:%2: not a key line (\"ed25519 <base64 key> <comment>\"); skipped")
                            .arg(path)
                            .arg(lineNo);
            continue;
        }
        keys.append({*key, QString::fromUtf8(parts.mid(2).join(' '))});
    }
    return keys;
}

QString sign(const QString &datagram, const KeyPair &key, qint64 unixTime)
{
    if (!sodiumReady() || key.secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return datagram;
    const QString signedPart = datagram + QLatin1Char('|') + QString::number(unixTime);
    const QByteArray bytes = windows1252::encode(signedPart);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(bytes.constData()),
                         size_t(bytes.size()), reinterpret_cast<const unsigned char *>(key.secretKey.constData()));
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
    }
    return {};
}

Check Verifier::check(const QByteArray &datagram, qint64 unixTime, QByteArray &unsignedPart)
{
    unsignedPart = datagram;
    const qsizetype bar = datagram.lastIndexOf('|');
    qint64 signedAt = 0;
    QByteArray signature;
    if (bar < 0 || !parseSignatureField(datagram.mid(bar + 1), signedAt, signature))
        return Check::Unsigned;
    unsignedPart = datagram.left(bar);

    if (!sodiumReady())
        return Check::BadKey;
    // What was signed: everything before the blank that precedes the signature.
    const QByteArray signedPart = datagram.left(datagram.size() - kSignatureBase64 - 1);
    bool fits = false;
    for (const TrustedKey &k : m_keys) {
        if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                        reinterpret_cast<const unsigned char *>(signedPart.constData()),
                                        size_t(signedPart.size()),
                                        reinterpret_cast<const unsigned char *>(k.publicKey.constData())) == 0) {
            fits = true;
            break;
        }
    }
    if (!fits)
        return Check::BadKey;
    if (qAbs(unixTime - signedAt) > MaxSkewSeconds)
        return Check::Stale;
    forgetOlderThan(unixTime);
    if (m_seen.contains(signature))
        return Check::Replayed;
    if (m_order.size() >= size_t(MaxRemembered)) {
        m_seen.remove(m_order.front().second);
        m_order.pop_front();
    }
    m_seen.insert(signature, signedAt);
    m_order.emplace_back(signedAt, signature);
    return Check::Verified;
}

void Verifier::forgetOlderThan(qint64 unixTime)
{
    // A signature whose time is this old fails the freshness check by itself.
    const qint64 cutoff = unixTime - MaxSkewSeconds;
    while (!m_order.empty() && m_order.front().first < cutoff) {
        m_seen.remove(m_order.front().second);
        m_order.pop_front();
    }
}

} // namespace corvidel::signing
