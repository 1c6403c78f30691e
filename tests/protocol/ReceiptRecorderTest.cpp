#include "protocol/ReceiptRecorder.h"
#include "TestSupport.h"
#include "platform/FileLock.h"
#include "protocol/SentMessages.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

using S = SentMessages::ReadState;

S stateOf(const QString &path, const QString &reader)
{
    SentMessages sent(path);
    if (sent.load() || sent.messages().isEmpty())
        return S::Unread;
    for (const SentMessages::Reader &r : sent.messages().at(0).readers)
        if (r.login == reader)
            return r.state;
    return S::Unread;
}

} // namespace

// While the lock is held, receipts wait: the unverified ones up to the bound, verified ones
// past it; a verified receipt for a reader outweighs an unverified one that waits; none that
// waited is lost once the lock is let go, and the window hears of it once per batch.
TEST(ReceiptRecorder, WaitsForTheLockBoundedAndLosesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sent-messages"));
    const QString file = QStringLiteral("20261213100000.rtf");
    const QDateTime at = QDateTime::currentDateTime();
    ASSERT_FALSE(SentMessages::recordSent(
        path, file, at, {QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("eve")}));
    const int fd = ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto holder = std::make_unique<FileLock>();
    ASSERT_FALSE(holder->acquire(fd, path));

    int recorded = 0;
    {
        ReceiptRecorder recorder(path);
        QObject::connect(&recorder, &ReceiptRecorder::recorded, [&] { ++recorded; });
        recorder.post(file, QStringLiteral("ann"), at, false);
        recorder.post(file, QStringLiteral("ann"), at, true);
        recorder.post(file, QStringLiteral("bob"), at, false);
        // Twice the bound: the thread takes at most one batch before the lock keeps it waiting.
        for (int i = 0; i < 2 * ReceiptRecorder::MaxWaiting + 10; ++i)
            recorder.post(QStringLiteral("forged%1.rtf").arg(i), QStringLiteral("mallory"), at, false);
        recorder.post(file, QStringLiteral("eve"), at, true);
        EXPECT_GE(recorder.dropped(), 10);
        EXPECT_EQ(stateOf(path, QStringLiteral("ann")), S::Unread);

        holder.reset();
        ::close(fd);
        EXPECT_TRUE(
            waitFor([&] { return recorded > 0 && stateOf(path, QStringLiteral("eve")) == S::Read; }, 20000));
        EXPECT_EQ(stateOf(path, QStringLiteral("ann")), S::Read);
        EXPECT_EQ(stateOf(path, QStringLiteral("bob")), S::Unverified);
    }
    SentMessages sent(path);
    ASSERT_FALSE(sent.load());
    EXPECT_EQ(sent.messages().size(), 1);
}
