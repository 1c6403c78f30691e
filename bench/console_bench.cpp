// The administration console over a full directory: 999 profiles and 32 named groups. Times
// the console from the password's Accept (the Argon2id check of a stored password, the
// console built, loaded and shown) until its window is exposed, and one keystroke in the find
// box of the profile list. Opens no sockets.

#include "admin/frmCorvidelSystem.h"
#include "directory/GrpFile.h"
#include "directory/UsrFile.h"
#include "platform/ScriptedMessageBox.h"
#include "protocol/Endpoint.h"
#include "settings/Station.h"
#include "settings/modCorvidel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvidel;

namespace {

constexpr int kProfiles = 999;
const QString kPassword = QStringLiteral("Corvid-Admin-1");

// A data folder with a full profile file, every group named and a stored password.
struct FullDirectory
{
    FullDirectory() : st(box)
    {
        st.gsDataPath = dir.path();
        st.gsProfileType = QStringLiteral("login");
        QByteArray usr;
        for (int n = 1; n <= kProfiles; ++n) {
            UsrRec rec = UsrRec::freeRecord(n);
            rec.Mode = n % 7 ? QStringLiteral("c") : QStringLiteral("a");
            rec.Notify = QStringLiteral("p");
            rec.setGroups(QStringLiteral("x") + QString(31, QLatin1Char(n % 3 ? 'o' : 'x')));
            rec.SndList = QStringLiteral("y");
            rec.FrmSiz = QStringLiteral("n");
            // Logins spread over the alphabet, as a site's would be.
            rec.Login = QStringLiteral("%1%2user%3")
                            .arg(QChar(u'a' + (n * 7) % 26))
                            .arg(QChar(u'a' + (n * 11) % 26))
                            .arg(n);
            rec.Desc = QStringLiteral("Person number %1 of the site").arg(n);
            usr += rec.toBytes();
        }
        QFile f(usrFilePath(st.gsDataPath));
        f.open(QIODevice::WriteOnly);
        f.write(usr);
        f.close();
        QStringList loaded(GrpRec::GroupCount), named;
        GrpRecLst(grpFilePath(st.gsDataPath), loaded);
        for (int n = 1; n <= GrpRec::GroupCount; ++n)
            named.append(n == 1 ? QStringLiteral("All Users") : QStringLiteral("Group number %1").arg(n));
        GrpRecUpd(grpFilePath(st.gsDataPath), loaded, named);
        modCorvidel::SetTypedPassword(st, kPassword);
        modCorvidel::IniPassword(st, QStringLiteral("set"));
    }

    QTemporaryDir dir;
    ScriptedMessageBox box;
    Station st;
    Endpoint winSock; // never bound: nothing is sent
};

void waitExposed(QWidget &w)
{
    while (!(w.windowHandle() && w.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_AcceptToConsoleExposed(benchmark::State &state)
{
    FullDirectory d;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // What Accept does: the prompt read the password when it opened; Accept checks it.
        modCorvidel::IniPassword(d.st, QStringLiteral("get"));
        if (!modCorvidel::PasswordMatches(d.st, kPassword))
            state.SkipWithError("password refused");
        auto console = std::make_unique<frmCorvidelSystem>(d.st, d.winSock, nullptr, nullptr, nullptr);
        console->show();
        waitExposed(*console);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        console->close();
    }
}
BENCHMARK(BM_AcceptToConsoleExposed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The stored password's check alone: what Accept costs before the console starts to load.
void BM_PasswordCheck(benchmark::State &state)
{
    FullDirectory d;
    modCorvidel::IniPassword(d.st, QStringLiteral("get"));
    for (auto _ : state)
        benchmark::DoNotOptimize(modCorvidel::PasswordMatches(d.st, kPassword));
}
BENCHMARK(BM_PasswordCheck)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_ConsoleExposedWithoutPasswordCheck(benchmark::State &state)
{
    FullDirectory d;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto console = std::make_unique<frmCorvidelSystem>(d.st, d.winSock, nullptr, nullptr, nullptr);
        console->show();
        waitExposed(*console);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        console->close();
    }
}
BENCHMARK(BM_ConsoleExposedWithoutPasswordCheck)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// One key typed into the find box: the list unselected, the first login beginning with the
// text found, selected and scrolled to. Alternates a letter and Backspace; each is one
// keystroke, and both are timed.
void BM_FindKeystroke(benchmark::State &state)
{
    FullDirectory d;
    frmCorvidelSystem console(d.st, d.winSock, nullptr, nullptr, nullptr);
    console.show();
    waitExposed(console);
    QLineEdit *find = console.txtFind;
    find->setText(QStringLiteral("q"));
    // Far down the list: the search walks most of it.
    const int letters[] = {Qt::Key_Y, Qt::Key_Z, Qt::Key_W};
    int i = 0;
    for (auto _ : state) {
        const int key = letters[i++ % 3];
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key).toLower()));
        QApplication::sendEvent(find, &press);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(find, &back);
        QCoreApplication::processEvents();
    }
    state.counters["per_keystroke_us"] = benchmark::Counter(
        2.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    console.close();
}
BENCHMARK(BM_FindKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
