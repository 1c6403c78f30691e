#include "SpeechHelper.h"

#include "Sound.h"
#include "Speech.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace corvidel::speech {

namespace {

// A message is seldom more than a few lines; this bounds what a confused parent can make us hold.
constexpr qsizetype kMaxTextBytes = 256 * 1024;

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Ends without running exit handlers: the speech library's global state needs no tidying and
// the process is gone a moment later anyway.
[[noreturn]] void leave(int status)
{
    std::fflush(stdout);
    ::_exit(status);
}

ssize_t readSome(void *buf, size_t n)
{
    ssize_t r;
    do
        r = ::read(STDIN_FILENO, buf, n);
    while (r < 0 && errno == EINTR);
    return r;
}

// The text up to the NUL byte; false when the input ends first or is too long.
bool readText(QByteArray &text)
{
    char buf[4096];
    for (;;) {
        const ssize_t n = readSome(buf, sizeof buf);
        if (n <= 0)
            return false;
        const char *nul = static_cast<const char *>(std::memchr(buf, '\0', size_t(n)));
        text.append(buf, nul ? nul - buf : n);
        if (nul)
            return true;
        if (text.size() > kMaxTextBytes)
            return false;
    }
}

} // namespace

bool isHelperCommand(int argc, char **argv)
{
    return argc >= 2 && !std::strcmp(argv[1], kHelperOption);
}

void helperMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString language = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("en");

    QByteArray text;
    if (!readText(text)) {
        say("fail the text did not arrive");
        leave(1);
    }
    Spoken spoken;
    QString why;
    if (!synthesize(QString::fromUtf8(text), language, spoken, &why)) {
        say("fail " + why.toUtf8());
        leave(1);
    }
    say("voice " + spoken.voice.toUtf8());
    for (const Word &w : spoken.words)
        say(QByteArrayLiteral("word ") + QByteArray::number(w.startMs) + ' ' + QByteArray::number(w.textPosition) +
            ' ' + QByteArray::number(w.length));
    say("ready " + QByteArray::number(spoken.durationMs));

    char go = 0;
    if (readSome(&go, 1) != 1 || go != 'p')
        leave(0);

    // The sound lives in an anonymous file that vanishes with us, whatever way we end.
    const int fd = ::memfd_create("corvidel-speech.wav", MFD_CLOEXEC);
    qsizetype written = 0;
    while (fd >= 0 && written < spoken.wav.size()) {
        const ssize_t n = ::write(fd, spoken.wav.constData() + written, size_t(spoken.wav.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    if (fd < 0 || written != spoken.wav.size()) {
        say("playing " + QByteArray::number(-1));
        say("ended");
        leave(1);
    }
    SoundPlayer player;
    QEventLoop loop;
    QObject::connect(&player, &SoundPlayer::finished, &loop, &QEventLoop::quit);
    const int code = player.playFile(QStringLiteral("/proc/self/fd/%1").arg(fd), false);
    say("playing " + QByteArray::number(code));
    if (code == 0) {
        // A sound server that never says the sound has ended must not keep us.
        QTimer::singleShot(spoken.durationMs + 10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    say("ended");
    leave(0);
}

QString helperProgram(const QString &appPath)
{
    for (const QString &candidate : {appPath + QStringLiteral("corvidel"), appPath + QStringLiteral("../../bin/corvidel")}) {
        const QFileInfo fi(candidate);
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    return QString();
}

} // namespace corvidel::speech
