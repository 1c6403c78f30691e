// Keys, signatures and the checks a station makes before it acts on a control datagram.

#include "platform/Signing.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::signing;

namespace {

constexpr qint64 kNow = 1797000000;

class Keys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(createKeyFile(dir.filePath(QStringLiteral("admin.key")), false, admin));
        ASSERT_FALSE(createKeyFile(dir.filePath(QStringLiteral("other.key")), false, other));
    }
    QByteArray bytes(const QString &text) { return windows1252::encode(text); }

    QTemporaryDir dir;
    KeyPair admin, other;
};

TEST_F(Keys, OnlyAFreshFirstSignatureOfATrustedKeyIsVerified)
{
    Verifier verifier({{admin.publicKey, QStringLiteral("admin@pc01")}});
    const QString plain = QStringLiteral("ctu|pc07|msgbox|1Caf\u00e9 at ten");
    const QString signedText = sign(plain, admin, kNow);
    ASSERT_TRUE(signedText.startsWith(plain + QStringLiteral("|1797000000 ")));

    QByteArray rest;
    EXPECT_EQ(verifier.check(bytes(signedText), kNow + 20, rest), Check::Verified);
    EXPECT_EQ(rest, bytes(plain));
    EXPECT_EQ(verifier.check(bytes(signedText), kNow + 21, rest), Check::Replayed);

    struct Case
    {
        const char *name;
        QByteArray datagram;
        qint64 now;
        Check expected;
    };
    QByteArray changed = bytes(sign(plain, admin, kNow + 1));
    changed[10] = changed[10] == 'x' ? 'y' : 'x';
    QByteArray changedTime = bytes(sign(plain, admin, kNow + 2));
    changedTime.replace("1797000002 ", "1797000003 ");
    const Case cases[] = {
        {"unsigned", bytes(plain), kNow, Check::Unsigned},
        {"an untrusted key", bytes(sign(plain, other, kNow)), kNow, Check::BadKey},
        {"one byte changed", changed, kNow, Check::BadKey},
        {"the time changed", changedTime, kNow, Check::BadKey},
        {"ten minutes old", bytes(sign(plain, admin, kNow - 600)), kNow, Check::Stale},
        {"ten minutes ahead", bytes(sign(plain, admin, kNow + 600)), kNow, Check::Stale},
        {"just within five minutes", bytes(sign(plain, admin, kNow - 299)), kNow, Check::Verified},
        {"a cut signature", bytes(sign(plain, admin, kNow + 3)).chopped(4), kNow, Check::Unsigned},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verifier.check(c.datagram, c.now, rest), c.expected);
        if (c.expected == Check::Unsigned)
            EXPECT_EQ(rest, c.datagram);
    }

    // A station that trusts no key verifies nothing.
    Verifier none;
    EXPECT_EQ(none.check(bytes(sign(plain, admin, kNow)), kNow, rest), Check::BadKey);
}

TEST_F(Keys, TheKeyFileIsTheOwnersAloneAndNotReplacedUnasked)
{
    const QString path = dir.filePath(QStringLiteral("admin.key"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions());
    KeyPair again;
    ASSERT_FALSE(loadKeyFile(path, again));
    EXPECT_EQ(again.publicKey, admin.publicKey);

    const Fault exists = createKeyFile(path, false, again);
    EXPECT_TRUE(exists.description.contains(QStringLiteral("--force")));
    ASSERT_FALSE(createKeyFile(path, true, again));
    EXPECT_NE(again.publicKey, admin.publicKey);

    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    const Fault open = loadKeyFile(path, again);
    EXPECT_TRUE(open.isError());
    EXPECT_TRUE(open.description.contains(QStringLiteral("too open"))) << open.description.toStdString();

    QFile garbage(dir.filePath(QStringLiteral("garbage.key")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a key\n");
    garbage.close();
    QFile::setPermissions(garbage.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(loadKeyFile(garbage.fileName(), again).isError());
}

TEST_F(Keys, TrustedKeysFileSkipsCommentsAndNamesBadLines)
{
    const QString path = dir.filePath(QStringLiteral("trusted-keys"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# site administrators\n\n" + publicLine(admin, QStringLiteral("admin@pc01 (front desk)")).toUtf8() +
            "\ned25519 c2hvcnQ= short\nrsa AAAA nobody\n   " + publicLine(other, QString()).toUtf8() + "\n");
    f.close();
    QStringList problems;
    const QList<TrustedKey> keys = loadTrustedKeys(path, problems);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].publicKey, admin.publicKey);
    EXPECT_EQ(keys[0].comment, QStringLiteral("admin@pc01 (front desk)"));
    EXPECT_EQ(keys[1].publicKey, other.publicKey);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains(path + QStringLiteral(":4:")));
    EXPECT_TRUE(problems[1].contains(path + QStringLiteral(":5:")));

    problems.clear();
    EXPECT_TRUE(loadTrustedKeys(dir.filePath(QStringLiteral("none")), problems).isEmpty());
    EXPECT_TRUE(problems.isEmpty());
}

} // namespace
