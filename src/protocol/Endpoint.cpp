#include "Endpoint.h"

#include "Datagram.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcProtocol, "corvidel.protocol")

namespace corvidel {

namespace {

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// Receive buffers for one recvmmsg call. Each slot holds the largest IPv4 datagram, so none is
// ever cut; the pages of a slot become resident only as far as datagrams fill them.
struct Endpoint::Batch
{
    static constexpr int Slots = 32;
    static constexpr int SlotBytes = 65536;
    // Datagrams handled per read notification before the event loop gets its turn again.
    static constexpr int MaxPerNotification = 1024;

    Batch() : data(new char[std::size_t(Slots) * SlotBytes])
    {
        for (int i = 0; i < Slots; ++i) {
            iov[i] = {data.get() + std::size_t(i) * SlotBytes, SlotBytes};
            std::memset(&msgs[i], 0, sizeof msgs[i]);
            msgs[i].msg_hdr.msg_iov = &iov[i];
            msgs[i].msg_hdr.msg_iovlen = 1;
        }
    }

    std::unique_ptr<char[]> data;
    iovec iov[Slots];
    mmsghdr msgs[Slots];
};

Endpoint::Endpoint(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("winSock"));
}

Endpoint::~Endpoint()
{
    close();
}

void Endpoint::close()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_port = 0;
}

bool Endpoint::bind(quint16 port)
{
    if (isBound() && port == m_port)
        return true;
    close();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        qCWarning(lcProtocol).noquote() << "cannot open a UDP socket:" << lastError();
        return false;
    }
    const int on = 1;
    // Every copy on this machine shares the port; every datagram goes to the broadcast address.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Room for a burst of notices (a purge announces one per file) while the window is busy.
    const int buffer = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (port == 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        qCWarning(lcProtocol).noquote()
            << "cannot bind UDP port" << port << ":" << (port == 0 ? QStringLiteral("no port") : lastError());
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_port = port;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &Endpoint::readPending);
    return true;
}

void Endpoint::setBroadcastAddresses(const QList<quint32> &addresses)
{
    m_broadcast = addresses.isEmpty() ? QList<quint32>{INADDR_BROADCAST} : addresses;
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

bool Endpoint::sendToPort(const QString &text, quint16 port)
{
    QByteArray bytes;
    if (const Fault f = datagram::encode(text, bytes)) {
        qCWarning(lcProtocol) << "datagram not sent:" << f.description;
        return false;
    }
    return sendBytes(bytes, port);
}

bool Endpoint::sendBytes(const QByteArray &bytes, quint16 port)
{
    // An unbound socket would speak from some other port; a station only ever speaks from the
    // shared one.
    if (!isBound()) {
        qCWarning(lcProtocol) << "datagram not sent: the endpoint is not bound";
        return false;
    }
    bool sent = false;
    for (const quint32 address : std::as_const(m_broadcast)) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(address);
        ssize_t written;
        do {
            written = ::sendto(m_fd, bytes.constData(), std::size_t(bytes.size()), 0,
                               reinterpret_cast<const sockaddr *>(&to), sizeof to);
        } while (written < 0 && errno == EINTR);
        if (written == bytes.size()) {
            sent = true;
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &to.sin_addr, text, sizeof text);
        qCWarning(lcProtocol).noquote()
            << "datagram to" << text << "port" << port << "not sent:" << lastError();
    }
    return sent;
}

void Endpoint::readPending()
{
    if (!m_batch)
        m_batch = std::make_unique<Batch>();
    // A receiver may open a modal box; the notifier stays quiet until this read is over, so
    // no read starts inside another.
    QSocketNotifier *notifier = m_notifier;
    notifier->setEnabled(false);
    const int fd = m_fd;
    int delivered = 0;
    bool drained = false;
    while (!drained && delivered < Batch::MaxPerNotification && m_fd == fd) {
        const int n = ::recvmmsg(fd, m_batch->msgs, Batch::Slots, MSG_DONTWAIT, nullptr);
        if (n < 0) {
            // EAGAIN: nothing left. Anything else (an ICMP report for an earlier send, say) is
            // no datagram; the notifier reports whatever is left.
            if (errno != EINTR)
                drained = true;
            continue;
        }
        drained = n < Batch::Slots;
        for (int i = 0; i < n; ++i) {
            ++delivered;
            Q_EMIT datagramReceived(QByteArray(static_cast<const char *>(m_batch->iov[i].iov_base),
                                               qsizetype(m_batch->msgs[i].msg_len)));
            // A receiver closed the endpoint (the program ends) or bound it anew.
            if (m_fd != fd)
                return;
        }
    }
    notifier->setEnabled(true);
    Q_EMIT readDrained(delivered);
}

} // namespace corvidel
