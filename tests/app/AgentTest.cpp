// The talking character on a real X screen: where and how its window shows, what it says and
// that it is heard, and how announcements follow one another.

#include "app/Agent.h"
#include "app/Compositing.h"

#include "PulseSink.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegion>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using namespace corvidel;
using namespace corvidel::test;

namespace {

// The folder holding the built program, ending in a slash because paths are joined to it directly,
// as in kAppPath + "agents/corvid/".
const QString kAppPath = QStringLiteral(CORVIDEL_BIN_DIR "/");
// The time one whole announcement is given to run from start to unload.
constexpr int kWholeSequenceMs = 30000;

// Only visible top-level widgets named "agentCharacter" count, so a hidden or deleted character
// window is not found.
QList<QWidget *> characterWindows()
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("agentCharacter") && w->isVisible())
            shown << w;
    return shown;
}

// The _NET_WM_STATE the window carries on the X server.
QString netWmState(QWidget *w)
{
    // Asks the X server through the xprop tool, waiting up to five seconds. When xprop fails or is
    // missing, the result is empty and the ABOVE check fails.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(5000);
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

// What one announcement did, as its signals told it.
struct Watch
{
    explicit Watch(agent::Announcer &a)
    {
        // Every frame is recorded in order; mouth frames are kept apart only while speaking is
        // set, from the speaking signal until unload.
        QObject::connect(&a, &agent::Announcer::frameChanged, &context, [this](const QString &f) {
            frames << f;
            if (speakingNow && f.startsWith(QLatin1String("mouth-")))
                mouthFrames << f;
        });
        QObject::connect(&a, &agent::Announcer::balloonChanged, &context, [this](const QString &t) {
            // Empty balloon texts are dropped, so the list holds only what was shown.
            if (!t.isEmpty())
                balloon << t;
        });
        // One entry per speaking signal, holding its flag: true when the speech is heard, false
        // when the character goes on silently.
        QObject::connect(&a, &agent::Announcer::speaking, &context, [this](bool loud) {
            speakingNow = true;
            audible << loud;
        });
        // Records how many character windows are visible when the first frame is drawn, and which
        // window the announcer is using.
        QObject::connect(&a, &agent::Announcer::firstFrame, &context, [this, &a] {
            ++firstFrames;
            windowsAtFirstFrame = int(characterWindows().size());
            window = a.window();
        });
        QObject::connect(&a, &agent::Announcer::unloaded, &context, [this] {
            speakingNow = false;
            ++unloads;
        });
    }
    // Ends the connections with the watch, so that a later watch is the only one counting.
    QObject context;
    QStringList frames, mouthFrames, balloon;
    QList<bool> audible;
    bool speakingNow = false;
    int firstFrames = 0, unloads = 0, windowsAtFirstFrame = 0;
    // A guarded pointer turns null when the window is deleted, which tells unloading apart from
    // hiding.
    QPointer<QWidget> window;
};

class AgentTest : public ::testing::Test
{
protected:
    // One sound server for the whole suite. start() returns an empty reason on success, and only
    // then is PULSE_SERVER pointed at it; otherwise the speech test skips with that reason.
    static void SetUpTestSuite()
    {
        s_pulse = std::make_unique<PulseServer>();
        s_whyNot = s_pulse->start();
        if (s_whyNot.isEmpty())
            qputenv("PULSE_SERVER", s_pulse->server.toUtf8());
    }
    static void TearDownTestSuite() { s_pulse.reset(); }

    // A fresh announcer for each test, reading characters from the built program's folder.
    agent::Announcer announcer{kAppPath};
    static inline std::unique_ptr<PulseServer> s_pulse;
    static inline QString s_whyNot;
};

TEST_F(AgentTest, ShowsCentredFramelessOnTopThenPlaysTheSequenceAndUnloads)
{
    Watch watch(announcer);
    QWidget station;
    // The name is given with surrounding spaces and still accepted. Index 0 is used, and with it
    // no balloon appears.
    ASSERT_TRUE(
        announcer.announce(&station, QStringLiteral(" corvid "), 0, QStringLiteral("Fire drill at three")));
    // It returns before anything shows.
    EXPECT_TRUE(characterWindows().isEmpty());
    // Announcing is asynchronous: the window exists only once the first frame is signalled, up to
    // five seconds later.
    ASSERT_TRUE(waitFor([&] { return watch.firstFrames == 1; }, 5000));
    QWidget *w = watch.window;
    ASSERT_TRUE(w);
    ASSERT_TRUE(waitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }, 5000));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The drawing, 160 by 180, has its centre at the screen's centre.
    EXPECT_EQ(w->geometry().topLeft(), QPoint(screen.width() / 2 - 80, screen.height() / 2 - 90));
    const Qt::WindowFlags flags = w->windowHandle()->flags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(flags & Qt::WindowTransparentForInput);
    EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
    // Staying above other windows is checked on the X server itself, not only through Qt's flags.
    EXPECT_TRUE(netWmState(w).contains(QLatin1String("_NET_WM_STATE_ABOVE"))) << netWmState(w).toStdString();
    // Showing the character must not take focus from the station.
    EXPECT_NE(QGuiApplication::focusWindow(), w->windowHandle());
    // No balloon was asked for.
    EXPECT_FALSE(w->findChild<QLabel *>(QStringLiteral("balloon")));

    ASSERT_TRUE(waitFor([&] { return watch.unloads == 1; }, kWholeSequenceMs));
    EXPECT_TRUE(characterWindows().isEmpty());
    // The guarded pointer is null, so the window was deleted.
    EXPECT_FALSE(watch.window) << "the window is unloaded, not only hidden";
    EXPECT_FALSE(announcer.isBusy());
    // Attention, speaking, wave, hide: each began after the one before.
    const auto first = [&](const char *prefix) {
        for (qsizetype i = 0; i < watch.frames.size(); ++i)
            if (watch.frames.at(i).startsWith(QLatin1String(prefix)))
                return i;
        return qsizetype(-1);
    };
    ASSERT_FALSE(watch.frames.isEmpty());
    // The sequence opens with the resting frame, and attention follows at once.
    EXPECT_EQ(watch.frames.first(), QStringLiteral("rest.svg"));
    EXPECT_EQ(first("attention-"), 1);
    EXPECT_LT(first("attention-"), first("mouth-"));
    EXPECT_LT(first("mouth-"), first("wave-"));
    EXPECT_LT(first("wave-"), first("hide-"));
    EXPECT_TRUE(watch.balloon.isEmpty());
}

