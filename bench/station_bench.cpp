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
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

using namespace corvidel;

namespace {

constexpr quint16 kPort = 5891;

bool onlyLoopbackUp()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if ((i.flags() & QNetworkInterface::IsUp) && !(i.flags() & QNetworkInterface::IsLoopBack))
            return false;
    }
    return true;
}

// Another process floods the port on 127.0.0.1 with `count` copies of `text`, as fast as it can.
pid_t flood(const QByteArray &text, int count)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count; ++i)
        sendto(s, text.constData(), size_t(text.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    _exit(0);
}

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
    qint64 handled = 0, addressedCount = 0;
    QObject::connect(&endpoint, &Endpoint::datagramReceived, [&](const QByteArray &bytes) {
        const ParsedDatagram d = ParsedDatagram::fromBytes(bytes);
        ++handled;
        if (d.isEmpty())
            return;
        if (std::holds_alternative<receive::NewMessage>(receive::decide(st, d, index)))
            ++addressedCount;
    });
    const QByteArray text = datagram::usr(addressed ? QStringLiteral("bravo") : QStringLiteral("charlie"),
                                          QStringLiteral("alpha"), QStringLiteral("20261213090000.rtf"))
                                .toLatin1();
    const int count = int(state.range(0));
    qint64 total = 0;
    for (auto _ : state) {
        handled = 0;
        const pid_t child = flood(text, count);
        QElapsedTimer quiet;
        quiet.start();
        qint64 last = -1;
        // Until all arrived, or 200 ms without one (the flood outran the socket's buffer).
        while (handled < count && quiet.elapsed() < 200) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (handled != last) {
                last = handled;
                quiet.restart();
            }
        }
        waitpid(child, nullptr, 0);
        total += handled;
        state.counters["lost"] = double(count - handled);
    }
    state.counters["datagrams/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
    state.counters["addressed"] = double(addressedCount);
}

void BM_DispatchNoneAddressed(benchmark::State &state) { dispatch(state, false); }
void BM_DispatchAllAddressed(benchmark::State &state) { dispatch(state, true); }

// The station's own record is the last of 999.
void BM_ProfileLookup999(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = usrFilePath(dir.path());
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
        if (recNo != 999)
            state.SkipWithError("record not found");
    }
}

// 10,000 message files, half of them expired.
void BM_PurgeMsgFiles10000(benchmark::State &state)
{
    const QDateTime now(QDate(2026, 12, 13), QTime(8, 30));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ScriptedMessageBox box;
        Station st(box, Identity{QStringLiteral("admin"), QStringLiteral("alpha")}, [now] { return now; });
        st.gsDataPath = dir.path();
        st.gsMsgPath = dir.filePath(QStringLiteral("Messages"));
        QDir().mkpath(st.gsMsgPath);
        for (int i = 0; i < 10000; ++i) {
            const QString day = i % 2 ? QStringLiteral("20261212") : QStringLiteral("20261101");
            QFile f(st.gsMsgPath + QStringLiteral("/%1%2.rtf").arg(day).arg(i, 6, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
            f.write("{\\rtf1 x}");
        }
        state.ResumeTiming();
        int announced = 0;
        const purge::Result r = purge::PurgeMsgFiles(st, [&](const QString &) { ++announced; });
        benchmark::DoNotOptimize(announced);
        state.PauseTiming();
        if (r.purged.size() != 5000)
            state.SkipWithError("wrong number purged");
        dir.remove();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_DispatchNoneAddressed)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DispatchAllAddressed)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProfileLookup999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PurgeMsgFiles10000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
