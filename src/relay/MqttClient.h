#pragma once

#include <QByteArray>
#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <deque>

struct mosquitto;
struct mosquitto_message;
struct mqtt5__property;
class QSocketNotifier;
class QTcpSocket;
class QTimer;

Q_DECLARE_LOGGING_CATEGORY(lcRelay)

namespace corvidel::relay {

// How to reach the broker and who to be there.
struct MqttOptions
{
    QString host;
    quint16 port = 1883;
    bool tls = false;
    QString caFile;   // empty with TLS: the system's CA folder
    QString certFile; // a client certificate, with its key
    QString keyFile;
    QString username;
    QString password;
    QString clientId;
    // Seconds the broker keeps the session (subscriptions and QoS 1 messages queued for it)
    // after a disconnect; 0 starts clean every time.
    quint32 sessionExpiry = 0;
    int keepAlive = 30;
};

// One MQTT v5 connection through libmosquitto, driven by the Qt event loop: the library's
// socket under a read notifier, a write notifier while it has something to send, and a timer
// for its keep-alive. The library's own thread is not used, so every callback comes on this
// thread. Connecting is preceded by a non-blocking TCP probe, so the library's blocking
// connect only runs against a broker that answers; a lost connection is retried with a
// doubling delay (1 s to 60 s).
class MqttClient : public QObject
{
    Q_OBJECT

public:
    explicit MqttClient(MqttOptions options, QObject *parent = nullptr);
    ~MqttClient() override;

    // Starts connecting; connected() or, for each failed attempt, connectFailed() follows.
    void start();
    bool isConnected() const { return m_connected; }

    // QoS 1 publication with user properties; false when not connected or refused.
    bool publish(const QString &topic, const QByteArray &payload,
                 const QList<QPair<QString, QString>> &properties);
    // QoS 1 subscription; noLocal: this client's own publications are not sent back to it.
    bool subscribe(const QString &topicFilter, bool noLocal);

    // The first retry delay and the largest; tests make them short.
    void setRetryDelays(int firstMs, int maxMs);

Q_SIGNALS:
    // The broker accepted the connection; `sessionPresent`: it still held this client's session.
    void connected(bool sessionPresent);
    // A connection attempt failed or an established one was lost; `reason` says why.
    void connectFailed(const QString &reason);
    void connectionLost(const QString &reason);
    void subscribed(int mid);
    void messageReceived(const QString &topic, const QByteArray &payload,
                         const QHash<QString, QString> &properties);

private:
    static void onConnect(mosquitto *, void *self, int rc, int flags, const ::mqtt5__property *);
    static void onDisconnect(mosquitto *, void *self, int rc, const ::mqtt5__property *);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *, const ::mqtt5__property *);
    static void onSubscribe(mosquitto *, void *self, int mid, int count, const int *granted,
                            const ::mqtt5__property *);

    void probe();
    void connectNow();
    void attachSocket();
    void detachSocket();
    void lost(const QString &reason);
    void retryLater();
    void readable();
    void writable();
    void misc();
    void updateWriteInterest();

    MqttOptions m_options;
    mosquitto *m_mosq = nullptr;
    QTcpSocket *m_probe = nullptr;
    QTimer *m_probeTimeout = nullptr;
    QTimer *m_retry = nullptr;
    QTimer *m_misc = nullptr;
    QSocketNotifier *m_read = nullptr;
    QSocketNotifier *m_write = nullptr;
    bool m_connected = false;
    QString m_refusal; // why the broker refused the connection being made
    bool m_connecting = false;
    int m_firstDelayMs = 1000;
    int m_maxDelayMs = 60000;
    int m_delayMs = 1000;
};

} // namespace corvidel::relay