// Without a compositing manager (Xvfb alone) the clear parts of a translucent window are black,
// so the window is cut to the drawing and the balloon; with one it is blended, uncut.
TEST_F(AgentTest, CutToItsDrawingAndBalloonOnlyWithoutACompositor)
{
    // Without a compositor first, then with xcompmgr started.
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "xcompmgr running" : "no compositor");
        QProcess xcompmgr;
        if (composited) {
            xcompmgr.start(QStringLiteral("xcompmgr"), {});
            ASSERT_TRUE(xcompmgr.waitForStarted());
            // The compositor's presence must be detectable before announcing, because the window
            // is cut or not depending on it.
            ASSERT_TRUE(waitFor([] { return compositingActive(); }, 5000));
        } else {
            // Precondition for the first pass: nothing is compositing yet.
            ASSERT_FALSE(compositingActive());
        }
        // A new Watch on each pass. The previous one's context is gone, so unloads == 1 counts
        // only this pass.
        Watch watch(announcer);
        ASSERT_TRUE(
            announcer.announce(nullptr, QStringLiteral("corvid"), 1, QStringLiteral("Fire drill at three")));
        ASSERT_TRUE(waitFor([&] { return !watch.balloon.isEmpty(); }, kWholeSequenceMs));
        QWidget *w = watch.window;
        ASSERT_TRUE(w);
        const auto *balloon = w->findChild<QLabel *>(QStringLiteral("balloon"));
        ASSERT_TRUE(balloon);
        // With a compositor the mask is empty. Without one it keeps the body and the balloon but
        // drops the clear corner and the faint shadow below the body.
        const QRegion mask = w->mask();
        if (composited) {
            EXPECT_TRUE(mask.isEmpty());
        } else {
            EXPECT_TRUE(mask.contains(QPoint(80, 115))) << "the body";
            EXPECT_FALSE(mask.contains(QPoint(2, 2))) << "the clear corner";
            EXPECT_FALSE(mask.contains(QPoint(80, 172))) << "the faint shadow";
            EXPECT_TRUE(mask.contains(balloon->geometry().center()));
        }
        ASSERT_TRUE(waitFor([&] { return watch.unloads == 1; }, kWholeSequenceMs));
        if (composited) {
            // Stopped and waited for, so the compositor does not outlive the test.
            xcompmgr.terminate();
            xcompmgr.waitForFinished(5000);
        }
    }
}

