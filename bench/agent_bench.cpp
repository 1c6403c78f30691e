// The talking character: the time from ShowAgent to the character's first frame painted, and
// the memory the process holds once the character has unloaded, against the idle figure of a
// real station window. Needs a display (run under Xvfb, see README.md) and, since the station
// binds its port and says it has started, a network namespace (tests/isolated); without a
// sound server it speaks silently.
//   agent_bench [program folder] [announcements]

#include "app/Agent.h"
#include "app/frmCorvidel.h"
#include "directory/UsrFile.h"
#include "platform/ScriptedMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QMap>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

#include <algorithm>
#include <cstdio>

using namespace corvidel;

namespace {

// A figure of /proc/self/status in KiB: VmRSS, RssAnon (the process's own pages), RssFile
// (mapped files: libraries and fonts, shared and given back under pressure).
long statusKiB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct Memory
{
    long rss = statusKiB("VmRSS:");
    long anon = statusKiB("RssAnon:");
    long file = statusKiB("RssFile:");
    long heap = long((mallinfo2().uordblks + mallinfo2().hblkhd) / 1024); // malloc'd, in use
};

// Resident KiB of each mapped file, to see which ones the character brought in.
QMap<QString, long> residentByFile()
{
    QMap<QString, long> out;
    QFile f(QStringLiteral("/proc/self/smaps"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QString current;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w.size() >= 6 && w[0].contains('-'))
            current = QString::fromUtf8(w[5]);
        else if (w.size() >= 2 && w[0] == "Rss:" && !current.isEmpty())
            out[current] += w[1].toLong();
    }
    return out;
}

// Lets events run for `ms` (settles the X connection and deferred deletes).
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString appPath =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath();
    const int runs = argc > 2 ? atoi(argv[2]) : 10;
    // An administrator's station on a data folder of its own, its window shown.
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("data"));
    QDir().mkpath(data + QStringLiteral("/Messages"));
    QDir().mkpath(folder.filePath(QStringLiteral("run")));
    qputenv("XDG_RUNTIME_DIR", folder.filePath(QStringLiteral("run")).toLocal8Bit());
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const QString ini = folder.filePath(QStringLiteral("Corvidel.ini"));
    int recNo = 0;
    if (!write(ini, "[DataPath]\r\nPath=data\r\n") ||
        !write(data + QStringLiteral("/CorvidelSys.ini"), "[WinSock]\r\nPort=47391\r\n") ||
        UsrRecAdd(usrFilePath(data),
                  {QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("y"), QStringLiteral("n"),
                   QStringLiteral("bench"), QStringLiteral("Bench"), usrMembership({})},
                  recNo)) {
        std::fprintf(stderr, "cannot make the station's data folder\n");
        return 1;
    }
    ScriptedMessageBox box;
    Station st(box, Identity{QStringLiteral("bench"), QStringLiteral("pc1")});
    frmCorvidel station(st, {ini, appPath});
    if (const int code = station.Form_Load()) {
        std::fprintf(stderr, "the station did not start (%d)\n", code);
        return 1;
    }
    station.PopUpForm();
    settle(1000);
    const Memory idle;
    const QMap<QString, long> idleFiles = residentByFile();
    std::printf("idle station: RSS %ld KiB (anonymous %ld, files %ld), malloc'd %ld KiB\n", idle.rss,
                idle.anon, idle.file, idle.heap);

    agent::Announcer &a = agent::announcer(appPath + QLatin1Char('/'));
    QElapsedTimer clock;
    qint64 firstFrameMs = -1;
    bool unloaded = false;
    QObject::connect(&a, &agent::Announcer::firstFrame, [&] { firstFrameMs = clock.nsecsElapsed() / 1000; });
    QObject::connect(&a, &agent::Announcer::unloaded, [&] { unloaded = true; });
    QList<qint64> times;
    for (int i = 0; i < runs; ++i) {
        firstFrameMs = -1;
        unloaded = false;
        clock.start();
        ShowAgent(&station, appPath + QLatin1Char('/'), QStringLiteral("corvid"), 1,
                  QStringLiteral("Please save your work, the server restarts in five minutes"));
        while (!unloaded)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        times << firstFrameMs;
        settle(300);
        const Memory m;
        std::printf(
            "announcement %d: first frame after %.1f ms; after unload RSS %+ld KiB (anonymous %+ld, files "
            "%+ld), malloc'd %+ld KiB\n",
            i + 1, firstFrameMs / 1000.0, m.rss - idle.rss, m.anon - idle.anon, m.file - idle.file,
            m.heap - idle.heap);
    }
    // With CORVIDEL_BENCH_MAPS set: which mapped files grew, largest first.
    if (qEnvironmentVariableIsSet("CORVIDEL_BENCH_MAPS")) {
        const QMap<QString, long> now = residentByFile();
        QList<QPair<long, QString>> grown;
        for (auto it = now.begin(); it != now.end(); ++it)
            if (const long d = it.value() - idleFiles.value(it.key()); d != 0)
                grown << qMakePair(d, it.key());
        std::sort(grown.begin(), grown.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
        for (const auto &g : grown)
            std::printf("  %+6ld KiB %s\n", g.first, qPrintable(g.second));
    }
    if (times.isEmpty())
        return 0;
    const qint64 cold = times.first();
    std::sort(times.begin(), times.end());
    std::printf("first frame: first announcement %.1f ms, median %.1f ms, worst %.1f ms\n", cold / 1000.0,
                times.at(times.size() / 2) / 1000.0, times.last() / 1000.0);
    return 0;
}
