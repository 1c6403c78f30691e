#include "platform/Speech.h"
#include "platform/SpeechHelper.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvidel;

namespace {

bool espeakMapped()
{
    return test::readAll(QStringLiteral("/proc/self/maps")).contains("libespeak-ng");
}

int loudSamples(const QByteArray &wav)
{
    int loud = 0;
    for (qsizetype i = 44; i + 1 < wav.size(); i += 2)
        loud += qAbs(int(qint16(quint8(wav.at(i)) | quint8(wav.at(i + 1)) << 8))) > 1000;
    return loud;
}

// The first test of the program: nothing of speech is loaded before the first announcement.
TEST(Speech, LoadedOnFirstUseAndGivesTheWordsWithTheirTimes)
{
    EXPECT_FALSE(espeakMapped());
    const QString text = QStringLiteral("Please save your work now");
    speech::Spoken spoken;
    QString why;
    ASSERT_TRUE(speech::synthesize(text, QStringLiteral("en"), spoken, &why)) << why.toStdString();
    EXPECT_TRUE(espeakMapped());

    ASSERT_GT(spoken.wav.size(), 44);
    EXPECT_TRUE(spoken.wav.startsWith("RIFF"));
    EXPECT_EQ(spoken.wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_GT(loudSamples(spoken.wav), 1000);
    EXPECT_GT(spoken.durationMs, 500);
    EXPECT_LT(spoken.durationMs, 10000);

    const QStringList expected = text.split(QLatin1Char(' '));
    ASSERT_EQ(spoken.words.size(), expected.size());
    int previous = -1;
    for (qsizetype i = 0; i < spoken.words.size(); ++i) {
        const speech::Word &w = spoken.words.at(i);
        EXPECT_EQ(text.mid(w.textPosition, w.length), expected.at(i));
        EXPECT_GT(w.startMs, previous);
        EXPECT_LT(w.startMs, spoken.durationMs);
        previous = w.startMs;
    }
}

TEST(Speech, TheLanguagePicksTheVoiceAndEnglishStandsInForOneWithout)
{
    const struct
    {
        const char *language;
        const char *voice;
    } cases[] = {
        {"de_DE", "German"}, {"de", "German"}, {"pt-BR", "Portuguese"}, {"zz", "English"}, {"", "English"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        speech::Spoken spoken;
        ASSERT_TRUE(speech::synthesize(QStringLiteral("Guten Tag"), QLatin1String(c.language), spoken));
        EXPECT_TRUE(spoken.voice.startsWith(QLatin1String(c.voice))) << spoken.voice.toStdString();
        EXPECT_GT(loudSamples(spoken.wav), 100);
        EXPECT_EQ(spoken.words.size(), 2);
    }
}

} // namespace

TEST(SpeechHelper, FoundBesideTheFilesOrInTheBinFolderOfAnInstallation)
{
    QTemporaryDir root;
    auto program = [&](const QString &relative) {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    program(QStringLiteral("build/bin/corvidel"));
    program(QStringLiteral("usr/bin/corvidel"));
    QDir().mkpath(root.filePath(QStringLiteral("usr/share/corvidel")));
    QDir().mkpath(root.filePath(QStringLiteral("empty")));
    EXPECT_EQ(speech::helperProgram(root.filePath(QStringLiteral("build/bin/"))),
              root.filePath(QStringLiteral("build/bin/corvidel")));
    EXPECT_EQ(speech::helperProgram(root.filePath(QStringLiteral("usr/share/corvidel/"))),
              root.filePath(QStringLiteral("usr/bin/corvidel")));
    EXPECT_TRUE(speech::helperProgram(root.filePath(QStringLiteral("empty/"))).isEmpty());
}

// The real program as the station starts it: the text through the pipe, the timeline back.
TEST(SpeechHelper, TheChildGivesTheTimelineAndEndsWhenNotAskedToPlay)
{
    const QString corvidel = speech::helperProgram(QStringLiteral(CORVIDEL_BIN_DIR "/"));
    ASSERT_FALSE(corvidel.isEmpty());
    const struct
    {
        const char *name;
        QByteArray input;
        bool spoken;
    } cases[] = {
        {"text then nothing", QByteArray("Fire drill at three\0", 20), true},
        {"input ends before the text does", "Fire drill", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess child;
        child.start(corvidel, {QStringLiteral("--speech-helper"), QStringLiteral("en")});
        ASSERT_TRUE(child.waitForStarted());
        child.write(c.input);
        child.closeWriteChannel();
        ASSERT_TRUE(child.waitForFinished(60000));
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        if (c.spoken) {
            EXPECT_EQ(child.exitCode(), 0);
            EXPECT_TRUE(lines.first().startsWith("voice "));
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QByteArray &l) { return l.startsWith("word "); }),
                      4);
            EXPECT_TRUE(lines.at(lines.size() - 2).startsWith("ready "));
        } else {
            EXPECT_NE(child.exitCode(), 0);
            EXPECT_TRUE(lines.first().startsWith("fail ")) << lines.first().constData();
        }
    }
}