TEST_F(AgentTest, TheBalloonReadsTheTrimmedTextAsItIsSpoken)
{
    Watch watch(announcer);
    ASSERT_TRUE(announcer.announce(nullptr, QStringLiteral("Magpie"), 1,
                                   QStringLiteral("  Lunch is ready, come and get it \t")));
    ASSERT_TRUE(waitFor([&] { return watch.unloads == 1; }, kWholeSequenceMs));
    ASSERT_FALSE(watch.balloon.isEmpty());
    // The final balloon holds the text without its leading and trailing spaces and tab.
    EXPECT_EQ(watch.balloon.last(), QStringLiteral("Lunch is ready, come and get it"));
    // Word by word: it grew while it was spoken.
    EXPECT_GE(watch.balloon.size(), 3);
    // The first balloon is a beginning of the trimmed text, shorter than the last.
    EXPECT_TRUE(QStringLiteral("Lunch is ready, come and get it").startsWith(watch.balloon.first()));
    EXPECT_LT(watch.balloon.first().size(), watch.balloon.last().size());
}

TEST_F(AgentTest, SpeechReachesTheSoundServerWhileTheMouthMoves)
{
    if (!s_whyNot.isEmpty())
        GTEST_SKIP() << "no sound server: " << s_whyNot.toStdString();
    // Records at 22050 samples a second, so the 2205 loud samples required below make a tenth of a
    // second.
    SinkRecorder rec(22050);
    ASSERT_TRUE(rec.waitUntilRecording());
    Watch watch(announcer);
    ASSERT_TRUE(announcer.announce(nullptr, QStringLiteral("corvid"), 0,
                                   QStringLiteral("Please save your work now")));
    ASSERT_TRUE(waitFor([&] { return watch.unloads == 1; }, kWholeSequenceMs));
    // Exactly one speaking signal, and it said the speech is heard.
    ASSERT_EQ(watch.audible, QList<bool>{true});
    int loud = 0;
    for (qint16 s : rec.samples())
        loud += qAbs(int(s)) > 1000;
    EXPECT_GT(loud, 2205) << "at least a tenth of a second of sound";
    // Open and closed in turn, more than once.
    EXPECT_GE(watch.mouthFrames.count(QStringLiteral("mouth-closed.svg")), 3);
    EXPECT_GE(watch.mouthFrames.size() - watch.mouthFrames.count(QStringLiteral("mouth-closed.svg")), 3);
    // Spoken and played by a process of its own: the station never holds the speech library.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("libespeak-ng"));
}

TEST_F(AgentTest, WithoutItsSpeakingProgramTheCharacterStillShowsSilently)
{
    // A program folder with the characters but without the program that speaks.
    QTemporaryDir folder;
    // Only the characters folder is linked into an empty program folder, so everything else the
    // program folder holds is absent.
    ASSERT_TRUE(QFile::link(kAppPath + QStringLiteral("agents"), folder.filePath(QStringLiteral("agents"))));
    agent::Announcer alone(folder.path() + QLatin1Char('/'));
    Watch watch(alone);
    ASSERT_TRUE(alone.announce(nullptr, QStringLiteral("corvid"), 1, QStringLiteral("Quiet please")));
    ASSERT_TRUE(waitFor([&] { return watch.unloads == 1; }, kWholeSequenceMs));
    EXPECT_EQ(watch.firstFrames, 1);
    // One speaking signal, saying the speech is not heard, while the balloon and the mouth still
    // play.
    EXPECT_EQ(watch.audible, QList<bool>{false});
    ASSERT_FALSE(watch.balloon.isEmpty());
    EXPECT_EQ(watch.balloon.last(), QStringLiteral("Quiet please"));
    EXPECT_FALSE(watch.mouthFrames.isEmpty());
}

TEST_F(AgentTest, WithoutASoundServerItStillShowsAndTheBalloonStillReads)
{
    const QByteArray saved = qgetenv("PULSE_SERVER");
    // Points at a socket that does not exist. The old value is restored before the ASSERT, so a
    // failure cannot leave the environment changed for later tests.
    qputenv("PULSE_SERVER", "unix:/nonexistent/native");
    Watch watch(announcer);
    ASSERT_TRUE(
        announcer.announce(nullptr, QStringLiteral("corvid"), 1, QStringLiteral("Nobody hears this")));
    const bool done = waitFor([&] { return watch.unloads == 1; }, kWholeSequenceMs);
    qputenv("PULSE_SERVER", saved);
    ASSERT_TRUE(done);
    EXPECT_EQ(watch.firstFrames, 1);
    ASSERT_FALSE(watch.balloon.isEmpty());
    EXPECT_EQ(watch.balloon.last(), QStringLiteral("Nobody hears this"));
    EXPECT_FALSE(watch.mouthFrames.isEmpty());
}

