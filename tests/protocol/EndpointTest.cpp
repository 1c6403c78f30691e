// Real UDP sockets. Every test runs in the private network namespace of tests/isolated, where
// the broadcast address leads back to loopback.

#include "protocol/Endpoint.h"
#include "TestSupport.h"
#include "protocol/Datagram.h"

#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

using namespace corvidel;
using corvidel::test::waitFor;

namespace {

// What one endpoint received, in order.
struct Inbox
{
    explicit Inbox(Endpoint &endpoint)
    {
        QObject::connect(&endpoint, &Endpoint::datagramReceived, &endpoint,
                         [this](const QByteArray &bytes) { received.append(bytes); });
    }
    QList<QByteArray> received;
};

} // namespace

TEST(Endpoint, TwoEndpointsOnOnePortBothReceiveEveryBroadcastTheirOwnIncluded)
{
    const quint16 port = 47101;
    Endpoint a, b;
    ASSERT_TRUE(a.bind(port));
    ASSERT_TRUE(b.bind(port));
    Inbox inA(a), inB(b);

    // The set-up's zero-length datagram reaches both, then the datagrams that follow it.
    const QString fromA =
        datagram::usr(QStringLiteral("pc07"), QStringLiteral("admin"), QStringLiteral("20240102030405.rtf"))
            .text;
    const QString fromB =
        datagram::ctg(QStringLiteral("xo"), datagram::msgboxPart(1, QStringLiteral("Caf\u00e9"))).text;
    ASSERT_TRUE(a.setUp());
    ASSERT_TRUE(a.send(fromA));
    ASSERT_TRUE(b.send(fromB));

    const QList<QByteArray> expected = {QByteArray(""), fromA.toLatin1(),
                                        QByteArray("ctg|xo|msgbox|1Caf\xe9")};
    ASSERT_TRUE(waitFor([&] { return inA.received.size() >= 3 && inB.received.size() >= 3; }));
    EXPECT_EQ(inA.received, expected);
    EXPECT_EQ(inB.received, expected);
    EXPECT_TRUE(inA.received.at(0).isEmpty());
    EXPECT_EQ(ParsedDatagram::fromBytes(inB.received.at(0)).command(), Command::Empty);
}

TEST(Endpoint, EveryDatagramQueuedBeforeTheEventLoopRunsIsDeliveredInOneReadNotification)
{
    const quint16 port = 47111;
    Endpoint endpoint;
    ASSERT_TRUE(endpoint.bind(port));
    Inbox inbox(endpoint);

    // A probe on the same port: a broadcast lands on every socket of the port at once, so
    // when the probe has read the last datagram, the endpoint's queue holds them all.
    QUdpSocket probe;
    ASSERT_TRUE(
        probe.bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));

    int notifications = 0;
    qsizetype receivedAtFirstNotification = -1;
    QObject::connect(&endpoint, &Endpoint::readDrained, &endpoint, [&](int datagrams) {
        if (++notifications == 1) {
            receivedAtFirstNotification = inbox.received.size();
            EXPECT_EQ(datagrams, receivedAtFirstNotification);
        }
    });

    const int count = 50;
    ASSERT_TRUE(endpoint.setUp());
    for (int i = 1; i < count; ++i)
        ASSERT_TRUE(endpoint.send(datagram::pur(QStringLiteral("%1.rtf").arg(i)).text));

    int probed = 0;
    while (probed < count && (probe.hasPendingDatagrams() || probe.waitForReadyRead(5000))) {
        while (probe.hasPendingDatagrams() && probe.receiveDatagram().isValid())
            ++probed;
    }
    ASSERT_EQ(probed, count);

    ASSERT_TRUE(waitFor([&] { return inbox.received.size() >= count; }));
    EXPECT_EQ(receivedAtFirstNotification, count);
    EXPECT_TRUE(inbox.received.first().isEmpty());
    EXPECT_EQ(inbox.received.last(), QByteArray("pur|49.rtf"));
}

TEST(Endpoint, SchedulerQueryGoesToThePortAbove)
{
    const quint16 port = 47121;
    Endpoint endpoint;
    ASSERT_TRUE(endpoint.bind(port));
    Inbox own(endpoint);

    QUdpSocket scheduler;
    ASSERT_TRUE(scheduler.bind(QHostAddress::AnyIPv4, port + 1, QUdpSocket::ShareAddress));

    ASSERT_TRUE(endpoint.sendToSchedulerPort(datagram::sch(QStringLiteral("SchedPC")).text));
    ASSERT_TRUE(scheduler.hasPendingDatagrams() || scheduler.waitForReadyRead(5000));
    const QNetworkDatagram query = scheduler.receiveDatagram();
    EXPECT_EQ(query.data(), QByteArray("sch|SchedPC"));
    // It leaves from the shared port, where the answer is expected back.
    EXPECT_EQ(query.senderPort(), port);

    // The station's own port does not see the query; a marker sent after it arrives alone.
    ASSERT_TRUE(endpoint.send(QStringLiteral("marker")));
    ASSERT_TRUE(waitFor([&] { return !own.received.isEmpty(); }));
    EXPECT_EQ(own.received, QList<QByteArray>{QByteArray("marker")});
}

