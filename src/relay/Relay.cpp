/*
 * Bridges a subnet's UDP datagrams and an MQTT broker in both directions. Datagrams heard on the
 * endpoint are published through a bounded queue that waits out outages, preceded by the message
 * file they name when files are carried. Publications from the broker are filtered by origin, id
 * and echo sets and broadcast, a datagram being held until the file it names has arrived or its
 * wait has run out. Three RecentSet instances break the loops: m_published holds what went up,
 * m_broadcast what went down, m_seenIds the publication ids already handled. configure() reads and
 * checks the settings for both start(), which runs the relay, and check(), which tests a
 * connection once with a probe message.
 */
#include "Relay.h"

#include "platform/SafeFile.h"
#include "platform/SharedFs.h"
#include "platform/modGeneral.h"
#include "protocol/Datagram.h"
#include "protocol/MessageFileName.h"
#include "settings/Station.h"
#include "settings/modCorvidel.h"

#include <QFile>

#include <QCoreApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace corvidel::relay {

namespace {

// User property names put on every publication: the origin names this relay run, the id each
// publication.
const QString kOrigin = QStringLiteral("corvidel-origin");
const QString kId = QStringLiteral("corvidel-id");

// Network text in a log line, control characters escaped.
QString printable(const QByteArray &bytes)
{
    QString out;
    // At most the first 200 bytes; a newline becomes \x0a, a tab \x09, and bytes of 0x80 and above
    // are shown as Latin-1 characters.
    for (char c : bytes.left(200)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'))
                                       : QChar(QLatin1Char(c));
    }
    return out;
}

// The message file a datagram names, when it names one a relay can carry.
QString namedFile(const QByteArray &bytes)
{
    const ParsedDatagram d = ParsedDatagram::fromBytes(bytes);
    // Only Usr and Grp datagrams name a message file; any other name than a plain message file
    // name gives an empty result.
    if (d.command() != Command::Usr && d.command() != Command::Grp)
        return {};
    const QString file = d.messageFile();
    return datagram::isPlainMessageFileName(file) ? file : QString();
}

// A file name that is one topic level.
bool fitsTopic(const QString &name)
{
    // '+' and '#' are MQTT wildcards and '/' separates topic levels, so none of them may appear in
    // a single level.
    return !name.contains(QLatin1Char('+')) && !name.contains(QLatin1Char('#')) &&
           !name.contains(QLatin1Char('/'));
}

} // namespace

void RecentSet::expire()
{
    const qint64 now = m_clock.elapsed();
    // Entries are appended in time order, so the front is always the oldest; it is dropped while
    // older than m_keepMs or while more than m_most entries remain. With m_most 3, a fourth add
    // drops the first.
    while (!m_order.empty() &&
           (m_order.front().first + m_keepMs < now || qsizetype(m_order.size()) > m_most)) {
        // m_count holds how many live entries carry each key, so a key added twice stays present
        // until both entries have gone.
        auto it = m_count.find(m_order.front().second);
        if (it != m_count.end() && --it.value() == 0)
            m_count.erase(it);
        m_order.pop_front();
    }
}

void RecentSet::add(const QByteArray &key)
{
    m_order.emplace_back(m_clock.elapsed(), key);
    ++m_count[key];
    // Expiring after the add keeps the size bound at once.
    expire();
}

bool RecentSet::contains(const QByteArray &key)
{
    // Expiring first means only keys still within their time count as present.
    expire();
    return m_count.contains(key);
}

Relay::Relay(Station &st, RelayOptions options, QObject *parent)
    : QObject(parent), m_st(st), m_options(std::move(options))
{
    m_clock.start();
    connect(&m_endpoint, &Endpoint::datagramReceived, this, &Relay::onHeard);
    m_waitTimer.setInterval(1000);
    connect(&m_waitTimer, &QTimer::timeout, this, &Relay::expireWaiting);
}

Relay::~Relay() = default;

QString Relay::topic(const char *level) const
{
    // Topics have the form corvidel/<site level>/<level>.
    return QStringLiteral("corvidel/%1/%2").arg(topicLevel(m_settings.site), QString::fromLatin1(level));
}

