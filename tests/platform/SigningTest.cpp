// Keys, signatures and the checks a station makes before it acts on a control datagram.

#include "platform/Signing.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace corvidel;
using namespace corvidel::signing;

namespace {

// A fixed "now" in seconds. Signatures carry it as decimal text, as the "|1797000000 " prefix
// checked below shows.
constexpr qint64 kNow = 1797000000;

class Keys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two independent key pairs: admin is trusted in most tests, while other serves as an
        // untrusted key or as a second trusted one.
        ASSERT_FALSE(createKeyFile(dir.filePath(QStringLiteral("admin.key")), false, admin));
        ASSERT_FALSE(createKeyFile(dir.filePath(QStringLiteral("other.key")), false, other));
    }
    // Datagrams are checked as Windows-1252 bytes, so the é in the message below is a single byte
    // in what is signed and verified.
    QByteArray bytes(const QString &text) { return windows1252::encode(text); }

    QTemporaryDir dir;
    KeyPair admin, other;
};

TEST_F(Keys, OnlyAFreshFirstSignatureOfATrustedKeyIsVerified)
{
    Verifier verifier({{admin.publicKey, QStringLiteral("admin@pc01")}});
    const QString plain = QStringLiteral("ctu|pc07|msgbox|1Caf\u00e9 at ten");
    // sign keeps the plain text, appends "|" and the signing time, then a space and the signature.
    const QString signedText = sign(plain, admin, kNow);
    ASSERT_TRUE(signedText.startsWith(plain + QStringLiteral("|1797000000 ")));

    QByteArray rest;
    // check puts the text without its signature into rest. Once the signature is accepted it is
    // remembered, so the same datagram a second later at kNow + 21 is a replay.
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
    // Each case signs at its own time (kNow + 1, + 2, + 3), so no case collides with a signature
    // this verifier has already accepted.
    QByteArray changed = bytes(sign(plain, admin, kNow + 1));
    // Byte 10 is the 's' of "msgbox" in the plain part, so the message no longer matches its
    // signature.
    changed[10] = changed[10] == 'x' ? 'y' : 'x';
    QByteArray changedTime = bytes(sign(plain, admin, kNow + 2));
    // Only the time text is edited, without signing again. BadKey here shows the time is covered
    // by the signature.
    changedTime.replace("1797000002 ", "1797000003 ");
    // The freshness window is about five minutes either way: 600 seconds early or late is Stale,
    // while 299 seconds old still verifies. A signature cut by four bytes no longer parses as
    // signed at all, so it counts as Unsigned.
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
        // For an unsigned datagram nothing is stripped, so rest is the whole input.
        if (c.expected == Check::Unsigned)
            EXPECT_EQ(rest, c.datagram);
    }

    // A station that trusts no key verifies nothing.
    Verifier none;
    // A default-built Verifier has no keys, so a well-formed signature is reported as BadKey
    // rather than Unsigned.
    EXPECT_EQ(none.check(bytes(sign(plain, admin, kNow)), kNow, rest), Check::BadKey);
}