TEST(Endpoint, BindingIsKeptAcrossSetUpsAndSendsNeedABoundEndpoint)
{
    Endpoint endpoint;
    EXPECT_FALSE(endpoint.setUp());
    EXPECT_FALSE(endpoint.send(QStringLiteral("pur|f.rtf")));
    EXPECT_FALSE(endpoint.isBound());

    const quint16 port = 47131;
    ASSERT_TRUE(endpoint.bind(port));
    Inbox inbox(endpoint);
    const int descriptor = endpoint.socketDescriptor();
    ASSERT_GE(descriptor, 0);

    // A datagram queued before a set-up survives it: the socket is not closed.
    QUdpSocket other;
    ASSERT_EQ(other.writeDatagram(QByteArray("pur|queued.rtf"), QHostAddress::Broadcast, port), 14);
    ASSERT_TRUE(endpoint.setUp());
    ASSERT_TRUE(endpoint.bind(port));
    EXPECT_EQ(endpoint.socketDescriptor(), descriptor);
    ASSERT_TRUE(waitFor([&] { return inbox.received.size() >= 2; }));
    EXPECT_EQ(inbox.received, (QList<QByteArray>{QByteArray("pur|queued.rtf"), QByteArray()}));

    // A changed port setting binds anew.
    ASSERT_TRUE(endpoint.bind(port + 1));
    EXPECT_EQ(endpoint.port(), port + 1);
    ASSERT_TRUE(endpoint.send(QStringLiteral("pur|moved.rtf")));
    ASSERT_TRUE(waitFor([&] { return inbox.received.size() >= 3; }));
    EXPECT_EQ(inbox.received.last(), QByteArray("pur|moved.rtf"));
}

TEST(Endpoint, TextTooLongForOneDatagramIsNotSent)
{
    const quint16 port = 47141;
    Endpoint endpoint;
    ASSERT_TRUE(endpoint.bind(port));
    Inbox inbox(endpoint);
    EXPECT_FALSE(endpoint.send(QString(datagram::MaxBytes + 1, QLatin1Char('a'))));
    ASSERT_TRUE(endpoint.send(QStringLiteral("after")));
    ASSERT_TRUE(waitFor([&] { return !inbox.received.isEmpty(); }));
    EXPECT_EQ(inbox.received, QList<QByteArray>{QByteArray("after")});
}

TEST(Endpoint, AReceiverThatClosesTheEndpointStopsTheRead)
{
    const quint16 port = 47151;
    Endpoint endpoint;
    ASSERT_TRUE(endpoint.bind(port));
    QList<QByteArray> received;
    QObject::connect(&endpoint, &Endpoint::datagramReceived, &endpoint, [&](const QByteArray &bytes) {
        received.append(bytes);
        if (bytes == "pur|last.rtf")
            endpoint.close();
    });
    QUdpSocket other;
    for (const char *text : {"pur|one.rtf", "pur|last.rtf", "pur|never.rtf"})
        ASSERT_GT(other.writeDatagram(QByteArray(text), QHostAddress::Broadcast, port), 0);
    ASSERT_TRUE(waitFor([&] { return received.size() >= 2; }));
    waitFor([] { return false; }, 100); // time for a stray late delivery
    EXPECT_EQ(received, (QList<QByteArray>{QByteArray("pur|one.rtf"), QByteArray("pur|last.rtf")}));
    EXPECT_FALSE(endpoint.isBound());
    EXPECT_FALSE(endpoint.send(QStringLiteral("pur|x.rtf")));
}

// [WinSock] Broadcast: two subnets' directed broadcasts, each a listener of its own bound to
// that broadcast address (addresses on loopback of the test's own namespace).
TEST(Endpoint, EveryDatagramGoesToEachBroadcastAddress)
{
    for (const char *net : {"10.77.0.1/24", "10.78.0.1/24"}) {
        QProcess ip;
        ip.start(QStringLiteral("ip"),
                 {QStringLiteral("addr"), QStringLiteral("add"), QString::fromLatin1(net),
                  QStringLiteral("brd"), QStringLiteral("+"), QStringLiteral("dev"), QStringLiteral("lo")});
        ASSERT_TRUE(ip.waitForFinished(10000) && ip.exitCode() == 0) << ip.readAllStandardError().constData();
    }
    const quint16 port = 47151;
    Endpoint endpoint;
    endpoint.setBroadcastAddresses({0x0a4d00ffu, 0x0a4e00ffu});
    ASSERT_TRUE(endpoint.bind(port));
    Inbox own(endpoint);
    QUdpSocket first, second;
    ASSERT_TRUE(first.bind(QHostAddress(QStringLiteral("10.77.0.255")), port, QUdpSocket::ShareAddress));
    ASSERT_TRUE(second.bind(QHostAddress(QStringLiteral("10.78.0.255")), port, QUdpSocket::ShareAddress));

    ASSERT_TRUE(endpoint.send(QStringLiteral("usr|ann|admin|20240102030405.rtf")));
    for (QUdpSocket *listener : {&first, &second}) {
        ASSERT_TRUE(listener->hasPendingDatagrams() || listener->waitForReadyRead(5000));
        EXPECT_EQ(listener->receiveDatagram().data(), QByteArray("usr|ann|admin|20240102030405.rtf"));
    }
    // The sender's own socket hears each copy; nothing went to the limited broadcast.
    ASSERT_TRUE(waitFor([&] { return own.received.size() >= 2; }));
    EXPECT_EQ(own.received.size(), 2);
    EXPECT_FALSE(first.hasPendingDatagrams());

    // An address that cannot be reached does not keep the others from theirs.
    endpoint.setBroadcastAddresses({0xc6336401u, 0x0a4d00ffu});
    EXPECT_TRUE(endpoint.send(QStringLiteral("again")));
    ASSERT_TRUE(first.hasPendingDatagrams() || first.waitForReadyRead(5000));
    EXPECT_EQ(first.receiveDatagram().data(), QByteArray("again"));
    // None at all: the limited broadcast, as before the setting.
    endpoint.setBroadcastAddresses({});
    EXPECT_EQ(endpoint.broadcastAddresses(), QList<quint32>{0xffffffffu});
}