int Relay::configure(MqttOptions &mqtt, QString &error)
{
    const StartUpOutcome out = loadStationSettings(m_st, m_options.startUp);
    if (out.stop != StartUpStop::None) {
        error = startUpMessage(out.stop);
        if (error.isEmpty())
            error = QStringLiteral("The data folder %1 does not exist.").arg(m_st.gsDataPath);
        if (out.stop == StartUpStop::MissingLocalIni)
            error += QStringLiteral(" Looked for: ") + out.searched.join(QStringLiteral(", "));
        if (out.fault)
            error += QLatin1Char(' ') + out.fault.description;
        // Start-up stops have exit codes of their own; every other settings error returns 1.
        return startUpExitCode(out.stop);
    }
    m_settings = readRelaySettings(m_st);
    if (topicLevel(m_settings.site).isEmpty()) {
        error = QStringLiteral("[Relay] Site of %1 names no site").arg(modCorvidel::SysIniPath(m_st));
        return 1;
    }
    if (!parseBrokerUrl(m_settings.broker, mqtt, error)) {
        error = QStringLiteral("[Relay] Broker of %1: %2").arg(modCorvidel::SysIniPath(m_st), error);
        return 1;
    }
    // Datagrams name users and carry signed commands: in plain text they are for the
    // machine's own loopback only, unless the site says otherwise.
    if (!mqtt.tls && !isLoopbackHost(mqtt.host) && !m_options.allowPlainText && !m_settings.allowPlainText) {
        error =
            QStringLiteral("%1 is a plain-text connection to a broker outside this machine; use mqtts://, or "
                           "allow it with --allow-plaintext or [Relay] AllowPlainText=true")
                .arg(m_settings.broker);
        return 1;
    }
    // The secrets file is optional; with no path, the credentials stay as the broker URL gave
    // them.
    const QString secrets = secretsPath(m_options.secretsFile);
    if (!secrets.isEmpty()) {
        if (const Fault f = readSecrets(secrets, m_st.gsDataPath, mqtt)) {
            error = QStringLiteral("Secrets refused: ") + f.description;
            return 1;
        }
    }
    // Built from the computer name and the site, the id is the same across restarts on one
    // machine, which the broker's session keeping relies on.
    mqtt.clientId = clientId(modGeneral::GetComputer(m_st.identity), m_settings.site);
    return 0;
}

int Relay::start()
{
    MqttOptions mqtt;
    QString error;
    if (const int code = configure(mqtt, error)) {
        qCCritical(lcRelay).noquote() << error;
        return code;
    }
    // A week: a relay that was away over a long weekend still gets what it missed (as far as
    // the broker's queue for it reaches).
    mqtt.sessionExpiry = 7 * 24 * 3600;
    // The random part makes the origin differ per run, so a restarted relay does not take its
    // earlier publications for its own.
    m_origin =
        mqtt.clientId + QLatin1Char('/') + QString::number(QRandomGenerator::global()->generate64(), 16);
    m_endpoint.setBroadcastAddresses(m_st.broadcastAddresses);
    const quint16 port = portNumber(m_st.gsPort);
    if (!m_endpoint.bind(port)) {
        qCCritical(lcRelay).noquote() << "Cannot listen on UDP port" << port;
        // Exit code 6: the UDP port cannot be bound, and no MQTT client is made.
        return 6;
    }
    // m_mqtt exists only after configure and bind succeed, which is why flushQueue checks it.
    m_mqtt = std::make_unique<MqttClient>(mqtt);
    m_mqtt->setRetryDelays(m_options.retryFirstMs, m_options.retryMaxMs);
    connect(m_mqtt.get(), &MqttClient::connected, this, &Relay::onConnected);
    connect(m_mqtt.get(), &MqttClient::connectFailed, this, &Relay::onFailed);
    connect(m_mqtt.get(), &MqttClient::connectionLost, this, &Relay::onFailed);
    connect(m_mqtt.get(), &MqttClient::messageReceived, this, &Relay::onMessage);
    qCInfo(lcRelay).noquote() << "Relaying UDP port" << port << "of site" << m_settings.site << "through"
                              << m_settings.broker << "as" << mqtt.clientId
                              << (m_settings.carryFiles ? "with message files" : "");
    m_mqtt->start();
    // Each second the wait timer drops datagrams whose message files have not come in time.
    m_waitTimer.start();
    return 0;
}

void Relay::onConnected(bool sessionPresent)
{
    qCInfo(lcRelay).noquote() << (m_outageLogged ? "The broker is back" : "Connected to the broker")
                              << (sessionPresent ? "(session resumed)" : "(new session)");
    m_outageLogged = false;
    m_everConnected = true;
    // Subscribed again every time: harmless on a resumed session, needed on a new one.
    m_mqtt->subscribe(topic(DatagramsLevel), true);
    if (m_settings.carryFiles)
        m_mqtt->subscribe(topic(FilesLevel) + QStringLiteral("/+"), true);
    // Sends what queued up while the broker was away.
    flushQueue();
}

