#pragma once

#include "MqttClient.h"
#include "RelaySettings.h"
#include "protocol/Endpoint.h"
#include "settings/StartUp.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>

namespace corvidel {
struct Station;
}

namespace corvidel::relay {

// Bytes or ids seen lately: each kept for a while and at most so many, the oldest forgotten
// first.
class RecentSet
{
public:
    RecentSet(qint64 keepMs, qsizetype most) : m_keepMs(keepMs), m_most(most) { m_clock.start(); }
    void add(const QByteArray &key);
    bool contains(const QByteArray &key);

private:
    void expire();
    qint64 m_keepMs;
    qsizetype m_most;
    QElapsedTimer m_clock;
    std::deque<std::pair<qint64, QByteArray>> m_order;
    QHash<QByteArray, int> m_count;
};

struct RelayOptions
{
    StartUpOptions startUp;
    QString secretsFile; // --secrets, else the usual places
    bool allowPlainText = false;
    // For tests: the first and the largest retry delay of the broker connection.
    int retryFirstMs = 1000;
    int retryMaxMs = 60000;
};

// One subnet's relay: every datagram heard on the site's port goes to the broker, every
// datagram another relay published is broadcast here, and with CarryFiles the message file a
// datagram names goes with it. Its own broadcasts, heard back, are never published again.
class Relay : public QObject
{
    Q_OBJECT

public:
    // Topic levels under corvidel/<site>/.
    static constexpr const char *DatagramsLevel = "datagrams";
    static constexpr const char *FilesLevel = "files";
    // How long a relay remembers what it broadcast and published, and how many of each.
    static constexpr qint64 EchoWindowMs = 60 * 1000;
    static constexpr qsizetype EchoMost = 4096;
    // Datagrams queued while the broker is away; older ones are dropped past this.
    static constexpr qsizetype QueueMost = 1000;
    // How long a datagram waits for the message file it names.
    static constexpr int FileWaitMs = 30 * 1000;
    // The largest message file carried: what a station lays out.
    static constexpr qint64 MaxFileBytes = 512 * 1024;

    Relay(Station &st, RelayOptions options, QObject *parent = nullptr);
    ~Relay() override;

    // Reads the settings, binds the port and starts connecting; 0, else the exit status.
    int start();
    // --check: connects, subscribes, publishes a probe and waits for it; prints each step to
    // `out`. 0 when everything works, else 1.
    int check(QTextStream &out);

    // Loads settings and secrets into the broker options; the exit status (0 when usable) and
    // why not in `error`.
    int configure(MqttOptions &mqtt, QString &error);

private:
    void onHeard(const QByteArray &bytes);
    void onConnected(bool sessionPresent);
    void onFailed(const QString &reason);
    void onMessage(const QString &topic, const QByteArray &payload, const QHash<QString, QString> &props);
    void publishOrQueue(const QString &topic, const QByteArray &payload);
    void flushQueue();
    void broadcast(const QByteArray &bytes);
    bool receiveFile(const QString &name, const QByteArray &payload);
    void releaseWaiting(const QString &name);
    void expireWaiting();
    QString topic(const char *level) const;

    Station &m_st;
    RelayOptions m_options;
    RelaySettings m_settings;
    Endpoint m_endpoint;
    std::unique_ptr<MqttClient> m_mqtt;
    QString m_origin;
    quint64 m_sequence = 0;
    RecentSet m_broadcast{EchoWindowMs, EchoMost};
    RecentSet m_published{EchoWindowMs, EchoMost};
    RecentSet m_seenIds{10 * 60 * 1000, 16384};
    std::deque<std::pair<QString, QByteArray>> m_queue;
    struct Waiting
    {
        QByteArray bytes;
        qint64 deadline;
    };
    QHash<QString, std::deque<Waiting>> m_waiting;
    QHash<QString, bool> m_fileState; // a carried file's name: written (true) or refused (false)
    QTimer m_waitTimer;
    QElapsedTimer m_clock;
    bool m_outageLogged = false;
    bool m_everConnected = false;
};

} // namespace corvidel::relay
