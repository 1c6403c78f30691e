/*
 * Plays the program's own .wav through a private sound server, started once for the suite, while a
 * recorder captures the sink. Checks are made on how long the recording stays loud and how loud it
 * gets, not on exact samples. Covered are waited and background play, the theme bell, missing or
 * non-sound files, mode words other than "sync" and "async", a wait limit, and a player deleted
 * mid-wait. When the server cannot start, every test is skipped with the reason.
 */
#include "platform/Sound.h"

#include "PulseSink.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <canberra.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace corvidel;
using corvidel::test::waitFor;

namespace {

// A sample counts as sound above this (about 3 % of full scale); the null sink gives exact 0.
constexpr int kLoud = 1000;

QString programSound()
{
    // PlayWavFile appends ".wav" itself, so the program's sound is named by its binary path
    // without an extension.
    return QStringLiteral(CORVIDEL_BIN_DIR "/Corvidel");
}

// 16-bit mono samples and their rate, from a plain PCM .wav file.
struct Pcm
{
    int rate = 0;
    QList<qint16> samples;
};

// Reads bytes little-endian by walking from the last byte down, e.g. the bytes 01 02 give 0x0201 =
// 513.
quint32 le(const QByteArray &b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | quint8(b.at(at + i));
    return v;
}

// The walk skips the 12-byte RIFF header, then steps chunk by chunk, each an 8-byte header plus
// its body padded to an even length. Samples are taken only if a "fmt " chunk already showed mono
// 16-bit, and only up to the end of the file.
Pcm readWav(const QString &path)
{
    Pcm pcm;
    const QByteArray b = test::readAll(path);
    int channels = 0, bits = 0;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = le(b, at + 4, 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 16 <= b.size()) {
            channels = int(le(b, body + 2, 2));
            pcm.rate = int(le(b, body + 4, 4));
            bits = int(le(b, body + 14, 2));
        } else if (id == "data" && channels == 1 && bits == 16) {
            for (qsizetype i = body; i + 1 < body + qsizetype(size) && i + 1 < b.size(); i += 2)
                pcm.samples.append(qint16(le(b, i, 2)));
        }
        at += 8 + size + (size & 1);
    }
    return pcm;
}

// How much of a recording is sound: the loudest sample, and the samples from the first loud
// one to the last.
struct Loudness
{
    int peak = 0;
    qsizetype span = 0;
};

// The span runs from the first sample above kLoud to the last one. With loud samples only at
// indexes 3 and 7 it is 5; with none it is 0.
Loudness loudness(const QList<qint16> &samples)
{
    Loudness l;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const int v = std::abs(int(samples[i]));
        l.peak = std::max(l.peak, v);
        if (v > kLoud) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    l.span = first < 0 ? 0 : last - first + 1;
    return l;
}

using test::PulseServer;
using Recorder = test::SinkRecorder;

class SoundTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_pulse = std::make_unique<PulseServer>();
        // An empty answer from start means the server runs, and only then is PULSE_SERVER pointed
        // at it.
        s_whyNot = s_pulse->start();
        if (s_whyNot.isEmpty())
            qputenv("PULSE_SERVER", s_pulse->server.toUtf8());
    }
    static void TearDownTestSuite() { s_pulse.reset(); }

    void SetUp() override
    {
        if (!s_whyNot.isEmpty())
            GTEST_SKIP() << "no sound server: " << s_whyNot.toStdString();
        m_wav = readWav(programSound() + QStringLiteral(".wav"));
        ASSERT_GT(m_wav.rate, 0);
        ASSERT_FALSE(m_wav.samples.isEmpty());
    }

    // Waits until the recording holds as much sound as the program's file, then compares.
    void expectWholeFileRecorded(Recorder &rec)
    {
        const Loudness file = loudness(m_wav.samples);
        // The wait's result is ignored, so the checks below report the failure. The recording must
        // span 90 to 110 % of the file's loud part and reach 80 % of its peak, e.g. a 40000-sample
        // span allows 36000 to 44000.
        waitFor([&] { return loudness(rec.samples()).span >= file.span * 9 / 10; }, 10000);
        const Loudness got = loudness(rec.samples());
        EXPECT_GE(got.span, file.span * 9 / 10);
        EXPECT_LE(got.span, file.span * 11 / 10);
        EXPECT_GE(got.peak, file.peak * 8 / 10);
    }

    Pcm m_wav;
    static inline std::unique_ptr<PulseServer> s_pulse;
    static inline QString s_whyNot;
};

TEST_F(SoundTest, SyncPlayReachesTheSinkAndHasEndedOnReturn)
{
    Recorder rec(m_wav.rate);
    ASSERT_TRUE(rec.waitUntilRecording());
    SoundPlayer player;
    QSignalSpy ended(&player, &SoundPlayer::finished);

    // In "sync" mode the call returns only after the sound ends, so finished has already been
    // emitted once, with the result as its second argument.
    EXPECT_EQ(modGeneral::PlayWavFile(player, programSound(), QStringLiteral("sync")), CA_SUCCESS);

    EXPECT_EQ(player.lastFile(), programSound() + QStringLiteral(".wav"));
    EXPECT_FALSE(player.isPlaying());
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(1).toInt(), CA_SUCCESS);
    EXPECT_EQ(player.lastResult(), CA_SUCCESS);
    expectWholeFileRecorded(rec);
}

