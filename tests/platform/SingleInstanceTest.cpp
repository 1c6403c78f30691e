// The one-copy lock's fallback folder, which lives where every user can create files.

#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvidel;

namespace {

class LockFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime folder is unset and TMPDIR points at a private temporary folder, so the lock
        // uses the fallback folder "corvidel-<uid>" inside it.
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        savedTmp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        folder = tmp.filePath(QStringLiteral("corvidel-%1").arg(::getuid()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTmp);
    }
    // The instance lives only for the call, so this tells whether the lock could be taken at that
    // moment, without holding it afterwards.
    static SingleInstance::Outcome acquire()
    {
        SingleInstance instance;
        return instance.tryAcquire();
    }

    QTemporaryDir tmp;
    QString folder;
    QByteArray savedRuntime, savedTmp;
};

TEST_F(LockFolder, IsMadePrivateAndThenUsed)
{
    SingleInstance first;
    ASSERT_EQ(first.tryAcquire(), SingleInstance::Outcome::Acquired);
    struct stat info
    {
    };
    // lstat is used so that a link in place of the folder would be seen as a link. The mode must
    // be exactly 0700.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(first.lockPath(), folder + QStringLiteral("/corvidel.lock"));
    // first still holds the lock, so a second instance in the same process is told the program is
    // already running.
    EXPECT_EQ(acquire(), SingleInstance::Outcome::AlreadyRunning);
}

TEST_F(LockFolder, AnyOtherFolderIsRefused)
{
    QTemporaryDir elsewhere;
    const struct
    {
        const char *name;
        std::function<void()> make;
    } cases[] = {
        {"open to the group and others",
         [&] {
             QDir().mkdir(folder);
             ::chmod(QFile::encodeName(folder), 0755);
         }},
        {"a file",
         [&] {
             QFile f(folder);
             f.open(QIODevice::WriteOnly);
         }},
        {"a link to a private folder",
         [&] {
             ::chmod(QFile::encodeName(elsewhere.path()), 0700);
             QFile::link(elsewhere.path(), folder);
         }},
    };
    // Each case builds one kind of bad entry at the folder path. The entry must be refused with
    // the folder named, no lock may appear in the link's target, and the entry is removed before
    // the next case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        SingleInstance instance;
        EXPECT_EQ(instance.tryAcquire(), SingleInstance::Outcome::UnsafeFolder);
        EXPECT_TRUE(instance.problem().contains(folder)) << instance.problem().toStdString();
        EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("corvidel.lock"))));
        QFile::remove(folder);
        QDir(folder).removeRecursively();
    }
}

TEST_F(LockFolder, TheLockEndsWithItsProcessHoweverItEnds)
{
    // The pipe lets the child say whether it got the lock, before the parent tries to take it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance held;
        const char answer = held.tryAcquire() == SingleInstance::Outcome::Acquired ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause(); // until killed, with no chance to clean up
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(answer, 'y');
    EXPECT_EQ(acquire(), SingleInstance::Outcome::AlreadyRunning);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(acquire(), SingleInstance::Outcome::Acquired);
}

TEST_F(LockFolder, APlantedLinkIsNotFollowed)
{
    QTemporaryDir elsewhere;
    QDir().mkdir(folder);
    ::chmod(QFile::encodeName(folder), 0700);
    const QString target = elsewhere.filePath(QStringLiteral("victim"));
    // The folder itself is private, but the lock name inside it is a link to a path that does not
    // exist yet. Following the link would create that path.
    ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/corvidel.lock")));
    SingleInstance instance;
    EXPECT_EQ(instance.tryAcquire(), SingleInstance::Outcome::UnsafeFolder);
    EXPECT_TRUE(instance.problem().contains(QStringLiteral("corvidel.lock")))
        << instance.problem().toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(LockFolder, AFolderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder away";
    QDir().mkdir(folder);
    ::chmod(QFile::encodeName(folder), 0700);
    // Only root can hand the folder to another user's id. A private folder owned by someone else
    // is refused all the same.
    ASSERT_EQ(::chown(QFile::encodeName(folder), 65534, 65534), 0);
    EXPECT_EQ(acquire(), SingleInstance::Outcome::UnsafeFolder);
}

} // namespace