TEST_F(AgentTest, AnUnknownCharacterOrNothingToSayChangesNothing)
{
    Watch watch(announcer);
    const struct
    {
        const char *character;
        const char *text;
    } cases[] = {{"Merlin", "Hello"}, {"../agents/corvid", "Hello"}, {"", "Hello"}, {"corvid", "  \t "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.character);
        EXPECT_FALSE(announcer.announce(nullptr, QLatin1String(c.character), 1, QLatin1String(c.text)));
    }
    // Lets any queued work run for a while, to show that a refusal also starts nothing later.
    QCoreApplication::processEvents();
    QTest::qWait(200);
    EXPECT_FALSE(announcer.isBusy());
    EXPECT_EQ(watch.firstFrames, 0);
    EXPECT_TRUE(characterWindows().isEmpty());
}

TEST_F(AgentTest, TwoInQuickSuccessionAreBothAnnouncedOneAfterTheOther)
{
    Watch watch(announcer);
    QStringList unloadedAfter;
    ASSERT_TRUE(announcer.announce(nullptr, QStringLiteral("corvid"), 1, QStringLiteral("First")));
    ASSERT_TRUE(announcer.announce(nullptr, QStringLiteral("magpie"), 1, QStringLiteral("Second")));
    // Both are queued before either starts, since announcing returns before anything shows.
    EXPECT_EQ(announcer.waiting(), 2);
    QObject::connect(&announcer, &agent::Announcer::unloaded,
                     [&] { unloadedAfter << (watch.balloon.isEmpty() ? QString() : watch.balloon.last()); });
    QObject::connect(&announcer, &agent::Announcer::firstFrame,
                     [&] { EXPECT_EQ(characterWindows().size(), 1) << "never two on screen"; });
    ASSERT_TRUE(waitFor([&] { return watch.unloads == 2; }, 2 * kWholeSequenceMs));
    EXPECT_EQ(watch.firstFrames, 2);
    EXPECT_EQ(unloadedAfter, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
}

TEST(AgentCharacters, ListedInProperCaseFromTheProgramFolderAndTheSiteFolders)
{
    QTemporaryDir site;
    const QString own = QStringLiteral(CORVIDEL_SOURCE_DIR "/data/program/agents/corvid");
    const QString agents = site.filePath(QStringLiteral("corvidel/agents"));
    // Two site characters copied from the program's own corvid files, one named in capitals and
    // one sharing the program character's name.
    for (const char *name : {"OWL", "corvid"}) {
        QDir().mkpath(agents + QLatin1Char('/') + QLatin1String(name));
        for (const QString &f : QDir(own).entryList(QDir::Files))
            QFile::copy(own + QLatin1Char('/') + f,
                        agents + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('/') + f);
    }
    // A folder without a description is not a character.
    QDir().mkpath(agents + QStringLiteral("/empty"));
    const QByteArray saved = qgetenv("XDG_DATA_DIRS");
    // The first data folder does not exist and must simply be passed over.
    qputenv("XDG_DATA_DIRS", (QStringLiteral("/nonexistent:") + site.path()).toUtf8());
    // Each name once, in proper case and sorted, gathered from the program folder and the site
    // folder together. The folder without a description is left out.
    EXPECT_EQ(agent::installedCharacters(kAppPath),
              (QStringList{QStringLiteral("Corvid"), QStringLiteral("Magpie"), QStringLiteral("Owl")}));
    // The lookup ignores case and returns the folder as spelled on disk, with a trailing slash.
    EXPECT_EQ(agent::findCharacter(kAppPath, QStringLiteral("owl")), agents + QStringLiteral("/OWL/"));
    // The program's own character comes first.
    EXPECT_EQ(agent::findCharacter(kAppPath, QStringLiteral("CORVID")),
              kAppPath + QStringLiteral("agents/corvid/"));
    EXPECT_EQ(agent::findCharacter(kAppPath, QStringLiteral("empty")), QString());
    qputenv("XDG_DATA_DIRS", saved);
}

// Global, because a Qt message handler is a plain function pointer and cannot capture.
QStringList g_journal;
void keepJournal(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_journal << text;
}

// A site's character folder holding a FIFO where a frame or the description should be: the
// station reads neither, says so and goes on.
TEST(AgentCharacters, AFifoInASiteCharacterFolderDoesNotHoldTheStation)
{
    QTemporaryDir site;
    const QString own = QStringLiteral(CORVIDEL_SOURCE_DIR "/data/program/agents/corvid");
    const QString agents = site.filePath(QStringLiteral("corvidel/agents"));
    for (const char *name : {"frame", "description"}) {
        const QString folder = agents + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        for (const QString &f : QDir(own).entryList(QDir::Files))
            QFile::copy(own + QLatin1Char('/') + f, folder + QLatin1Char('/') + f);
    }
    // One frame of the "frame" character and the description of the "description" character are
    // replaced by FIFOs. Opening a FIFO for reading blocks until a writer appears.
    const QString frame = agents + QStringLiteral("/frame/") +
                          QDir(own).entryList({QStringLiteral("*.svg")}, QDir::Files).first();
    for (const QString &fifo : {frame, agents + QStringLiteral("/description/character.json")}) {
        QFile::remove(fifo);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    }
    const QByteArray saved = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", site.path().toUtf8());
    g_journal.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepJournal);
    {
        agent::Announcer announcer(kAppPath);
        // Announcing still returns true for both; the failure shows up only as logged messages.
        EXPECT_TRUE(announcer.announce(nullptr, QStringLiteral("frame"), 0, QStringLiteral("Hello")));
        EXPECT_TRUE(announcer.announce(nullptr, QStringLiteral("description"), 0, QStringLiteral("Hello")));
        // Both characters must report that they could not be loaded within five seconds, so
        // neither FIFO held the station.
        EXPECT_TRUE(waitFor(
            [&] {
                return std::count_if(g_journal.cbegin(), g_journal.cend(), [](const QString &l) {
                           return l.startsWith(QLatin1String("The character could not be loaded"));
                       }) == 2;
            },
            5000))
            << g_journal.join(u'\n').toStdString();
        EXPECT_FALSE(announcer.isBusy());
        EXPECT_TRUE(characterWindows().isEmpty());
    }
    // The previous handler and the environment are put back, so later tests log and look up
    // characters as usual.
    qInstallMessageHandler(previous);
    qputenv("XDG_DATA_DIRS", saved);
}

