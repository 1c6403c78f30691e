#include "Endpoint.h"

#include "Datagram.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>

Q_LOGGING_CATEGORY(lcProtocol, "corvidel.protocol")

namespace corvidel {

Endpoint::Endpoint(QObject *parent) : QObject(parent), m_socket(new QUdpSocket(this))
{
    m_socket->setObjectName(QStringLiteral("winSock"));
    connect(m_socket, &QUdpSocket::readyRead, this, &Endpoint::readPending);
}

Endpoint::~Endpoint() = default;

void Endpoint::close()
{
    m_socket->close();
    m_port = 0;
}

bool Endpoint::bind(quint16 port)
{
    if (isBound() && port == m_port)
        return true;
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->close();
    m_port = 0;
    if (!m_socket->bind(QHostAddress::AnyIPv4, port,
                        QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qCWarning(lcProtocol) << "cannot bind UDP port" << port << ":" << m_socket->errorString();
        return false;
    }
    // Room for a burst of notices (a purge announces one per file) while the window is busy.
    m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
    m_port = port;
    return true;
}

bool Endpoint::isBound() const
{
    return m_socket->state() == QAbstractSocket::BoundState;
}

bool Endpoint::setUp()
{
    return sendBytes(QByteArray(), m_port);
}

bool Endpoint::send(const QString &text)
{
    QByteArray bytes;
    if (const Fault f = datagram::encode(text, bytes)) {
        qCWarning(lcProtocol) << "datagram not sent:" << f.description;
        return false;
    }
    return sendBytes(bytes, m_port);
}

bool Endpoint::sendToSchedulerPort(const QString &text)
{
    if (m_port == 65535) {
        qCWarning(lcProtocol) << "no port above" << m_port << "for the scheduler";
        return false;
    }
    QByteArray bytes;
    if (const Fault f = datagram::encode(text, bytes)) {
        qCWarning(lcProtocol) << "datagram not sent:" << f.description;
        return false;
    }
    return sendBytes(bytes, quint16(m_port + 1));
}

bool Endpoint::sendBytes(const QByteArray &bytes, quint16 port)
{
    // An unbound socket would bind itself to some other port; a station only ever speaks
    // from the shared one.
    if (!isBound()) {
        qCWarning(lcProtocol) << "datagram not sent: the endpoint is not bound";
        return false;
    }
    const qint64 written = m_socket->writeDatagram(bytes, QHostAddress::Broadcast, port);
    if (written != bytes.size()) {
        qCWarning(lcProtocol) << "datagram to port" << port << "not sent:" << m_socket->errorString();
        return false;
    }
    return true;
}

void Endpoint::readPending()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket->receiveDatagram();
        // A failed read (an ICMP report for an earlier send, say) is no datagram; the socket
        // notifies again for whatever is left. A zero-length datagram is valid and goes out.
        if (!d.isValid())
            break;
        Q_EMIT datagramReceived(d.data(), d.senderAddress());
    }
}

} // namespace corvidel