void Relay::onFailed(const QString &reason)
{
    // Once per outage: a broker away for a day must not fill the journal.
    if (m_outageLogged)
        return;
    // onConnected clears the flag, so the next outage is logged again.
    m_outageLogged = true;
    qCWarning(lcRelay).noquote() << "The broker cannot be reached (" + reason +
                                        "); retrying, and the datagrams of this subnet wait for it";
}

void Relay::onHeard(const QByteArray &bytes)
{
    // The zero-length set-up datagrams carry nothing; this relay's own broadcasts, heard
    // back, came from the broker.
    if (bytes.isEmpty() || m_broadcast.contains(bytes))
        return;
    // Recorded before publishing, so these bytes coming back from the broker through another relay
    // are recognised in onMessage.
    m_published.add(bytes);
    if (m_settings.carryFiles) {
        const QString name = namedFile(bytes);
        if (!name.isEmpty() && fitsTopic(name)) {
            // The stored name may differ in case; reading is bounded by MaxFileBytes and confined
            // to gsMsgPath.
            const QString stored = msgfile::findCaseBlind(m_st.gsMsgPath, name);
            QByteArray content;
            const Fault f = stored.isEmpty()
                                ? Fault{errnum::FileNotFound, QStringLiteral("not found")}
                                : safefile::readRegularFileIn(m_st.gsMsgPath, stored, MaxFileBytes, content);
            if (f)
                qCWarning(lcRelay).noquote() << "Message file" << name << "not carried:" << f.description;
            else
                publishOrQueue(topic(FilesLevel) + QLatin1Char('/') + name, content);
        }
    }
    qCDebug(lcRelay).noquote() << "publishing" << printable(bytes);
    publishOrQueue(topic(DatagramsLevel), bytes);
}

void Relay::publishOrQueue(const QString &topicName, const QByteArray &payload)
{
    // Every publication goes through the queue; past QueueMost the oldest entries are dropped.
    m_queue.emplace_back(topicName, payload);
    while (qsizetype(m_queue.size()) > QueueMost) {
        qCWarning(lcRelay).noquote() << "Queue full while the broker is away: dropped"
                                     << m_queue.front().first;
        m_queue.pop_front();
    }
    flushQueue();
}

void Relay::flushQueue()
{
    // A refused publish stays at the front and is retried on the next flush, after the next queued
    // item or reconnection.
    while (!m_queue.empty() && m_mqtt && m_mqtt->isConnected()) {
        const auto &[topicName, payload] = m_queue.front();
        // Each attempt gets a new id "<origin>:<sequence>", for example ending ":42" on the 42nd.
        const QString id = m_origin + QLatin1Char(':') + QString::number(++m_sequence);
        if (!m_mqtt->publish(topicName, payload, {{kOrigin, m_origin}, {kId, id}}))
            return;
        m_queue.pop_front();
    }
}

void Relay::onMessage(const QString &topicName, const QByteArray &payload,
                      const QHash<QString, QString> &props)
{
    // Belt and braces beside no-local: a bridge or another broker may send a relay's own
    // publications back.
    const QString origin = props.value(kOrigin);
    if (origin == m_origin)
        return;
    // QoS 1 is at least once: a publication sent again after a lost acknowledgement is dropped.
    const QByteArray id = props.value(kId).toUtf8();
    // Publications without an id are not checked for repeats.
    if (!id.isEmpty()) {
        if (m_seenIds.contains(id))
            return;
        m_seenIds.add(id);
    }
    const QString filesPrefix = topic(FilesLevel) + QLatin1Char('/');
    if (topicName.startsWith(filesPrefix)) {
        if (m_settings.carryFiles) {
            const QString name = topicName.mid(filesPrefix.size());
            // m_fileState records, per name, whether the file was accepted (true) or refused
            // (false); it is cleared wholesale once larger than EchoMost, which bounds it at the
            // cost of forgetting every state.
            m_fileState.insert(name, receiveFile(name, payload));
            if (m_fileState.size() > EchoMost)
                m_fileState.clear();
            // Datagrams already waiting for this name are broadcast or dropped now, by the state
            // just recorded.
            releaseWaiting(name);
        }
        return;
    }
    // Other topics and empty payloads are ignored.
    if (topicName != topic(DatagramsLevel) || payload.isEmpty())
        return;
    // What this relay published itself, come back through another relay of this subnet.
    if (m_published.contains(payload))
        return;
    if (m_settings.carryFiles) {
        const QString name = namedFile(payload);
        if (!name.isEmpty()) {
            // A file refused here (a link planted under its name, another message of that name)
            // must not be announced: the stations would show what lies under the name.
            const auto state = m_fileState.constFind(name);
            if (state != m_fileState.constEnd() && !state.value()) {
                qCWarning(lcRelay).noquote()
                    << "Datagram dropped, its message file was refused:" << printable(payload);
                return;
            }
            // No recorded state and no file on disk: the datagram waits for its file. A file
            // already on disk is broadcast without waiting.
            if (state == m_fileState.constEnd() && msgfile::findCaseBlind(m_st.gsMsgPath, name).isEmpty()) {
                // Bounded: datagrams naming files that never come must not pile up.
                if (m_waiting.size() >= QueueMost) {
                    qCWarning(lcRelay).noquote()
                        << "Datagram dropped, too many wait for their message files:" << printable(payload);
                    return;
                }
                // The deadline is now plus FileWaitMs on the relay's own clock, checked by
                // expireWaiting.
                m_waiting[name].push_back({payload, m_clock.elapsed() + FileWaitMs});
                return;
            }
        }
    }
    broadcast(payload);
}

