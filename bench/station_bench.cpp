// The receiving station's hot paths, in process: datagrams through the real socket into the
// dispatcher, a profile lookup in a full profile file, and the start-up purge of a big folder.
// The socket benchmarks send only on loopback and refuse to run unless loopback is the only
// interface up: run them through tests/isolated (see README.md).

#include "directory/UsrFile.h"
#include "platform/ScriptedMessageBox.h"
#include "protocol/Datagram.h"
#include "protocol/Endpoint.h"
#include "protocol/MessageIndex.h"
#include "protocol/Purge.h"
#include "protocol/Receiver.h"
#include "settings/Station.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInterface>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <csignal>
#include <sched.h>
#include <sys/mman.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <new>

using namespace corvidel;

namespace {

// The port the station binds and the flooding process sends to on 127.0.0.1.
constexpr quint16 kPort = 5891;

// Returns false at the first interface that is up and is not loopback; with no such interface, or
// an empty list, it returns true.
bool onlyLoopbackUp()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if ((i.flags() & QNetworkInterface::IsUp) && !(i.flags() & QNetworkInterface::IsLoopBack))
            return false;
    }
    return true;
}

// Shared with the flooding process: how many datagrams the station has handled, so that the
// flood stays at most kWindow ahead of it and no datagram is lost to a full socket buffer.
struct FloodShare
{
    // The station side stores with release and the flooding side loads with acquire; the counter
    // lives in shared memory, so both processes see the same value after fork.
    std::atomic<qint64> handled{0};
};
// A burst is sent only while sent minus handled is at most kWindow - kBurst (224), so at most 256
// datagrams are ever in flight.
constexpr int kWindow = 256;
constexpr int kBurst = 32;

