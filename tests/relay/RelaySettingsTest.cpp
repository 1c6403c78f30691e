#include "relay/RelaySettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvidel;
using namespace corvidel::relay;
using corvidel::test::writeAll;

TEST(RelaySettings, BrokerUrls)
{
    const struct
    {
        const char *url;
        bool ok;
        const char *host;
        int port;
        bool tls;
    } cases[] = {
        {"mqtt://broker.example:1884", true, "broker.example", 1884, false},
        {"mqtt://10.0.0.5", true, "10.0.0.5", 1883, false},
        {"mqtts://broker.example", true, "broker.example", 8883, true},
        {" MQTTS://Broker.Example:9883/ ", true, "broker.example", 9883, true},
        {"mqtts://[::1]:8883", true, "::1", 8883, true},
        // A password never lives in the shared settings; paths, queries and other schemes are no broker.
        {"mqtts://relay:secret@broker.example", false, "", 0, false},
        {"mqtt://broker.example/corvidel", false, "", 0, false},
        {"mqtt://broker.example?x=1", false, "", 0, false},
        {"tcp://broker.example:1883", false, "", 0, false},
        {"broker.example:1883", false, "", 0, false},
        {"", false, "", 0, false},
        {"mqtt://broker.example:99999", false, "", 0, false},
    };
    for (const auto &c : cases) {
        MqttOptions o;
        QString error;
        EXPECT_EQ(parseBrokerUrl(QString::fromUtf8(c.url), o, error), c.ok) << c.url;
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty()) << c.url;
            continue;
        }
        EXPECT_EQ(o.host, QString::fromUtf8(c.host)) << c.url;
        EXPECT_EQ(o.port, c.port) << c.url;
        EXPECT_EQ(o.tls, c.tls) << c.url;
    }
}

TEST(RelaySettings, OnlyLoopbackCountsAsThisMachine)
{
    for (const char *h : {"localhost", "LOCALHOST", "127.0.0.1", "127.3.2.1", "::1"})
        EXPECT_TRUE(isLoopbackHost(QString::fromLatin1(h))) << h;
    for (const char *h :
         {"10.0.0.1", "localhost.example.com", "127.0.0.1.example.com", "broker", "0.0.0.0", "1270.0.0.1"})
        EXPECT_FALSE(isLoopbackHost(QString::fromLatin1(h))) << h;
}

TEST(RelaySettings, SiteIsOneTopicLevelAndTheClientIdIsStable)
{
    EXPECT_EQ(topicLevel(QStringLiteral(" head office ")), QStringLiteral("head office"));
    // A site must not subscribe a relay to other sites' topics through a wildcard.
    EXPECT_EQ(topicLevel(QStringLiteral("a/+/#")), QStringLiteral("a"));
    EXPECT_EQ(topicLevel(QStringLiteral("#")), QString());
    EXPECT_EQ(clientId(QStringLiteral("pc07"), QStringLiteral("north")),
              QStringLiteral("corvidel-relay-pc07-north"));
}

class Secrets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        path = dir.filePath(QStringLiteral("relay.conf"));
    }
    void write(const QByteArray &text, mode_t mode, const QString &where = QString())
    {
        const QString p = where.isEmpty() ? path : where;
        writeAll(p, text);
        ::chmod(QFile::encodeName(p).constData(), mode);
    }
    QTemporaryDir dir;
    QString data;
    QString path;
    MqttOptions options;
};

TEST_F(Secrets, ReadFromAFileOnlyItsOwnerCanRead)
{
    write("# the site's relay\nusername = relay-north\npassword = p=ss word\nca=/etc/corvidel/ca.pem\n"
          "cert = /etc/corvidel/relay.crt\nkey = /etc/corvidel/relay.key\n",
          0600);
    ASSERT_FALSE(readSecrets(path, data, options));
    EXPECT_EQ(options.username, QStringLiteral("relay-north"));
    // Everything after the first "=" is the value.
    EXPECT_EQ(options.password, QStringLiteral("p=ss word"));
    EXPECT_EQ(options.caFile, QStringLiteral("/etc/corvidel/ca.pem"));
    EXPECT_EQ(options.certFile, QStringLiteral("/etc/corvidel/relay.crt"));
    EXPECT_EQ(options.keyFile, QStringLiteral("/etc/corvidel/relay.key"));
}

TEST_F(Secrets, RefusedWhenOthersMayReadItItLiesInTheShareOrItIsNoPlainFile)
{
    for (const mode_t mode : {0640, 0604, 0660, 0602}) {
        write("password=x\n", mode);
        const Fault f = readSecrets(path, data, options);
        EXPECT_TRUE(f) << mode;
        EXPECT_TRUE(f.description.contains(QStringLiteral("0600"))) << f.description.toStdString();
    }
    // In the data folder every user of the share can read it, whatever its mode says.
    const QString inShare = data + QStringLiteral("/relay.conf");
    write("password=x\n", 0600, inShare);
    EXPECT_TRUE(readSecrets(inShare, data, options));
    // A link to a good file is not followed; a FIFO does not block.
    write("password=x\n", 0600);
    const QString link = dir.filePath(QStringLiteral("link.conf"));
    ASSERT_EQ(::symlink(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_TRUE(readSecrets(link, data, options));
    const QString fifo = dir.filePath(QStringLiteral("fifo.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(readSecrets(fifo, data, options));
    // Lines that are not understood, and a certificate without its key, stop the relay.
    write("passwd=x\n", 0600);
    EXPECT_TRUE(readSecrets(path, data, options));
    write("just a password\n", 0600);
    EXPECT_TRUE(readSecrets(path, data, options));
    MqttOptions fresh;
    write("cert=/etc/corvidel/relay.crt\n", 0600);
    EXPECT_TRUE(readSecrets(path, data, fresh));
}
