#pragma once

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

Q_DECLARE_LOGGING_CATEGORY(lcProtocol)

namespace corvidel {

// The station's one UDP endpoint. It is bound once to the shared port on every IPv4 address,
// sharing the port with every other copy on this machine, and stays bound: closing it before
// each send would throw away datagrams already queued for this station. Everything goes to
// the broadcast address, so every copy receives every datagram, its own included.
//
// A plain socket under a QSocketNotifier: a station needs nothing else of a network library,
// and reading in batches keeps a flood of datagrams from starving the window.
//
// Sending runs with errors ignored: a failed send is logged and reported by the result only.
class Endpoint : public QObject
{
    Q_OBJECT

public:
    explicit Endpoint(QObject *parent = nullptr);
    ~Endpoint() override;

    // Binds to the port. Binding again to the same port does nothing; another port (the
    // setting was changed) closes the socket and binds anew.
    bool bind(quint16 port);
    bool isBound() const { return m_fd >= 0; }
    // Closes the socket, when the program ends.
    void close();
    quint16 port() const { return m_port; }
    int socketDescriptor() const { return m_fd; }

    // Where every datagram goes: IPv4 addresses in host order ([WinSock] Broadcast). Empty
    // means the limited broadcast, as before the setting existed.
    void setBroadcastAddresses(const QList<quint32> &addresses);
    const QList<quint32> &broadcastAddresses() const { return m_broadcast; }

    // The set-up before every send: a zero-length datagram to the broadcast address on the
    // port. It keeps the wire as every station expects it; receivers ignore it.
    bool setUp();
    // One datagram to each broadcast address on the port (a send counts as made when at least
    // one address took it; each failure is logged). Text that does not fit one datagram is
    // refused.
    bool send(const QString &text);
    // Bytes as they came, to each broadcast address on the port: the relay passes other
    // subnets' datagrams on untouched, signatures included.
    bool sendDatagram(const QByteArray &bytes) { return sendBytes(bytes, m_port); }
    // The scheduler query: from the bound port to the port above it.
    bool sendToSchedulerPort(const QString &text);
    // One datagram to the broadcast addresses on another port: the scheduler service listens
    // above the shared port and answers on it.
    bool sendToPort(const QString &text, quint16 port);

Q_SIGNALS:
    // One emission per datagram, in arrival order, zero-length ones included: the receiver
    // decides what to ignore.
    void datagramReceived(const QByteArray &bytes);
    // After every read notification, once everything then queued has been delivered.
    void readDrained(int datagrams);

private:
    void readPending();
    bool sendBytes(const QByteArray &bytes, quint16 port);

    struct Batch;
    int m_fd = -1;
    quint16 m_port = 0;
    QList<quint32> m_broadcast{0xffffffffu};
    QSocketNotifier *m_notifier = nullptr;
    std::unique_ptr<Batch> m_batch;
};

} // namespace corvidel
