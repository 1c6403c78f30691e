/*
 * Implements the shared test helpers: whole-file reads and writes, an event-pumping wait, work run
 * in a forked child without privileges, a second group and a temporary folder others can reach,
 * and a watchdog. The watchdog's thread and its owner share one State and hand over the stop flag
 * under its mutex.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <grp.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvidel::test {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Pending events are handled for at most 20 ms, then a 1 ms sleep, before done() is tested
        // again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

bool dropPrivileges()
{
    constexpr id_t nobody = 65534;
    if (::geteuid() == 0) {
        // Groups go first and the user id last: once the uid is no longer root, the group changes
        // would be refused.
        return ::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0 &&
               ::setresuid(nobody, nobody, nobody) == 0;
    }
    // An ordinary user may still hold capabilities in the test's user namespace.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 takes two data blocks; zeroed, they clear the effective, permitted and inheritable
    // sets of the calling thread (pid 0 in the header).
    __user_cap_data_struct none[2] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

int asUnprivileged(const std::function<int()> &work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // _exit skips the child's atexit handlers and static destructors; only the low eight bits
        // of the status survive, so work returning 256 reads as 0.
        if (!dropPrivileges())
            ::_exit(125);
        ::_exit(work());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::optional<gid_t> otherGroup()
{
    const gid_t own = ::getegid();
    if (::geteuid() == 0)
        return own == 65534 ? gid_t(65533) : gid_t(65534);
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i) {
        if (groups[i] != own)
            return groups[i];
    }
    return std::nullopt;
}

std::unique_ptr<QTemporaryDir> reachableTempDir()
{
    auto dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/corvidel-test-XXXXXX"));
    ::chmod(QFile::encodeName(dir->path()).constData(), 0755);
    return dir;
}

struct Watchdog::State
{
    std::mutex mutex;
    std::condition_variable done;
    bool stop = false;
    std::thread thread;
};

Watchdog::Watchdog(int seconds) : m_state(std::make_unique<State>())
{
    m_state->thread = std::thread([state = m_state.get(), seconds] {
        std::unique_lock lock(state->mutex);
        // The predicate is read under the lock, so a stop set before the thread starts waiting is
        // not lost; a timeout ends the process at once with status 3, skipping all destructors.
        if (!state->done.wait_for(lock, std::chrono::seconds(seconds), [state] { return state->stop; })) {
            std::fprintf(stderr, "Watchdog: the test hung for %d s\n", seconds);
            std::_Exit(3);
        }
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->done.notify_one();
    m_state->thread.join();
}

} // namespace corvidel::test
