/*
 * Wraps libmosquitto so that all network work runs from Qt events: start() creates and configures
 * the library handle once, probe() checks the TCP port without blocking, connectNow() runs the
 * library's connect, and attachSocket() hangs read and write notifiers and a one-second misc timer
 * on the library's socket. Read, write and misc ticks call the library's loop functions; any
 * failure goes to lost(), which removes the notifiers, emits connectionLost or connectFailed and
 * schedules probe() again through retryLater(). The static callbacks get this object back as their
 * user pointer and defer teardown to the event loop with queued calls. m_connecting and
 * m_connected keep at most one attempt under way.
 */
#include "MqttClient.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <cstdlib>
#include <mutex>

Q_LOGGING_CATEGORY(lcRelay, "corvidel.relay")

namespace corvidel::relay {

namespace {

// How long probe() waits for the TCP connection before reporting that the broker does not answer.
constexpr int kProbeTimeoutMs = 5000;

void initLibrary()
{
    // The library is initialised once per process, however many clients are made, with its cleanup
    // registered for exit.
    static std::once_flag once;
    std::call_once(once, [] {
        mosquitto_lib_init();
        std::atexit([] { mosquitto_lib_cleanup(); });
    });
}

QString errorText(int rc)
{
    // MOSQ_ERR_ERRNO means the cause is in errno, so the system's text is given instead of the
    // library's.
    if (rc == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

} // namespace

MqttClient::MqttClient(MqttOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_retry(new QTimer(this)), m_misc(new QTimer(this))
{
    initLibrary();
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &MqttClient::probe);
    // The library's keep-alive and retries of unacknowledged messages.
    m_misc->setInterval(1000);
    connect(m_misc, &QTimer::timeout, this, &MqttClient::misc);
}

MqttClient::~MqttClient()
{
    detachSocket();
    if (m_mosq) {
        if (m_connected)
            mosquitto_disconnect(m_mosq);
        mosquitto_destroy(m_mosq);
    }
}

void MqttClient::setRetryDelays(int firstMs, int maxMs)
{
    m_firstDelayMs = m_delayMs = firstMs;
    m_maxDelayMs = maxMs;
}

void MqttClient::start()
{
    if (!m_mosq) {
        // Not a clean session when the broker is to keep it: what was published while this
        // client was away is queued for it.
        m_mosq = mosquitto_new(m_options.clientId.toUtf8().constData(), m_options.sessionExpiry == 0, this);
        // A failed mosquitto_new leaves m_mosq null, so a later start() tries to create the handle
        // again.
        if (!m_mosq) {
            Q_EMIT connectFailed(
                QStringLiteral("the MQTT library cannot start: %1").arg(errorText(MOSQ_ERR_ERRNO)));
            return;
        }
        mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
        mosquitto_connect_v5_callback_set(m_mosq, &MqttClient::onConnect);
        mosquitto_disconnect_v5_callback_set(m_mosq, &MqttClient::onDisconnect);
        mosquitto_message_v5_callback_set(m_mosq, &MqttClient::onMessage);
        mosquitto_subscribe_v5_callback_set(m_mosq, &MqttClient::onSubscribe);
        // Only used by the library's own loop, which this client does not run; kept so that the
        // settings say what the retries below do.
        mosquitto_reconnect_delay_set(m_mosq, unsigned(m_firstDelayMs / 1000), unsigned(m_maxDelayMs / 1000),
                                      true);
        if (!m_options.username.isEmpty())
            mosquitto_username_pw_set(m_mosq, m_options.username.toUtf8().constData(),
                                      m_options.password.isEmpty() ? nullptr
                                                                   : m_options.password.toUtf8().constData());
        if (m_options.tls) {
            const QByteArray ca = m_options.caFile.toUtf8(), cert = m_options.certFile.toUtf8(),
                             key = m_options.keyFile.toUtf8();
            // Empty paths are passed as null, which the library takes as not given.
            const auto given = [](const QByteArray &b) { return b.isEmpty() ? nullptr : b.constData(); };
            // Without the site's CA, the system's.
            const int rc = mosquitto_tls_set(m_mosq, given(ca), ca.isEmpty() ? "/etc/ssl/certs" : nullptr,
                                             given(cert), given(key), nullptr);
            if (rc != MOSQ_ERR_SUCCESS) {
                Q_EMIT connectFailed(QStringLiteral("TLS settings refused: %1").arg(errorText(rc)));
                return;
            }
        }
    }
    // Calls after the first skip the set-up and only probe; probe() itself ignores a call while
    // connecting or connected.
    probe();
}

// A non-blocking look at whether the broker's port answers, before the library's blocking
// connect: a host that does not answer would otherwise hold the event loop for minutes.
void MqttClient::probe()
{
    if (m_connected || m_connecting)
        return;
    m_connecting = true;
    // Deletes the socket of an earlier timed-out attempt, which was only aborted; its timeout
    // timer, a child, goes with it.
    delete m_probe;
    m_probe = new QTcpSocket(this);
    // Being a child of the probe socket, the timer is stopped and freed whenever the socket is
    // deleted.
    auto *timeout = new QTimer(m_probe);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, this, [this] {
        m_probe->abort();
        m_connecting = false;
        Q_EMIT connectFailed(QStringLiteral("%1:%2 does not answer").arg(m_options.host).arg(m_options.port));
        retryLater();
    });
    connect(m_probe, &QTcpSocket::connected, this, [this] {
        // Only reachability is checked; the library opens its own connection. m_connecting stays
        // true until onConnect or a failure ends the attempt.
        m_probe->abort();
        m_probe->deleteLater();
        m_probe = nullptr;
        connectNow();
    });
    connect(m_probe, &QTcpSocket::errorOccurred, this, [this] {
        const QString reason = m_probe->errorString();
        // deleteLater, because the socket is still emitting this signal.
        m_probe->deleteLater();
        m_probe = nullptr;
        m_connecting = false;
        Q_EMIT connectFailed(QStringLiteral("%1:%2: %3").arg(m_options.host).arg(m_options.port).arg(reason));
        retryLater();
    });
    timeout->start(kProbeTimeoutMs);
    m_probe->connectToHost(m_options.host, m_options.port);
}

void MqttClient::connectNow()
{
    mosquitto_property *props = nullptr;
    // The expiry property is sent only when positive; without it the session ends with the
    // connection.
    if (m_options.sessionExpiry > 0)
        mosquitto_property_add_int32(&props, MQTT_PROP_SESSION_EXPIRY_INTERVAL, m_options.sessionExpiry);
    const int rc = mosquitto_connect_bind_v5(m_mosq, m_options.host.toUtf8().constData(), m_options.port,
                                             m_options.keepAlive, nullptr, props);
    // The property list is freed after the call in every case, including a failed connect.
    mosquitto_property_free_all(&props);
    if (rc != MOSQ_ERR_SUCCESS) {
        m_connecting = false;
        Q_EMIT connectFailed(
            QStringLiteral("%1:%2: %3").arg(m_options.host).arg(m_options.port).arg(errorText(rc)));
        retryLater();
        return;
    }
    // The CONNACK comes through the read notifier.
    attachSocket();
}

void MqttClient::attachSocket()
{
    detachSocket();
    const int fd = mosquitto_socket(m_mosq);
    if (fd < 0)
        return;
    m_read = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_read, &QSocketNotifier::activated, this, &MqttClient::readable);
    m_write = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write, this);
    connect(m_write, &QSocketNotifier::activated, this, &MqttClient::writable);
    // The write notifier is on only while the library has output queued; on an idle, writable
    // socket it would fire continuously.
    updateWriteInterest();
    // The keep-alive timer runs only while a socket is attached; detachSocket stops it.
    m_misc->start();
}