// Twenty thousand characters would keep the character on screen for minutes: it says what a
// person listens to, and the balloon turns its pages instead of showing the first lines only.
TEST(AgentCharacters, ALongTextIsCutToWhatAPersonListensToAndTheBalloonTurnsItsPages)
{
    // Words each said once, then padding up to twenty thousand characters.
    const QString words = QStringLiteral(
        "Attention everyone the north building closes early today because engineers replace the main "
        "heating pipes so please save your documents shut down laptops collect personal belongings lock "
        "cabinets water plants switch off monitors printers kettles and fans then leave through the east "
        "exit where security staff hand out parking vouchers for tomorrow morning when teams gather in the "
        "south cafeteria until lunch and managers explain seating plans schedules badges parking rules "
        "visitor desks mail rooms");
    QString text = words;
    // Grows the text past twenty thousand characters by padding, well above the spoken limit.
    while (text.size() < 20000)
        text += QStringLiteral(" padding");
    g_journal.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepJournal);
    agent::Announcer announcer(kAppPath);
    QStringList balloons;
    bool allFit = true;
    // Every balloon text is recorded. If the label would need more height at its width than it
    // has, some text is hidden, and allFit is cleared.
    QObject::connect(&announcer, &agent::Announcer::balloonChanged, &announcer, [&](const QString &t) {
        balloons << t;
        const auto *balloon =
            announcer.window() ? announcer.window()->findChild<QLabel *>(QStringLiteral("balloon")) : nullptr;
        if (balloon && balloon->heightForWidth(balloon->width()) > balloon->height())
            allFit = false;
    });
    ASSERT_TRUE(announcer.announce(nullptr, QStringLiteral("Magpie"), 1, text));
    // Restored right after announcing, so only what announce() itself logged is checked: one
    // message naming the limit.
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_journal.size(), 1);
    EXPECT_TRUE(g_journal[0].contains(QStringLiteral("longer than %1 characters").arg(agent::MaxSpokenChars)))
        << g_journal[0].toStdString();
    // A later page: no longer the text's beginning, and without its first word.
    ASSERT_TRUE(waitFor([&] { return !balloons.isEmpty() && !text.startsWith(balloons.last()); }, 30000))
        << balloons.join(u'|').toStdString();
    EXPECT_TRUE(allFit) << balloons.join(u'|').toStdString();
    // "Attention" occurs only once, as the first word, so a later page cannot contain it.
    EXPECT_FALSE(balloons.last().contains(QStringLiteral("Attention"))) << balloons.last().toStdString();
    EXPECT_TRUE(text.contains(balloons.last()));
}

} // namespace