TEST_F(Keys, TheKeyFileIsTheOwnersAloneAndNotReplacedUnasked)
{
    const QString path = dir.filePath(QStringLiteral("admin.key"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The key file made in SetUp must grant nothing to group or others.
    EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions());
    KeyPair again;
    ASSERT_FALSE(loadKeyFile(path, again));
    EXPECT_EQ(again.publicKey, admin.publicKey);

    // Without force an existing key file is kept, and the fault tells the user about --force. With
    // force a new pair replaces it, so the public key changes.
    const Fault exists = createKeyFile(path, false, again);
    EXPECT_TRUE(exists.description.contains(QStringLiteral("--force")));
    ASSERT_FALSE(createKeyFile(path, true, again));
    EXPECT_NE(again.publicKey, admin.publicKey);

    // At 0644 the file is refused as "too open", even though its content is a valid key.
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
    // The file has owner-only permissions, so the failure here comes from its content.
    EXPECT_TRUE(loadKeyFile(garbage.fileName(), again).isError());
}

TEST_F(Keys, TrustedKeysFileSkipsCommentsAndNamesBadLines)
{
    const QString path = dir.filePath(QStringLiteral("trusted-keys"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The written lines are, in order: a comment, an empty line, admin's key with a comment
    // containing spaces, a malformed ed25519 line, a key of another type, and other's key after
    // leading spaces with no comment.
    f.write("# site administrators\n\n" +
            publicLine(admin, QStringLiteral("admin@pc01 (front desk)")).toUtf8() +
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
    // A missing file is not a problem: it simply yields no trusted keys.
    EXPECT_TRUE(loadTrustedKeys(dir.filePath(QStringLiteral("none")), problems).isEmpty());
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(Keys, TheMemoryOfAcceptedSignaturesOutlivesARestartAndAClockSetBack)
{
    // The memory file sits in folders that do not exist yet, and openMemory and keep still
    // succeed.
    const QString memory = dir.filePath(QStringLiteral("state/corvidel/accepted-signatures"));
    const QList<TrustedKey> trusted{{admin.publicKey, QString()}};
    const QByteArray reboot = bytes(sign(QStringLiteral("ctu|pc07|reboot|"), admin, kNow));
    QByteArray rest;
    {
        Verifier first(trusted);
        EXPECT_FALSE(first.openMemory(memory, kNow));
        ASSERT_EQ(first.check(reboot, kNow, rest), Check::Verified);
        // keep writes what was accepted to the file, so a later Verifier opening the same file
        // knows of it.
        ASSERT_FALSE(first.keep());
    }
    // Started again within the five minutes: the same command is a replay.
    Verifier second(trusted);
    EXPECT_FALSE(second.openMemory(memory, kNow + 30));
    EXPECT_EQ(second.check(reboot, kNow + 30, rest), Check::Replayed);
    // Ten minutes on, a new command makes it forget the old one, which the clock set back
    // would make fresh again; the floor still refuses it, and so does the next start.
    const QByteArray later = bytes(sign(QStringLiteral("ctu|pc07|msgbox|0Hi"), admin, kNow + 600));
    EXPECT_EQ(second.check(later, kNow + 600, rest), Check::Verified);
    ASSERT_FALSE(second.keep());
    // After later was accepted at kNow + 600, reboot dropped out of memory. Checking it at kNow +
    // 10 acts as a clock set back, and it is still refused, which shows a floor of times is kept
    // besides the list.
    EXPECT_EQ(second.check(reboot, kNow + 10, rest), Check::Replayed);
    Verifier third(trusted);
    EXPECT_FALSE(third.openMemory(memory, kNow + 10));
    EXPECT_EQ(third.check(reboot, kNow + 10, rest), Check::Replayed);
    // Signed at kNow + 600 and checked at kNow + 10, later lies 590 seconds ahead and is Stale.
    // Once the clock reaches its time it is a replay.
    EXPECT_EQ(third.check(later, kNow + 10, rest), Check::Stale);
    EXPECT_EQ(third.check(later, kNow + 600, rest), Check::Replayed);
    // What the administrator signs from now on passes.
    EXPECT_EQ(
        third.check(bytes(sign(QStringLiteral("ctu|pc07|reboot|"), admin, kNow + 601)), kNow + 601, rest),
        Check::Verified);

    // The file is this user's alone; a memory that cannot be read refuses all that went before.
    EXPECT_EQ(QFile::permissions(memory) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // Both the unreadable text and the empty file make openMemory fail. Afterwards a signature one
    // second before the opening time (kNow + 699 against kNow + 700) is refused, while one a
    // second after passes.
    for (const QByteArray &garbage : {QByteArray("not a memory\n"), QByteArray()}) {
        QFile f(memory);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(garbage);
        f.close();
        Verifier damaged(trusted);
        EXPECT_TRUE(damaged.openMemory(memory, kNow + 700).isError());
        EXPECT_EQ(damaged.check(bytes(sign(QStringLiteral("ctu|pc07|logoff|"), admin, kNow + 699)),
                                kNow + 700, rest),
                  Check::Replayed);
        EXPECT_EQ(damaged.check(bytes(sign(QStringLiteral("ctu|pc07|logoff|"), admin, kNow + 701)),
                                kNow + 701, rest),
                  Check::Verified);
    }
    // A FIFO in its place does not block the start.
    QFile::remove(memory);
    // A FIFO where the memory file belongs makes openMemory fail instead of waiting for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(memory).constData(), 0600), 0);
    Verifier fifo(trusted);
    EXPECT_TRUE(fifo.openMemory(memory, kNow).isError());
}

TEST_F(Keys, AFullMemoryRefusesWhatItHadToForget)
{
    Verifier verifier({{admin.publicKey, QString()}});
    QByteArray rest;
    // The oldest entry is signed 200 seconds back; the filler entries are signed 100 seconds back,
    // so it is the first one pushed out.
    const QByteArray oldest = bytes(sign(QStringLiteral("ctu|pc07|dwnapp|"), admin, kNow - 200));
    ASSERT_EQ(verifier.check(oldest, kNow, rest), Check::Verified);
    for (int i = 0; i < Verifier::MaxRemembered; ++i) {
        // Each filler names a different file, so each signature is distinct and takes its own
        // place in memory.
        const QByteArray d = bytes(sign(QStringLiteral("usr|pc07|admin|%1.rtf").arg(i), admin, kNow - 100));
        ASSERT_EQ(verifier.check(d, kNow, rest), Check::Verified);
    }
    // Once MaxRemembered newer entries have pushed it out, the oldest signature is refused as a
    // replay rather than accepted a second time.
    EXPECT_EQ(verifier.check(oldest, kNow, rest), Check::Replayed);
}

TEST_F(Keys, TrustedKeysThatOthersCanWriteAreRefusedAndChangesAreReadAgain)
{
    const QString folder = dir.filePath(QStringLiteral("etc"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString path = folder + QStringLiteral("/trusted-keys");
    const auto write = [&](const QByteArray &content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    };
    // Three lines: admin with no option, other as messages-only, and other again with an unknown
    // option, which must drop that third line.
    write(publicLine(admin, QStringLiteral("admin")).toUtf8() + "\nmessages-only " +
          publicLine(other, QStringLiteral("scheduler")).toUtf8() + "\nmessages-only,no-such ed25519 " +
          other.publicKey.toBase64() + " typo\n");
    ::chmod(QFile::encodeName(path).constData(), 0644);

    TrustedKeysFile file(path);
    QStringList problems;
    ASSERT_TRUE(file.refresh(problems));
    ASSERT_EQ(file.keys().size(), 2);
    EXPECT_FALSE(file.keys()[0].messagesOnly);
    EXPECT_TRUE(file.keys()[1].messagesOnly);
    EXPECT_EQ(file.keys()[1].comment, QStringLiteral("scheduler"));
    // An option not understood drops the key rather than its restriction.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral(":3: unknown option \"no-such\"")))
        << problems[0].toStdString();
    problems.clear();
    // With nothing changed since the last look, refresh returns false.
    EXPECT_FALSE(file.refresh(problems));

    // The messages-only key verifies, and says it may not command.
    Verifier verifier(file.keys());
    QByteArray rest;
    bool control = true;
    // The optional last argument reports whether the key may send control commands. A
    // messages-only key verifies but sets it false.
    EXPECT_EQ(verifier.check(bytes(sign(QStringLiteral("usr|pc07|sched|1.rtf"), other, kNow)), kNow, rest,
                             &control),
              Check::Verified);
    EXPECT_FALSE(control);
    EXPECT_EQ(
        verifier.check(bytes(sign(QStringLiteral("ctu|pc07|reboot|"), admin, kNow)), kNow, rest, &control),
        Check::Verified);
    EXPECT_TRUE(control);

    // Writable by others, the file or its folder: refused, naming the mode.
    for (const auto &[target, mode, shown] :
         {std::tuple{path, 0666, "0666"}, std::tuple{path, 0664, "0664"}, std::tuple{folder, 0777, "0777"}}) {
        SCOPED_TRACE(shown);
        ::chmod(QFile::encodeName(target).constData(), mode_t(mode));
        problems.clear();
        ASSERT_TRUE(file.refresh(problems));
        EXPECT_TRUE(file.keys().isEmpty());
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].contains(QStringLiteral("mode %1").arg(QLatin1String(shown))))
            << problems[0].toStdString();
        EXPECT_TRUE(problems[0].contains(target)) << problems[0].toStdString();
        ::chmod(QFile::encodeName(path).constData(), 0644);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }

    // A revoked key is gone at the next look; a file replaced by another is read too.
    problems.clear();
    // With the modes restored, both keys come back.
    ASSERT_TRUE(file.refresh(problems));
    EXPECT_EQ(file.keys().size(), 2);
    write(publicLine(other, QStringLiteral("new admin")).toUtf8() + "\n");
    ASSERT_TRUE(file.refresh(problems));
    ASSERT_EQ(file.keys().size(), 1);
    EXPECT_EQ(file.keys()[0].publicKey, other.publicKey);
    const QString replacement = folder + QStringLiteral("/trusted-keys.new");
    // The copy has the same content, but it is a different file in the same place, and refresh
    // still reports a change.
    QFile::copy(path, replacement);
    QFile::remove(path);
    QFile::rename(replacement, path);
    EXPECT_TRUE(file.refresh(problems));
    QFile::remove(path);
    // Once the file is deleted, refresh reports a change and leaves no trusted keys.
    EXPECT_TRUE(file.refresh(problems));
    EXPECT_TRUE(file.keys().isEmpty());
}

} // namespace
