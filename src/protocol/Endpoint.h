#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <optional>

class QUdpSocket;

Q_DECLARE_LOGGING_CATEGORY(lcProtocol)

namespace corvidel {

// The station's one UDP endpoint. It is bound once to the shared port on every IPv4 address,
// sharing the port with every other copy on this machine, and stays bound: closing it before
// each send would throw away datagrams already queued for this station. Everything goes to
// the broadcast address, so every copy receives every datagram, its own included.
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
    bool isBound() const;
    // Closes the socket, when the program ends.
    void close();
    quint16 port() const { return m_port; }

    // The set-up before every send: a zero-length datagram to the broadcast address on the
    // port. It keeps the wire as every station expects it; receivers ignore it.
    bool setUp();
    // One datagram to 255.255.255.255 on the port. Text that does not fit one datagram is
    // refused.
    bool send(const QString &text);
    // The scheduler query: from the bound port to the port above it.
    bool sendToSchedulerPort(const QString &text);

Q_SIGNALS:
    // One emission per datagram, in arrival order, zero-length ones included: the receiver
    // decides what to ignore. All datagrams pending at a read notification are read in one
    // go, because the socket does not notify again while a receiver of this signal runs.
    void datagramReceived(const QByteArray &bytes, const QHostAddress &sender);

private:
    void readPending();
    bool sendBytes(const QByteArray &bytes, quint16 port);

    QUdpSocket *m_socket;
    quint16 m_port = 0;
};

} // namespace corvidel
