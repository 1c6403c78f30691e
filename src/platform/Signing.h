#pragma once

#include "Fault.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>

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
    // "messages-only" in the line: the key signs messages ("usr", "grp") but no control command.
    bool messagesOnly = false;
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

// One key a line ("[options] ed25519 <base64> [comment]"); blank lines and lines starting with
// "#" are skipped. The options, comma-separated as in ssh's authorized_keys, narrow what the key
// may sign: "messages-only". Each line that does not parse, or names an option this program
// does not know, is named in `problems` with its line number and skipped. A missing file holds
// no keys.
QList<TrustedKey> loadTrustedKeys(const QString &path, QStringList &problems);

// Whoever can write the trusted keys can run programs in the users' sessions: as sshd's
// StrictModes, the file and its folder must belong to root or to this user, and no one else
// may write them. The fault names the path and its mode.
Fault checkTrustedKeysModes(const QString &path);

// The trusted-keys file as a station uses it: read again whenever it or its folder changed
// (a stat of each, cheap enough for every datagram), so that a revoked key stops working at
// once without a timer that wakes an idle station.
class TrustedKeysFile
{
public:
    explicit TrustedKeysFile(QString path = {}) : m_path(std::move(path)) {}

    // True when the file was read again; `problems` then says what was skipped or refused.
    bool refresh(QStringList &problems);
    const QList<TrustedKey> &keys() const { return m_keys; }
    const QString &path() const { return m_path; }

private:
    QString m_path;
    std::optional<QByteArray> m_stamp;
    QList<TrustedKey> m_keys;
};

// The datagram with its signature field appended.
QString sign(const QString &datagram, const KeyPair &key, qint64 unixTime);

enum class Check {
    Unsigned,     // no signature field
    Verified,     // signed by a trusted key, fresh, first seen
    BadKey,       // the signature fits no trusted key: forged, changed or an unknown signer
    Stale,        // more than five minutes from this station's clock
    Replayed,     // this very signature was accepted before, or is older than what was forgotten
    MessagesOnly, // a control command signed by a key trusted for messages only
};

QString describe(Check check);

// Checks received datagrams against the trusted keys, remembering what it accepted so that
// nothing is carried out twice. The memory is bounded in size and forgets entries once their
// time could no longer pass the freshness check; it keeps the newest time it forgot, and
// refuses anything signed at or before it, so that neither a full memory nor a clock set back
// lets a forgotten signature through again. With a state file the memory outlives the
// program: `keep` writes it durably before an action is carried out.
class Verifier
{
public:
    static constexpr qint64 MaxSkewSeconds = 5 * 60;
    static constexpr int MaxRemembered = 4096;

    explicit Verifier(QList<TrustedKey> keys = {}) : m_keys(std::move(keys)) {}

    void setKeys(QList<TrustedKey> keys) { m_keys = std::move(keys); }
    bool hasTrustedKeys() const { return !m_keys.isEmpty(); }
    // `unsignedPart` gets the datagram without its signature field (all of it when unsigned).
    // `controlAllowed`, when given, says whether the key that verified it may sign control
    // commands.
    Check check(const QByteArray &datagram, qint64 unixTime, QByteArray &unsignedPart,
                bool *controlAllowed = nullptr);

    // Takes the memory from `path` and keeps it there from now on. A file that cannot be read
    // leaves a memory that refuses everything signed before `unixTime`.
    Fault openMemory(const QString &path, qint64 unixTime);
    // Writes the memory to its file and to the disk (nothing without a file).
    Fault keep();

private:
    void forgetOlderThan(qint64 unixTime);
    void forgetOldest();
    void remember(const QByteArray &signature, qint64 signedAt);

    QList<TrustedKey> m_keys;
    QHash<QByteArray, qint64> m_seen;                // signature -> its time
    std::set<std::pair<qint64, QByteArray>> m_order; // oldest first
    // Signatures made at or before this time are refused: what they were is forgotten.
    qint64 m_floor = 0;
    QString m_memoryPath;
};

// $XDG_STATE_HOME/corvidel (else ~/.local/state/corvidel)/accepted-signatures.
QString defaultMemoryPath();

} // namespace corvidel::signing