TEST_F(SoundTest, AsyncPlayReturnsWhileTheSoundPlaysOn)
{
    Recorder rec(m_wav.rate);
    ASSERT_TRUE(rec.waitUntilRecording());
    SoundPlayer player;
    QSignalSpy ended(&player, &SoundPlayer::finished);

    EXPECT_EQ(modGeneral::PlayWavFile(player, programSound(), QStringLiteral("async")), CA_SUCCESS);

    // Its end can only be reported through this thread's event loop, which has not run yet.
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(ended.count(), 0);
    ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 10000));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(1).toInt(), CA_SUCCESS);
    expectWholeFileRecorded(rec);
}

TEST_F(SoundTest, BeepPlaysTheThemeBell)
{
    Recorder rec(m_wav.rate);
    ASSERT_TRUE(rec.waitUntilRecording());
    SoundPlayer player;

    EXPECT_EQ(modGeneral::Beep(player), CA_SUCCESS);

    ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 10000));
    // The bell must stay loud for more than a twentieth of a second of samples, e.g. 2205 samples
    // at 44100 Hz.
    waitFor([&] { return loudness(rec.samples()).span > m_wav.rate / 20; }, 10000);
    EXPECT_GT(loudness(rec.samples()).span, m_wav.rate / 20);
}

struct MissingRow
{
    const char *name; // below the program folder
    const char *mode;
    const char *tried; // the file asked for
};

class SoundMissing : public SoundTest, public testing::WithParamInterface<MissingRow>
{
};

// Nothing to play is an error code and no sound at all: no default sound in its place.
TEST_P(SoundMissing, GivesAnErrorAndReturnsAtOnce)
{
    const MissingRow row = GetParam();
    SoundPlayer player;
    const QString base = QStringLiteral(CORVIDEL_BIN_DIR "/");

    const int r = modGeneral::PlayWavFile(player, base + QLatin1String(row.name), QLatin1String(row.mode));

    EXPECT_LT(r, 0);
    EXPECT_EQ(player.lastResult(), r);
    // lastFile shows the name actually tried, with ".wav" appended.
    EXPECT_EQ(player.lastFile(), base + QLatin1String(row.tried));
    EXPECT_FALSE(player.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Files, SoundMissing,
                         testing::Values(MissingRow{"NoSuchSound", "sync", "NoSuchSound.wav"},
                                         MissingRow{"NoSuchSound", "async", "NoSuchSound.wav"},
                                         // The extension is appended even when already there.
                                         MissingRow{"Corvidel.wav", "sync", "Corvidel.wav.wav"}));

TEST_F(SoundTest, FileThatIsNoSoundIsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::writeAll(dir.filePath(QStringLiteral("Text.wav")), "not a sound\r\n");
    SoundPlayer player;

    // The .wav exists but holds text, so it fails after the file is found and reads, not because
    // it is missing.
    EXPECT_LT(modGeneral::PlayWavFile(player, dir.filePath(QStringLiteral("Text")), QStringLiteral("sync")),
              0);
    EXPECT_FALSE(player.isPlaying());
}

class SoundModes : public SoundTest, public testing::WithParamInterface<const char *>
{
};

// Only the two exact lower-case words play; anything else leaves the player as it was.
TEST_P(SoundModes, OtherModesPlayNothing)
{
    SoundPlayer player;
    // This first failed call sets lastResult and lastFile, so any mode word that did play would
    // change them.
    ASSERT_LT(modGeneral::PlayWavFile(player, QStringLiteral("/nonexistent/first"), QStringLiteral("sync")),
              0);
    const int before = player.lastResult();

    EXPECT_EQ(modGeneral::PlayWavFile(player, programSound(), QLatin1String(GetParam())), before);

    EXPECT_EQ(player.lastResult(), before);
    EXPECT_EQ(player.lastFile(), QStringLiteral("/nonexistent/first.wav"));
    EXPECT_FALSE(player.isPlaying());
}

// The modes differ from the two accepted words in case, in padding, by being empty, or by being
// another word.
INSTANTIATE_TEST_SUITE_P(Words, SoundModes, testing::Values("Sync", "ASYNC", " sync", "sync ", "", "play"));

TEST_F(SoundTest, WaitedPlayOverItsLimitIsStopped)
{
    SoundPlayer player;
    QSignalSpy ended(&player, &SoundPlayer::finished);
    // A limit of 0 cancels the waited play at once. The call returns CA_ERROR_CANCELED, yet
    // finished is still emitted once.
    player.setSyncWaitLimitMs(0);

    EXPECT_EQ(player.playFile(programSound() + QStringLiteral(".wav"), true), CA_ERROR_CANCELED);

    EXPECT_EQ(player.lastResult(), CA_ERROR_CANCELED);
    ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 10000));
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(SoundTest, PlayerDestroyedDuringAWaitedPlayEndsTheWait)
{
    auto *player = new SoundPlayer;
    // A zero-delay timer runs only from the event loop, so the player is deleted while playFile is
    // still waiting. The wait then ends with CA_ERROR_DESTROYED.
    QTimer::singleShot(0, [player] { delete player; });

    EXPECT_EQ(player->playFile(programSound() + QStringLiteral(".wav"), true), CA_ERROR_DESTROYED);
}

} // namespace