void Relay::broadcast(const QByteArray &bytes)
{
    qCDebug(lcRelay).noquote() << "broadcasting" << printable(bytes);
    // Recorded so that onHeard ignores these bytes when the broadcast is heard back.
    m_broadcast.add(bytes);
    if (!m_endpoint.sendDatagram(bytes))
        qCWarning(lcRelay).noquote() << "Datagram from another subnet not broadcast:" << printable(bytes);
}

bool Relay::receiveFile(const QString &name, const QByteArray &payload)
{
    // Beyond the plain-name check, a name with '|' is refused too.
    if (!datagram::isPlainMessageFileName(name) || name.contains(QLatin1Char('|'))) {
        qCWarning(lcRelay).noquote() << "Message file with an unsafe name refused:"
                                     << printable(name.toUtf8());
        return false;
    }
    if (payload.size() > MaxFileBytes) {
        qCWarning(lcRelay).noquote() << "Message file" << name << "refused:" << payload.size() << "bytes";
        return false;
    }
    // Created exclusively, never through a link: a file of that name already there is left
    // alone, and is only the same message when it holds the same bytes.
    const QString path = m_st.gsMsgPath + QLatin1Char('/') + name;
    Fault fault;
    int err = 0;
    // O_EXCL fails with EEXIST when the name exists; O_NOFOLLOW refuses a symbolic link as the
    // last component.
    const int fd = sharedfs::openFile(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK,
                                      m_st.gsDataPath, fault, &err);
    if (fd < 0) {
        if (err == EEXIST) {
            QByteArray there;
            // An empty Fault means the read succeeded; an identical copy already there counts as
            // received, so datagrams naming it are broadcast.
            if (!safefile::readRegularFileIn(m_st.gsMsgPath, name, MaxFileBytes, there) && there == payload)
                return true;
            qCWarning(lcRelay).noquote()
                << "Message file" << name << "refused: another file of that name is in" << m_st.gsMsgPath;
            return false;
        }
        qCWarning(lcRelay).noquote() << "Message file" << name << "not written:" << fault.description;
        return false;
    }
    qsizetype done = 0;
    // Loops over short writes and retries on EINTR; a zero or failed write ends the loop with done
    // short of the size.
    while (done < payload.size()) {
        const ssize_t n = ::write(fd, payload.constData() + done, std::size_t(payload.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    // fsync is only tried once every byte is written; the descriptor is closed either way.
    const bool ok = done == payload.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        qCWarning(lcRelay).noquote() << "Message file" << name << "not written:" << std::strerror(errno);
        ::unlink(QFile::encodeName(path).constData());
        return false;
    }
    qCDebug(lcRelay).noquote() << "wrote message file" << name;
    return true;
}

void Relay::releaseWaiting(const QString &name)
{
    const auto it = m_waiting.find(name);
    if (it == m_waiting.end())
        return;
    // The list is moved out and erased before broadcasting, so a name is never released twice.
    const std::deque<Waiting> waiting = std::move(it.value());
    m_waiting.erase(it);
    // value() is false for a name with no recorded state, so its waiting datagrams are dropped.
    const bool written = m_fileState.value(name);
    for (const Waiting &w : waiting) {
        if (written)
            broadcast(w.bytes);
        else
            qCWarning(lcRelay).noquote()
                << "Datagram dropped, its message file was refused:" << printable(w.bytes);
    }
}

void Relay::expireWaiting()
{
    const qint64 now = m_clock.elapsed();
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        auto &list = it.value();
        // Deadlines in a list rise with arrival, since each adds the same wait, so only the front
        // needs checking.
        while (!list.empty() && list.front().deadline <= now) {
            qCWarning(lcRelay).noquote() << "Datagram dropped, its message file" << it.key()
                                         << "never came:" << printable(list.front().bytes);
            list.pop_front();
        }
        // A name whose list is empty is removed from m_waiting.
        it = list.empty() ? m_waiting.erase(it) : std::next(it);
    }
}

int Relay::check(QTextStream &out)
{
    MqttOptions mqtt;
    QString error;
    if (configure(mqtt, error) != 0) {
        out << QCoreApplication::translate("Relay", "Settings: %1").arg(error) << Qt::endl;
        return 1;
    }
    out << QCoreApplication::translate("Relay", "Settings: site \"%1\", broker %2 (%3), message files %4.")
               .arg(m_settings.site, m_settings.broker,
                    mqtt.tls ? QCoreApplication::translate("Relay", "TLS")
                             : QCoreApplication::translate("Relay", "plain text"),
                    m_settings.carryFiles ? QCoreApplication::translate("Relay", "carried")
                                          : QCoreApplication::translate("Relay", "not carried"))
        << Qt::endl;
    {
        Endpoint probePort;
        const quint16 port = portNumber(m_st.gsPort);
        // A throwaway endpoint tests the port and is released at the end of this block.
        out << (probePort.bind(port) ? QCoreApplication::translate("Relay", "UDP port %1: can listen.")
                                     : QCoreApplication::translate("Relay", "UDP port %1: cannot listen."))
                   .arg(port)
            << Qt::endl;
    }
    // A client of its own with a clean session, so that the running relay's session is left
    // alone; a probe topic without no-local, so the probe comes back.
    mqtt.clientId += QStringLiteral("-check");
    mqtt.sessionExpiry = 0;
    MqttClient client(mqtt);
    const QString probeTopic =
        QStringLiteral("corvidel/%1/probe/%2").arg(topicLevel(m_settings.site), mqtt.clientId);
    const QByteArray probe = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QEventLoop loop;
    int result = 1;
    int subscriptions = 0;
    bool connected = false;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, [&] {
        out << (connected
                    ? QCoreApplication::translate("Relay", "The probe did not come back within 10 seconds: "
                                                           "check the broker's ACL for this user.")
                    : QCoreApplication::translate("Relay", "No connection within 10 seconds."))
            << Qt::endl;
        loop.quit();
    });
    connect(&client, &MqttClient::connectFailed, &loop, [&](const QString &reason) {
        out << QCoreApplication::translate("Relay", "Connecting: %1").arg(reason) << Qt::endl;
        loop.quit();
    });
    connect(&client, &MqttClient::connected, &loop, [&] {
        connected = true;
        out << QCoreApplication::translate("Relay", "Connected to %1:%2 as %3.")
                   .arg(mqtt.host)
                   .arg(mqtt.port)
                   .arg(mqtt.username.isEmpty() ? mqtt.clientId : mqtt.username)
            << Qt::endl;
        // The datagram subscription tests the relay's real topic against the broker's ACL; the
        // probe subscription leaves out no-local so the probe returns.
        client.subscribe(topic(DatagramsLevel), true);
        client.subscribe(probeTopic, false);
    });
    connect(&client, &MqttClient::subscribed, &loop, [&] {
        // Publishing waits for both acknowledgements; a refused subscription emits no
        // subscribed(), so the count stays short and the timeout reports it.
        if (++subscriptions < 2)
            return;
        out << QCoreApplication::translate("Relay", "Subscribed to %1.").arg(topic(DatagramsLevel))
            << Qt::endl;
        client.publish(probeTopic, probe, {});
    });
    connect(&client, &MqttClient::messageReceived, &loop, [&](const QString &t, const QByteArray &payload) {
        // Other traffic arriving on the datagram topic is ignored.
        if (t != probeTopic || payload != probe)
            return;
        out << QCoreApplication::translate("Relay", "Probe published and received: the relay can work.")
            << Qt::endl;
        result = 0;
        loop.quit();
    });
    // 60-second retry delays keep the client from retrying within the 10-second window; the first
    // connectFailed ends the loop anyway.
    client.setRetryDelays(60000, 60000);
    timeout.start(10000);
    // From inside the loop, so that a failure at once ends it too.
    QTimer::singleShot(0, &client, [&client] { client.start(); });
    loop.exec();
    // 0 only when the probe came back; any failure or the timeout leaves 1.
    return result;
}

} // namespace corvidel::relay