void MqttClient::detachSocket()
{
    delete m_read;
    m_read = nullptr;
    delete m_write;
    m_write = nullptr;
    m_misc->stop();
}

void MqttClient::updateWriteInterest()
{
    // Called after each loop call, publish and subscribe, since any of them may queue or drain
    // output.
    if (m_write)
        m_write->setEnabled(m_mosq && mosquitto_want_write(m_mosq));
}

void MqttClient::readable()
{
    const int rc = mosquitto_loop_read(m_mosq, 1000);
    if (rc != MOSQ_ERR_SUCCESS) {
        lost(errorText(rc));
        return;
    }
    updateWriteInterest();
}

void MqttClient::writable()
{
    const int rc = mosquitto_loop_write(m_mosq, 1);
    if (rc != MOSQ_ERR_SUCCESS) {
        lost(errorText(rc));
        return;
    }
    updateWriteInterest();
}

void MqttClient::misc()
{
    const int rc = mosquitto_loop_misc(m_mosq);
    if (rc != MOSQ_ERR_SUCCESS) {
        lost(errorText(rc));
        return;
    }
    updateWriteInterest();
}

void MqttClient::lost(const QString &what)
{
    // A refusal stored by onConnect takes the place of the library's error text, and is used once
    // and cleared.
    const QString reason = m_refusal.isEmpty() ? what : m_refusal;
    m_refusal.clear();
    detachSocket();
    // Whether the broker had accepted the connection chooses the signal: connectionLost after an
    // accepted connection, connectFailed during an attempt.
    const bool was = m_connected;
    m_connected = false;
    m_connecting = false;
    // Closes the library's socket; messages in flight stay and are sent again when the session
    // is resumed.
    mosquitto_disconnect(m_mosq);
    if (was)
        Q_EMIT connectionLost(reason);
    else
        Q_EMIT connectFailed(reason);
    retryLater();
}

void MqttClient::retryLater()
{
    // An already scheduled retry wins, so a second failure in the same wait neither reschedules
    // nor doubles the delay again.
    if (m_retry->isActive())
        return;
    m_retry->start(m_delayMs);
    // With the defaults 1000 and 60000 the waits run 1, 2, 4, 8, 16, 32, then 60 s each (64 is
    // capped); onConnect resets the delay to the first.
    m_delayMs = std::min(m_delayMs * 2, m_maxDelayMs);
}