// An anonymous MAP_SHARED mapping stays the same pages in parent and child after fork; placement
// new builds the atomic in it. Gives nullptr if mmap fails, and the caller must destroy and unmap
// it.
FloodShare *newShare()
{
    void *p = mmap(nullptr, sizeof(FloodShare), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : new (p) FloodShare;
}

// Another process floods the port on 127.0.0.1 with `count` copies of `text` in bursts of
// sendmmsg, as fast as the window lets it, then sends `sentinel` once.
pid_t flood(const QByteArray &text, int count, const QByteArray &sentinel, FloodShare *share)
{
    // The parent gets the child's pid back at once; the child never returns from here and ends in
    // _exit.
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // One iovec serves all kBurst headers, so every message in a burst carries the same text.
    iovec iov{const_cast<char *>(text.constData()), size_t(text.size())};
    mmsghdr msgs[kBurst];
    for (mmsghdr &m : msgs) {
        m = {};
        m.msg_hdr.msg_name = &to;
        m.msg_hdr.msg_namelen = sizeof to;
        m.msg_hdr.msg_iov = &iov;
        m.msg_hdr.msg_iovlen = 1;
    }
    qint64 sent = 0;
    while (sent < count) {
        // Example: with sent 224 and handled 0, 224 > 224 is false and 32 more go out, reaching
        // 256; at 256 the child yields until the station catches up.
        if (sent - share->handled.load(std::memory_order_acquire) > kWindow - kBurst) {
            sched_yield();
            continue;
        }
        // The last burst is cut to what is left, e.g. 7 when 99993 of 100000 are sent; a failed
        // call sends nothing and the loop tries again.
        const int n = sendmmsg(s, msgs, unsigned(std::min<qint64>(kBurst, count - sent)), 0);
        if (n > 0)
            sent += n;
    }
    // Sent after every counted copy, so its arrival tells the station the flood is over.
    sendto(s, sentinel.constData(), size_t(sentinel.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    // _exit skips atexit handlers and static destructors, so the child does not tear down the
    // state it copied from the parent.
    _exit(0);
}

// With `addressed` the datagrams name the station's own user (bravo), otherwise another (charlie),
// so decide() runs down its two branches.
void dispatch(benchmark::State &state, bool addressed)
{
    if (!onlyLoopbackUp()) {
        state.SkipWithError("an interface but lo is up: run through tests/isolated");
        return;
    }
    ScriptedMessageBox box;
    Station st(box, Identity{QStringLiteral("bench"), QStringLiteral("bravo")});
    st.gsUserName = QStringLiteral("bravo");
    st.gsUsrGroups = QStringLiteral("x") + QString(31, QLatin1Char('o'));
    st.gsNotifyMode = QStringLiteral("p");
    st.gsUsrWavFile = QStringLiteral("None");
    st.gsShowRecent = QStringLiteral("false");
    MessageIndex index;
    Endpoint endpoint;
    if (!endpoint.bind(kPort)) {
        state.SkipWithError("cannot bind the port");
        return;
    }
    FloodShare *share = newShare();
    if (!share) {
        state.SkipWithError("no shared memory");
        return;
    }
    // The sentinel is matched byte for byte and is never counted as handled.
    const QByteArray sentinel = datagram::pur(QStringLiteral("end-of-flood.rtf")).text.toLatin1();
    qint64 handled = 0, addressedCount = 0;
    bool ended = false;
    // handled rises before parsing, even for empty datagrams, so the flood's window keeps moving
    // whatever the content.
    QObject::connect(&endpoint, &Endpoint::datagramReceived, [&](const QByteArray &bytes) {
        const ParsedDatagram d = ParsedDatagram::fromBytes(bytes);
        if (bytes == sentinel) {
            ended = true;
            return;
        }
        ++handled;
        share->handled.store(handled, std::memory_order_release);
        if (d.isEmpty())
            return;
        // Counts only the datagrams decide() turns into a new message; this total is never reset
        // between iterations.
        if (std::holds_alternative<receive::NewMessage>(receive::decide(st, d, index)))
            ++addressedCount;
    });
    const QByteArray text = datagram::usr(addressed ? QStringLiteral("bravo") : QStringLiteral("charlie"),
                                          QStringLiteral("alpha"), QStringLiteral("20261213090000.rtf"))
                                .text.toLatin1();
    const int count = int(state.range(0));
    qint64 total = 0;
    for (auto _ : state) {
        handled = 0;
        ended = false;
        // Reset before fork, so the child starts measuring its window from zero.
        share->handled.store(0);
        const pid_t child = flood(text, count, sentinel, share);
        QElapsedTimer quiet;
        quiet.start();
        qint64 last = -1;
        // Until the sentinel, or 500 ms without a datagram (something was lost after all).
        while (!ended && quiet.elapsed() < 500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (handled != last) {
                last = handled;
                quiet.restart();
            }
        }
        // A child still flooding is killed; waitpid reaps it either way.
        if (!ended)
            kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        total += handled;
        // Overwritten each iteration, so it reports the last one.
        state.counters["lost"] = double(count - handled);
    }
    // kIsRate divides the total over all iterations by the time they took.
    state.counters["datagrams/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
    state.counters["addressed"] = double(addressedCount);
    // Destroyed by hand, since placement new built it, then the mapping is released.
    share->~FloodShare();
    munmap(share, sizeof(FloodShare));
}

void BM_DispatchNoneAddressed(benchmark::State &state) { dispatch(state, false); }
void BM_DispatchAllAddressed(benchmark::State &state) { dispatch(state, true); }

// The station's own record is the last of 999.
void BM_ProfileLookup999(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = usrFilePath(dir.path());
    // Logins are padded to three digits (station001, station002, …), so the search matches only
    // the final record.
    for (int n = 1; n <= UsrRec::MaxRecords; ++n) {
        UsrRec rec = UsrRec::freeRecord(n);
        rec.Login = QStringLiteral("station%1").arg(n, 3, 10, QLatin1Char('0'));
        rec.Mode = QStringLiteral("c");
        rec.setGroups(QStringLiteral("x"));
        usrRecWrite(path, n, rec);
    }
    for (auto _ : state) {
        int recNo = 0;
        UsrRec rec;
        usrRecFind(path, QStringLiteral("station999"), recNo, &rec);
        benchmark::DoNotOptimize(recNo);
        // The expected record number is 999, the last one written.
        if (recNo != 999)
            state.SkipWithError("record not found");
    }
}

// 10,000 message files, half of them expired.
void BM_PurgeMsgFiles10000(benchmark::State &state)
{
    // The station reads this fixed moment through the clock lambda, so which files have expired
    // does not depend on the real date.
    const QDateTime now(QDate(2026, 12, 13), QTime(8, 30));
    for (auto _ : state) {
        // Creating the 10,000 files is left out of the timing; only the purge is timed.
        state.PauseTiming();
        QTemporaryDir dir;
        ScriptedMessageBox box;
        Station st(box, Identity{QStringLiteral("admin"), QStringLiteral("alpha")}, [now] { return now; });
        st.gsDataPath = dir.path();
        st.gsMsgPath = dir.filePath(QStringLiteral("Messages"));
        QDir().mkpath(st.gsMsgPath);
        for (int i = 0; i < 10000; ++i) {
            const QString day = i % 2 ? QStringLiteral("20261212") : QStringLiteral("20261101");
            // Names are day plus a six-digit index, e.g. i 42 gives 20261101000042.rtf: even
            // indexes get the older day, odd ones the day before `now`.
            QFile f(st.gsMsgPath + QStringLiteral("/%1%2.rtf").arg(day).arg(i, 6, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
            f.write("{\\rtf1 x}");
        }
        state.ResumeTiming();
        int announced = 0;
        const purge::Result r = purge::PurgeMsgFiles(st, [&](const QString &) { ++announced; });
        benchmark::DoNotOptimize(announced);
        state.PauseTiming();
        // Exactly half, 5000, must have been purged.
        if (r.purged.size() != 5000)
            state.SkipWithError("wrong number purged");
        // Removing the folder is left out of the timing as well.
        dir.remove();
        state.ResumeTiming();
    }
}

} // namespace

// Real time, because the work is shared between the event loop and the flooding child.
BENCHMARK(BM_DispatchNoneAddressed)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DispatchAllAddressed)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProfileLookup999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PurgeMsgFiles10000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // Provides the event loop that processEvents drives for the socket benchmarks.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
