/*
 * Moves the shared station settings between CorvidelSys.ini in the data folder and the Station,
 * and handles the two secrets kept there. Most keys go through IniSetting, driven by a SettingKey
 * that gives the section, the buffer size and a default that is written back when the value reads
 * empty. The password and the control code are stored as Argon2id hashes made through the sodium
 * wrapper. Checks verify only hashes whose cost fields pass HashCostsSane. A password in the old
 * form is decoded and compared as plain text. Broadcast, support and data-path values are only
 * read, never written.
 */
#include "modCorvidel.h"

#include "platform/ErrorReport.h"
#include "platform/ProfileFile.h"
#include "platform/Sodium.h"
#include "platform/modGeneral.h"

#include <QDir>
#include <QFileInfo>

#include <arpa/inet.h>

namespace corvidel::modCorvidel {

namespace {

const QString kGet = QStringLiteral("get");
const QString kSet = QStringLiteral("set");

const QString kHashPrefix = QStringLiteral("$argon2id$");
constexpr int kOldPasswordLength = 12;
// Wide enough for an Argon2id hash string, which the old 12-character cut must not touch.
constexpr int kPasswordBuffer = 256;

bool sodiumReady()
{
    return sodium::library() != nullptr;
}

// Argon2id with two passes over 19 MiB, the commonly recommended minimum: checking it takes a few
// tens of milliseconds, so the console opens without a visible pause. Each hash carries its own
// limits, so hashes made with other limits still verify.
constexpr unsigned long long kHashPasses = 2;
constexpr size_t kHashMemory = 19u * 1024u * 1024u;

// crypto_pwhash_STRBYTES is room for the whole encoded hash string; the result carries its own
// salt and limits, so it needs nothing else stored beside it.
Fault hashSecret(const QString &plainText, QString &hash)
{
    if (!sodiumReady())
        return {errnum::InvalidProcedureCall, QStringLiteral("The cryptography library cannot start")};
    const QByteArray plain = plainText.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (sodium::library()->pwhash_str(out, plain.constData(), plain.size(), kHashPasses, kHashMemory) != 0)
        return {errnum::InvalidProcedureCall, QStringLiteral("Out of memory while hashing the password")};
    hash = QString::fromLatin1(out);
    return {};
}

} // namespace

QString SysIniPath(const Station &st)
{
    // Unlike gsAppPath, gsDataPath is taken to have no trailing "/", so the separator is added
    // here.
    return st.gsDataPath + QStringLiteral("/CorvidelSys.ini");
}

Fault IniSetting(Station &st, const QString &sMode, const SettingKey &key, QString &value)
{
    const QString section = QString::fromLatin1(key.section);
    const QString name = QString::fromLatin1(key.key);
    if (sMode == kGet) {
        Fault readFault;
        // The buffer is longest + 1 characters, so the Port key with a longest of 6 gets a buffer
        // of 7.
        st.glRet = getPrivateProfileString(section, name, QString(), value, key.longest + 1, SysIniPath(st),
                                           &readFault);
        // A key with no default, such as SchedulerPc, stays empty and is not written.
        if (value.isEmpty() && key.defaultValue) {
            value = QString::fromLatin1(key.defaultValue);
            // A file that could not be read is not written either.
            return readFault ? readFault : writePrivateProfileString(section, name, value, SysIniPath(st));
        }
        return readFault;
    }
    if (sMode == kSet)
        return writePrivateProfileString(section, name, value, SysIniPath(st));
    return {};
}

Fault IniWinSockPort(Station &st, const QString &sMode)
{
    return IniSetting(st, sMode, keys::WinSockPort, st.gsPort);
}

Fault IniSchedulerPc(Station &st, const QString &sMode)
{
    return IniSetting(st, sMode, keys::SchedulerPc, st.gsSchedulerPc);
}

Fault IniShowRecent(Station &st, const QString &sMode)
{
    return IniSetting(st, sMode, keys::ShowRecent, st.gsShowRecent);
}

Fault IniSignatureType(Station &st, const QString &sMode)
{
    return IniSetting(st, sMode, keys::SignatureType, st.gsSignatureType);
}

Fault IniTimeFormat(Station &st, const QString &sMode)
{
    return IniSetting(st, sMode, keys::TimeFormat, st.gsTimeFormat);
}

Fault IniProfileType(Station &st, const QString &sMode)
{
    return IniSetting(st, sMode, keys::ProfileType, st.gsProfileType);
}

Fault IniMsgRetention(Station &st, const QString &sMode)
{
    return IniSetting(st, sMode, keys::MsgRetention, st.gsRetentionDays);
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(kHashPrefix);
}

Fault IniPassword(Station &st, const QString &sMode)
{
    const QString section = QStringLiteral("Main");
    const QString name = QStringLiteral("Password");
    if (sMode == kGet) {
        QString stored;
        Fault readFault;
        getPrivateProfileString(section, name, QString(), stored, kPasswordBuffer, SysIniPath(st),
                                &readFault);
        // Both fields are set to the bare prefix. CheckPassword then sees it as the on-file hash,
        // and HashCostsSane splits "$argon2id$" into only 3 parts, so every try comes out Damaged
        // rather than matching an empty password.
        if (readFault) {
            // Held as a damaged hash, which nothing typed matches.
            st.gsSysPassword = kHashPrefix;
            st.sysPasswordOnFile = kHashPrefix;
            st.glRet = 0;
            return readFault;
        }
        // In the old form, only the first 12 characters are decoded. sysPasswordOnFile stays empty
        // unless the decoded text happens to start with the hash prefix, so such a password is
        // compared as plain text.
        if (!IsPasswordHash(stored)) {
            stored.truncate(kOldPasswordLength);
            modGeneral::PasswordDecode(stored);
        }
        st.gsSysPassword = stored;
        st.sysPasswordOnFile = IsPasswordHash(stored) ? stored : QString();
        st.glRet = stored.size();
        return {};
    }
    if (sMode == kSet) {
        // An empty password is written as empty. The hash read from the file is written back
        // unchanged rather than hashed again.
        if (!st.gsSysPassword.isEmpty() && st.gsSysPassword != st.sysPasswordOnFile) {
            QString hash;
            if (const Fault f = hashSecret(st.gsSysPassword, hash))
                return f;
            st.gsSysPassword = hash;
        }
        if (const Fault f = writePrivateProfileString(section, name, st.gsSysPassword, SysIniPath(st)))
            return f;
        st.sysPasswordOnFile = IsPasswordHash(st.gsSysPassword) ? st.gsSysPassword : QString();
        return {};
    }
    return {};
}

void SetTypedPassword(Station &st, const QString &typed)
{
    st.gsSysPassword = typed;
    // Clearing the on-file copy makes the next "set" hash the typed text even if it starts with
    // "$argon2id$".
    st.sysPasswordOnFile.clear();
}

bool HashCostsSane(const QString &hash)
{
    // $argon2id$v=19$m=19456,t=2,p=1$<salt>$<hash>
    const QStringList parts = hash.split(QLatin1Char('$'));
    // A well-formed string splits into exactly 6 parts: "", "argon2id", "v=19", "m=19456,t=2,p=1",
    // salt and hash.
    if (parts.size() != 6 || !parts[0].isEmpty() || parts[1] != QLatin1String("argon2id") ||
        !parts[2].startsWith(QLatin1String("v=")) || parts[4].isEmpty() || parts[5].isEmpty())
        return false;
    const QStringList costs = parts[3].split(QLatin1Char(','));
    if (costs.size() != 3)
        return false;
    // Each cost must start with its own name in the fixed order m, t, p, and must parse to a value
    // from 1 up to its maximum; "t=0", "t=11" or "p=x" all fail.
    const auto cost = [&](int i, const char *name, unsigned long long max) {
        const QString &c = costs[i];
        if (!c.startsWith(QLatin1String(name)))
            return false;
        bool ok = false;
        const unsigned long long v = c.mid(int(qstrlen(name))).toULongLong(&ok);
        return ok && v >= 1 && v <= max;
    };
    return cost(0, "m=", MaxHashMemoryKiB) && cost(1, "t=", MaxHashPasses) && cost(2, "p=", MaxHashLanes);
}

PasswordCheck CheckPassword(const QString &held, const QString &heldOnFile, const QString &typed)
{
    // This covers an old decoded password and a newly typed one that has not yet been saved: both
    // are plain text compared exactly.
    if (!IsPasswordHash(held) || held != heldOnFile)
        return typed == held ? PasswordCheck::Matches : PasswordCheck::Wrong;
    if (!HashCostsSane(held))
        return PasswordCheck::Damaged;
    // Without the library a true hash cannot be checked, so it is treated as not matching rather
    // than as damaged.
    if (!sodiumReady())
        return PasswordCheck::Wrong;
    const QByteArray hash = held.toLatin1();
    const QByteArray plain = typed.toUtf8();
    return sodium::library()->pwhash_str_verify(hash.constData(), plain.constData(), plain.size()) == 0
               ? PasswordCheck::Matches
               : PasswordCheck::Wrong;
}

bool PasswordCheckIsSlow(const Station &st)
{
    // This follows the same conditions as CheckPassword's branch to pwhash_str_verify, except that
    // it does not ask whether the library has started.
    return IsPasswordHash(st.gsSysPassword) && st.gsSysPassword == st.sysPasswordOnFile &&
           HashCostsSane(st.gsSysPassword);
}

bool PasswordMatches(const Station &st, const QString &typed)
{
    return CheckPassword(st.gsSysPassword, st.sysPasswordOnFile, typed) == PasswordCheck::Matches;
}

Fault IniControlCode(Station &st, const QString &sMode, QString &stored, const QString &typed)
{
    const QString section = QStringLiteral("Main");
    const QString name = QStringLiteral("ControlCode");
    if (sMode == kGet) {
        getPrivateProfileString(section, name, QString(), stored, kPasswordBuffer, SysIniPath(st));
        // A missing key and a value that is not a hash are treated alike: the default code is
        // hashed and written back by recursing into "set".
        if (IsPasswordHash(stored))
            return {};
        return IniControlCode(st, kSet, stored, DefaultControlCode);
    }
    if (sMode == kSet) {
        QString hash;
        if (const Fault f = hashSecret(typed, hash))
            return f;
        // Held even when the write fails: the page goes on with the code just given.
        stored = hash;
        return writePrivateProfileString(section, name, hash, SysIniPath(st));
    }
    return {};
}

bool ControlCodeMatches(const QString &stored, const QString &typed)
{
    // Unlike the password, the code has no plain-text form: anything that is not a sane hash, or a
    // missing library, means no match.
    if (!IsPasswordHash(stored) || !HashCostsSane(stored) || !sodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray plain = typed.toUtf8();
    return sodium::library()->pwhash_str_verify(hash.constData(), plain.constData(), plain.size()) == 0;
}

namespace {

QString supportSetting(const Station &st, const char *key, const QString &fallback)
{
    QString value;
    getPrivateProfileString(QStringLiteral("Support"), QLatin1String(key), QString(), value, 256,
                            SysIniPath(st));
    value = value.trimmed();
    // A value of only blanks counts as unset, just like a missing key.
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString SupportWebSite(const Station &st)
{
    return supportSetting(st, "Web", QStringLiteral("https://corvidel.example.org"));
}

QString SupportEmail(const Station &st)
{
    return supportSetting(st, "EMail", QStringLiteral("support@corvidel.example.org"));
}

QList<quint32> parseBroadcastList(const QString &value, QStringList *refused)
{
    QList<quint32> out;
    // Blank entries are dropped twice: by SkipEmptyParts for ",," and by the trim check for " , ".
    for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entry = part.trimmed();
        if (entry.isEmpty())
            continue;
        // Dotted decimal only: inet_pton takes no octal, hex or short forms, which would make
        // "10.1" mean some other host than the administrator meant.
        in_addr address{};
        if (::inet_pton(AF_INET, entry.toLatin1().constData(), &address) != 1) {
            if (refused)
                *refused << entry;
            continue;
        }
        const quint32 host = ntohl(address.s_addr);
        // The unspecified address and multicast are no broadcast a station can hear.
        if (host == 0 || (host >> 28) == 0xe) {
            if (refused)
                *refused << entry;
            continue;
        }
        if (!out.contains(host))
            out << host;
    }
    return out;
}

QList<quint32> IniBroadcast(Station &st)
{
    QString value;
    Fault readFault;
    st.glRet = getPrivateProfileString(QStringLiteral("WinSock"), QStringLiteral("Broadcast"), QString(),
                                       value, BroadcastLongest + 1, SysIniPath(st), &readFault);
    QStringList refused;
    QList<quint32> out = parseBroadcastList(value, &refused);
    // All refused entries go into a single log line, however many there are.
    if (!refused.isEmpty())
        qCWarning(lcCorvidel).noquote() << "[WinSock] Broadcast of" << SysIniPath(st)
                                        << "has entries that are no IPv4 broadcast address, skipped:"
                                        << refused.join(QStringLiteral(", "));
    // When nothing usable is left, the station falls back to the limited broadcast so that it can
    // still send.
    if (out.isEmpty())
        out << 0xffffffffu;
    return out;
}

void IniDataPath(Station &st, const QString &sMode)
{
    // The data path is only read; any other mode leaves gsDataPath untouched.
    if (sMode != kGet)
        return;
    // Room for a path of 128 characters, the longest the local file is meant to hold.
    st.glRet = getPrivateProfileString(QStringLiteral("DataPath"), QStringLiteral("Path"), QString(),
                                       st.gsDataPath, 129, st.gsLocalIni, nullptr, ProfileScope::Local);
    const QString trimmed = st.gsDataPath.trimmed();
    // Only the trimmed copy decides and resolves; with the local file /opt/c/Corvidel.ini, a Path
    // of "../data" becomes /opt/data. An absolute or empty value is kept exactly as read.
    if (!trimmed.isEmpty() && QDir::isRelativePath(trimmed))
        st.gsDataPath = QDir::cleanPath(QFileInfo(st.gsLocalIni).absoluteDir().absoluteFilePath(trimmed));
}

} // namespace corvidel::modCorvidel