bool MqttClient::publish(const QString &topic, const QByteArray &payload,
                         const QList<QPair<QString, QString>> &properties)
{
    if (!m_connected)
        return false;
    mosquitto_property *props = nullptr;
    // Each pair becomes one MQTT v5 user property on the publication.
    for (const auto &p : properties)
        mosquitto_property_add_string_pair(&props, MQTT_PROP_USER_PROPERTY, p.first.toUtf8().constData(),
                                           p.second.toUtf8().constData());
    const int rc = mosquitto_publish_v5(m_mosq, nullptr, topic.toUtf8().constData(), int(payload.size()),
                                        payload.constData(), 1, false, props);
    mosquitto_property_free_all(&props);
    if (rc != MOSQ_ERR_SUCCESS) {
        qCWarning(lcRelay).noquote() << "cannot publish to" << topic << ":" << errorText(rc);
        return false;
    }
    updateWriteInterest();
    return true;
}

bool MqttClient::subscribe(const QString &topicFilter, bool noLocal)
{
    if (!m_connected)
        return false;
    int mid = 0;
    // Each filter is subscribed at QoS 1; noLocal sets the v5 no-local option.
    const int rc = mosquitto_subscribe_v5(m_mosq, &mid, topicFilter.toUtf8().constData(), 1,
                                          noLocal ? MQTT_SUB_OPT_NO_LOCAL : 0, nullptr);
    if (rc != MOSQ_ERR_SUCCESS) {
        qCWarning(lcRelay).noquote() << "cannot subscribe to" << topicFilter << ":" << errorText(rc);
        return false;
    }
    updateWriteInterest();
    return true;
}

void MqttClient::onConnect(mosquitto *, void *self, int rc, int flags, const mosquitto_property *)
{
    auto *c = static_cast<MqttClient *>(self);
    // The attempt ends here whether the broker accepted or refused.
    c->m_connecting = false;
    if (rc != 0) {
        // The read that brought the refusal fails next and ends the attempt with this reason;
        // should it not, the attempt is ended from the event loop, not inside the callback.
        c->m_refusal =
            QStringLiteral("the broker refused: %1").arg(QString::fromUtf8(mosquitto_reason_string(rc)));
        // Queued so that lost(), which calls mosquitto_disconnect, does not run inside the
        // library's callback; the m_read check skips it when the failing read has already run
        // lost().
        QMetaObject::invokeMethod(
            c,
            [c] {
                if (c->m_read)
                    c->lost(QString());
            },
            Qt::QueuedConnection);
        return;
    }
    c->m_connected = true;
    c->m_delayMs = c->m_firstDelayMs;
    // Bit 0 of the CONNACK flags is the session-present flag.
    Q_EMIT c->connected((flags & 1) != 0);
}

void MqttClient::onDisconnect(mosquitto *, void *self, int rc, const mosquitto_property *)
{
    auto *c = static_cast<MqttClient *>(self);
    // A disconnect before any accepted connection is left to the failing read or misc tick.
    if (!c->m_connected)
        return;
    const QString reason =
        QStringLiteral("disconnected (%1)").arg(QString::fromUtf8(mosquitto_reason_string(rc)));
    // Queued for the same reason as in onConnect; m_connected is checked again because a read
    // failure may have run lost() in the meantime.
    QMetaObject::invokeMethod(
        c,
        [c, reason] {
            if (c->m_connected)
                c->lost(reason);
        },
        Qt::QueuedConnection);
}

void MqttClient::onMessage(mosquitto *, void *self, const mosquitto_message *message,
                           const mosquitto_property *props)
{
    auto *c = static_cast<MqttClient *>(self);
    QHash<QString, QString> properties;
    bool first = true;
    // The first call reads from the list's start; later calls pass skip_first so the search starts
    // after the property just read.
    for (const mosquitto_property *p = props;; first = false) {
        char *name = nullptr;
        char *value = nullptr;
        p = mosquitto_property_read_string_pair(p, MQTT_PROP_USER_PROPERTY, &name, &value, !first);
        // Null means no further user property.
        if (!p)
            break;
        // A repeated name keeps only its last value, since QHash::insert replaces.
        properties.insert(QString::fromUtf8(name), QString::fromUtf8(value));
        // The library allocates name and value; both are freed once copied.
        std::free(name);
        std::free(value);
    }
    Q_EMIT c->messageReceived(QString::fromUtf8(message->topic),
                              QByteArray(static_cast<const char *>(message->payload), message->payloadlen),
                              properties);
}

void MqttClient::onSubscribe(mosquitto *, void *self, int mid, int count, const int *granted,
                             const mosquitto_property *)
{
    auto *c = static_cast<MqttClient *>(self);
    for (int i = 0; i < count; ++i) {
        // Reason codes of 0x80 and above are refusals; one refused filter suppresses subscribed()
        // for the whole request.
        if (granted[i] >= 0x80) {
            qCWarning(lcRelay).noquote() << "the broker refused a subscription:"
                                         << QString::fromUtf8(mosquitto_reason_string(granted[i]));
            return;
        }
    }
    Q_EMIT c->subscribed(mid);
}

} // namespace corvidel::relay
