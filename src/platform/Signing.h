#pragma once

#include "Fault.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

// Who may make a station act. Control datagrams (and messages, when the sender has a key)
// carry one extra trailing field: "<unix time> <Ed25519 signature>", the signature made over
// the datagram's bytes up to and including that time. Stations that predate it ignore a field
// they do not read; a station carries out a control action only when the signature verifies
// against one of its trusted keys, the time is within five minutes of its own clock and the
// same signature has not been seen before.
namespace corvidel::signing {

struct KeyPair
{
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
};

struct TrustedKey
{
    QByteArray publicKey;
    QString comment;
};

// $XDG_CONFIG_HOME/corvidel/signing.key.
QString defaultKeyPath();
// The trusted keys beside the local Corvidel.ini in use.
QString trustedKeysPath(const QString &localIni);

// Makes a new key file (mode 0600); an existing one is replaced only when `force`.
Fault createKeyFile(const QString &path, bool force, KeyPair &key);
// Reads the key file. A file that others may read is refused, as ssh refuses such a key.
Fault loadKeyFile(const QString &path, KeyPair &key);
// The line a station adds to its trusted-keys file: "ed25519 <base64> <comment>".
QString publicLine(const KeyPair &key, const QString &comment);

// One key a line ("ed25519 <base64> [comment]"); blank lines and lines starting with "#" are
// skipped. Each line that does not parse is named in `problems` with its line number and
// skipped. A missing file holds no keys.
QList<TrustedKey> loadTrustedKeys(const QString &path, QStringList &problems);

// The datagram with its signature field appended.
QString sign(const QString &datagram, const KeyPair &key, qint64 unixTime);

enum class Check {
    Unsigned,   // no signature field
    Verified,   // signed by a trusted key, fresh, first seen
    BadKey,     // the signature fits no trusted key: forged, changed or an unknown signer
    Stale,      // more than five minutes from this station's clock
    Replayed,   // this very signature was accepted before
};

QString describe(Check check);

// Checks received datagrams against the trusted keys, remembering what it accepted so that
// nothing is carried out twice. The memory is bounded in size and forgets entries once their
// time could no longer pass the freshness check.
class Verifier
{
public:
    static constexpr qint64 MaxSkewSeconds = 5 * 60;
    static constexpr int MaxRemembered = 4096;

    explicit Verifier(QList<TrustedKey> keys = {}) : m_keys(std::move(keys)) {}

    bool hasTrustedKeys() const { return !m_keys.isEmpty(); }
    // `unsignedPart` gets the datagram without its signature field (all of it when unsigned).
    Check check(const QByteArray &datagram, qint64 unixTime, QByteArray &unsignedPart);

private:
    void forgetOlderThan(qint64 unixTime);

    QList<TrustedKey> m_keys;
    QHash<QByteArray, qint64> m_seen; // signature -> its time
    std::deque<std::pair<qint64, QByteArray>> m_order;
};

} // namespace corvidel::signing
