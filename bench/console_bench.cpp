// The administration console over a full directory: 999 profiles and 32 named groups. Times
// the console from the password's Accept (the Argon2id check of a stored password, the
// console built, loaded and shown) until its window is exposed, and one keystroke in the find
// box of the profile list. Opens no sockets.

#include "admin/frmCorvidelSystem.h"
#include "dialogs/frmCorvidelPassword.h"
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
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <utility>

using namespace corvidel;

namespace {

constexpr int kProfiles = 999;
const QString kPassword = QStringLiteral("Corvid-Admin-1");

// A data folder with a full profile file, every group named, a stored password and the control
// code's default stored.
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
        // The control code's default hash, as a site's first console open stores it.
        QString code;
        modCorvidel::IniControlCode(st, QStringLiteral("get"), code);
    }

    QTemporaryDir dir;
    ScriptedMessageBox box;
    Station st;
    Endpoint winSock; // never bound: nothing is sent
};

// Runs `then` once the first expose of `w`'s window has been handled, its first paint included.
class ExposeWatch : public QApplication
{
public:
    using QApplication::QApplication;

    void watch(QWidget *w, std::function<void()> then)
    {
        m_watched = w;
        m_then = std::move(then);
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool handled = QApplication::notify(receiver, event);
        if (m_watched && event->type() == QEvent::Expose && receiver == m_watched->windowHandle() &&
            m_watched->windowHandle()->isExposed()) {
            m_watched = nullptr;
            std::exchange(m_then, {})();
        }
        return handled;
    }

private:
    QWidget *m_watched = nullptr;
    std::function<void()> m_then;
};

ExposeWatch *app()
{
    return static_cast<ExposeWatch *>(QCoreApplication::instance());
}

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

// The real path from the prompt's Accept, as the main window's menu opens the console: the prompt
// shown over the main window, the right password typed, Accept clicked; timed until the console's
// window is mapped and its first paint done. With argument 1 the console's window is built while
// the password is typed and its lists read while it is checked, as the menu does; with 0 the
// console is built only after the check said yes. One open per repetition, so that the first
// repetition is the first open in the process.
void BM_AcceptToConsoleMapped(benchmark::State &state)
{
    const bool ahead = state.range(0) != 0;
    FullDirectory d;
    QWidget mainWindow;
    mainWindow.resize(640, 480);
    mainWindow.show();
    waitExposed(mainWindow);
    double opening_ms = 0, loaded_ms = 0, read_ms[2] = {};
    for (auto _ : state) {
        QElapsedTimer t;
        qint64 took = -1;
        std::unique_ptr<frmCorvidelSystem> built;
        ConsoleOpening opening;
        opening.open = [&] {
            opening_ms += t.nsecsElapsed() / 1e6;
            std::unique_ptr<frmCorvidelSystem> console = std::move(built);
            if (console)
                console->loadRest();
            else
                console = std::make_unique<frmCorvidelSystem>(d.st, d.winSock, &mainWindow, nullptr, nullptr);
            loaded_ms += t.nsecsElapsed() / 1e6;
            app()->watch(console.get(), [&] {
                took = t.nsecsElapsed();
                console->done(QDialog::Rejected);
            });
            console->exec();
        };
        opening.discard = [&] { built.reset(); };
        if (ahead) {
            opening.prepare = [&] {
                built = std::make_unique<frmCorvidelSystem>(d.st, d.winSock, &mainWindow, nullptr, nullptr,
                                                            frmCorvidelSystem::Loading::Ahead);
            };
            opening.readAhead = [&] {
                read_ms[0] += t.nsecsElapsed() / 1e6;
                built->readListsAhead();
                read_ms[1] += t.nsecsElapsed() / 1e6;
            };
        }
        frmCorvidelPassword prompt(d.st, &mainWindow, opening);
        prompt.show();
        waitExposed(prompt);
        // The password is being typed: the console's window is built meanwhile.
        while (ahead && !built)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        prompt.txtPassword->setText(kPassword);
        t.start();
        prompt.cmdAccept->click();
        while (took < 0 && (prompt.isVisible() || prompt.isChecking()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (took < 0)
            state.SkipWithError("the console did not open");
        state.SetIterationTime(took / 1e9);
    }
    // When the lists were read ahead (from, to), when the check had said yes (the prompt
    // hidden), and when the console was loaded.
    state.counters["checked_ms"] = opening_ms / state.iterations();
    state.counters["lists_from_ms"] = read_ms[0] / state.iterations();
    state.counters["lists_to_ms"] = read_ms[1] / state.iterations();
    state.counters["loaded_ms"] = loaded_ms / state.iterations();
}
BENCHMARK(BM_AcceptToConsoleMapped)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Where the console's own time goes, one open per repetition: built and loaded (the
// constructor), then shown until mapped and painted; over a full directory and over an empty
// profile file (the difference is what listing 999 rows costs).
void BM_ConsoleParts(benchmark::State &state)
{
    FullDirectory d;
    if (state.range(0) == 0)
        QFile::resize(usrFilePath(d.st.gsDataPath), 0);
    QWidget mainWindow;
    mainWindow.resize(640, 480);
    mainWindow.show();
    waitExposed(mainWindow);
    double built = 0, shown = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        frmCorvidelSystem console(d.st, d.winSock, &mainWindow, nullptr, nullptr);
        const qint64 ctor = t.nsecsElapsed();
        qint64 mapped = -1;
        app()->watch(&console, [&] {
            mapped = t.nsecsElapsed();
            console.done(QDialog::Rejected);
        });
        console.exec();
        built += ctor / 1e6;
        shown += (mapped - ctor) / 1e6;
        state.SetIterationTime(mapped / 1e9);
    }
    state.counters["built_ms"] = built / state.iterations();
    state.counters["shown_ms"] = shown / state.iterations();
}
BENCHMARK(BM_ConsoleParts)->Arg(999)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
    ExposeWatch app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
