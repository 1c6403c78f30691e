/*
 * Turns the [Relay] section of the system ini and a private secrets file into RelaySettings and
 * MqttOptions. readRelaySettings reads raw values through sysValue, parseBrokerUrl fills host,
 * port and TLS from the Broker value, and secretsPath picks a secrets file that readSecrets checks
 * for place, owner and mode before parsing it into login and certificate fields. topicLevel
 * reduces a name to one MQTT topic level, and clientId joins two such levels.
 */
#include "RelaySettings.h"

#include "platform/ProfileFile.h"
#include "platform/SafeFile.h"
#include "settings/Station.h"
#include "settings/modCorvidel.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvidel::relay {

namespace {

// Passes longest + 1 as the size for one [Relay] key of the system ini, leaves the call's status
// in st.glRet and trims the value; a missing key yields the empty default.
QString sysValue(Station &st, const char *key, int longest)
{
    QString value;
    st.glRet = getPrivateProfileString(QStringLiteral("Relay"), QString::fromLatin1(key), QString(), value,
                                       longest + 1, modCorvidel::SysIniPath(st));
    return value.trimmed();
}

// Only the word true in any case counts, so "TRUE" is true while "yes", "1" or an empty value are
// false.
bool isTrue(const QString &value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

constexpr qint64 kMaxSecretsBytes = 64 * 1024;

} // namespace

RelaySettings readRelaySettings(Station &st)
{
    RelaySettings out;
    out.broker = sysValue(st, "Broker", 512);
    out.site = sysValue(st, "Site", 64);
    out.carryFiles = isTrue(sysValue(st, "CarryFiles", 5));
    out.allowPlainText = isTrue(sysValue(st, "AllowPlainText", 5));
    return out;
}

bool parseBrokerUrl(const QString &text, MqttOptions &options, QString &error)
{
    // After StrictMode parsing, only an mqtt or mqtts scheme with a host passes, with no path
    // beyond one slash and no user info, query or fragment, so login data cannot ride in the URL.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts")) ||
        url.host().isEmpty() || !(url.path().isEmpty() || url.path() == QLatin1String("/")) ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
        error =
            QStringLiteral("the broker must be given as mqtt://host:port or mqtts://host:port, not \"%1\"")
                .arg(text);
        return false;
    }
    options.tls = scheme == QLatin1String("mqtts");
    options.host = url.host();
    const int port = url.port(options.tls ? 8883 : 1883);
    if (port < 1 || port > 65535) {
        error = QStringLiteral("no port in \"%1\"").arg(text);
        return false;
    }
    options.port = quint16(port);
    return true;
}

bool isLoopbackHost(const QString &host)
{
    const QString h = host.toLower();
    if (h == QLatin1String("localhost") || h == QLatin1String("::1") || h == QLatin1String("[::1]"))
        return true;
    const QStringList parts = h.split(QLatin1Char('.'));
    bool ok = false;
    return parts.size() == 4 && parts.first().toInt(&ok) == 127 && ok;
}

QString topicLevel(const QString &name)
{
    QString out;
    // Trims first, then drops each separator, wildcard and control character: " North/East+# "
    // becomes "NorthEast", and a name made only of such characters becomes empty.
    for (QChar c : name.trimmed()) {
        if (c == QLatin1Char('/') || c == QLatin1Char('+') || c == QLatin1Char('#') ||
            c.category() == QChar::Other_Control)
            continue;
        out += c;
    }
    return out;
}

QString secretsPath(const QString &named)
{
    // A named file is returned without checking that it exists; the two usual places are returned
    // only when present, the user's one first.
    if (!named.isEmpty())
        return named;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    for (const QString &candidate :
         {config + QStringLiteral("/corvidel/relay.conf"), QStringLiteral("/etc/corvidel/relay.conf")}) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

Fault readSecrets(const QString &path, const QString &dataFolder, MqttOptions &options)
{
    // Both the resolved and the plain absolute path are compared with the data folder plus a
    // slash, so a sibling folder sharing the prefix passes; when the file or folder does not exist
    // the canonical path is empty and the check is skipped.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString data = QFileInfo(dataFolder).canonicalFilePath();
    if (!canonical.isEmpty() && !data.isEmpty() &&
        (canonical.startsWith(data + QLatin1Char('/')) ||
         QFileInfo(path).absoluteFilePath().startsWith(QDir(dataFolder).absolutePath() + QLatin1Char('/'))))
        return {errnum::PermissionDenied,
                QStringLiteral("%1 lies in the shared data folder, which every user of the share can read")
                    .arg(path)};
    // O_NOFOLLOW refuses a symbolic link as the last component and O_NONBLOCK keeps a FIFO from
    // stalling the open; the fstat below then refuses anything but a regular file.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {errno == ENOENT ? errnum::FileNotFound : errno,
                QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)))};
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {errnum::PathFileAccessError, QStringLiteral("%1 is no regular file").arg(path)};
    }
    // The owner must be the effective user and no group or other bits may be set: 0600 or 0400
    // passes, 0640 is refused and reported in octal.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        ::close(fd);
        return {
            errnum::PermissionDenied,
            QStringLiteral(
                "%1 may be read by others (mode %2, owner %3): it must belong to this user with mode 0600")
                .arg(path)
                .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
                .arg(st.st_uid)};
    }
    QByteArray bytes;
    // Reads through the descriptor already checked, not the path again, limited to
    // kMaxSecretsBytes; the descriptor is closed whether or not the read succeeds.
    const Fault f = safefile::readOpenFile(fd, path, kMaxSecretsBytes, bytes);
    ::close(fd);
    if (f)
        return f;
    int lineNumber = 0;
    for (const QByteArray &rawLine : bytes.split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first "=" separates, so "password = a=b" gives the password "a=b"; keys match
        // in any case, and a repeated key keeps its last value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return {errnum::TypeMismatch,
                    QStringLiteral("%1 line %2 is no \"key = value\"").arg(path).arg(lineNumber)};
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("username"))
            options.username = value;
        else if (key == QLatin1String("password"))
            options.password = value;
        else if (key == QLatin1String("ca"))
            options.caFile = value;
        else if (key == QLatin1String("cert"))
            options.certFile = value;
        else if (key == QLatin1String("key"))
            options.keyFile = value;
        else
            return {errnum::TypeMismatch,
                    QStringLiteral("%1 line %2: unknown key \"%3\"").arg(path).arg(lineNumber).arg(key)};
    }
    // Checked after the whole file: naming both or neither passes, one alone fails.
    if (options.certFile.isEmpty() != options.keyFile.isEmpty())
        return {
            errnum::TypeMismatch,
            QStringLiteral("%1 names a client certificate without its key, or a key without its certificate")
                .arg(path)};
    return {};
}

// Both parts pass through topicLevel: host "pc1" and site "North/East" give
// "corvidel-relay-pc1-NorthEast".
QString clientId(const QString &hostName, const QString &site)
{
    return QStringLiteral("corvidel-relay-%1-%2").arg(topicLevel(hostName), topicLevel(site));
}

} // namespace corvidel::relay
