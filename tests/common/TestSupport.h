#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/types.h>

namespace corvidel::test {

// Whole-file helpers for tests that compare bytes exactly.
QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &bytes);

// Runs the event loop until `done` holds or `ms` pass; returns whether it held.
bool waitFor(const std::function<bool()> &done, int ms = 5000);

// For tests of who may write what. Root, and a user with capabilities in the test's user
// namespace, are not stopped by permission bits, so `work` runs in a child process without
// them: root drops to the unprivileged user 65534, anyone else drops every capability.
// Returns what `work` returned (-1 when the child did not end normally).
int asUnprivileged(const std::function<int()> &work);
// What asUnprivileged does in its child, for a child process started otherwise (in a
// QProcess's child modifier, before it runs a program): whether it succeeded.
bool dropPrivileges();
// A group other than the effective one that this process may give its files (as root 65534,
// else one of its supplementary groups); nothing when there is none.
std::optional<gid_t> otherGroup();
// A temporary folder that the unprivileged user of asUnprivileged can reach.
std::unique_ptr<QTemporaryDir> reachableTempDir();

// Ends the test program when a test hangs (a station stalled on a huge file, a blocking open),
// so that it fails the test instead of stopping the run; no timing is measured.
class Watchdog
{
public:
    explicit Watchdog(int seconds);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The same watchdog under the name some tests know it by.
using HangWatchdog = Watchdog;

// The session's locale for one test, as QLocale() gives it; the one before comes back after.
class SessionLocale
{
public:
    explicit SessionLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~SessionLocale() { QLocale::setDefault(m_before); }
    SessionLocale(const SessionLocale &) = delete;
    SessionLocale &operator=(const SessionLocale &) = delete;

private:
    QLocale m_before;
};

} // namespace corvidel::test
