/*
 * Runs two copies of the shared writer program at once against one file and checks that neither
 * loses the other's writes. The cases are settings keys written side by side, a counter read and
 * written under one lock, and profiles added to the user file. The writer's path comes from the
 * SHARED_WRITER build definition, and each run's scratch folder is removed with its QTemporaryDir.
 */
#include "directory/UsrFile.h"
#include "platform/ProfileFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace corvidel;

namespace {

const QString kWriter = QStringLiteral(SHARED_WRITER);

// Memory-backed where the machine has it: each settings write syncs the file to disk, and the
// test is about the writers' order, not the disk.
std::unique_ptr<QTemporaryDir> scratchDir()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/corvidel-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

// Runs two writer processes at once and waits for both.
void runTwo(const QStringList &first, const QStringList &second)
{
    // Both processes start before either is waited on, so their writes overlap. The error channel
    // is forwarded so that a writer's fault message shows in the test output.
    QProcess a, b;
    a.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    b.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    a.start(kWriter, first);
    b.start(kWriter, second);
    // Each writer gets up to 120000 ms. A writer exits 0 only when every one of its writes
    // succeeded.
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(b.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
}

TEST(SharedWrites, TwoStationsWritingSettingsKeysAtOnceKeepBothKeys)
{
    const auto scratch = scratchDir();
    const QTemporaryDir &dir = *scratch;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("CorvidelSys.ini"));
    test::writeAll(file, "[WinSock]\r\nPort=5891\r\n");
    // Each process writes its key 1000 times, counting up, so the last value of each key is 1000.
    runTwo({QStringLiteral("ini"), file, QStringLiteral("A"), QStringLiteral("1000")},
           {QStringLiteral("ini"), file, QStringLiteral("B"), QStringLiteral("1000")});
    const QByteArray text = test::readAll(file);
    // The existing section stays first. The [Test] keys may come in either order, and lines end in
    // CRLF.
    EXPECT_TRUE(text == "[WinSock]\r\nPort=5891\r\n[Test]\r\nA=1000\r\nB=1000\r\n" ||
                text == "[WinSock]\r\nPort=5891\r\n[Test]\r\nB=1000\r\nA=1000\r\n")
        << text.toStdString();
    // No temporary file of a replacement is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("CorvidelSys.ini")});
}

// Read and written under one lock: what the backup's generation counter relies on.
TEST(SharedWrites, TwoStationsCountingOnOneKeyLoseNoCount)
{
    const auto scratch = scratchDir();
    const QString file = scratch->filePath(QStringLiteral("CorvidelSys.ini"));
    // The file does not exist yet. The 500 increments from each process must add up to 1000.
    runTwo({QStringLiteral("count"), file, QStringLiteral("Backup"), QStringLiteral("500")},
           {QStringLiteral("count"), file, QStringLiteral("Backup"), QStringLiteral("500")});
    EXPECT_EQ(test::readAll(file), "[Test]\r\nBackup=1000\r\n");
}

TEST(SharedWrites, TwoConsolesAddingProfilesAtOnceNeverShareARecord)
{
    const auto scratch = scratchDir();
    ASSERT_TRUE(scratch->isValid());
    const QString file = usrFilePath(scratch->path());
    constexpr int kEach = 150;
    runTwo({QStringLiteral("usr"), file, QStringLiteral("ann"), QString::number(kEach)},
           {QStringLiteral("usr"), file, QStringLiteral("bob"), QString::number(kEach)});
    QList<UsrRecEntry> entries;
    ASSERT_FALSE(UsrRecLst(file, entries));
    int count = 0;
    // usrRecCount counts records in the file, free or not.
    ASSERT_FALSE(usrRecCount(file, count));
    EXPECT_EQ(count, 2 * kEach);
    QSet<QString> logins;
    for (const UsrRecEntry &e : entries) {
        logins.insert(e.login);
        // Each Id matches its record number, and logins are unique across all 300 records, so no
        // record was written by both consoles.
        EXPECT_EQ(e.id, UsrRec::recordId(e.recNo));
    }
    EXPECT_EQ(entries.size(), 2 * kEach);
    EXPECT_EQ(logins.size(), 2 * kEach);
}

} // namespace
