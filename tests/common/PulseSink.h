/*
 * Gives tests a PulseAudio daemon of their own and a recorder of what it plays. PulseServer::start
 * launches the daemon with its runtime and state kept in a private temporary folder, loading only
 * a null sink named kNullSink and a Unix socket that accepts anonymous clients; on success, server
 * holds that socket's address. SinkRecorder runs parec on the sink's monitor, collects the raw
 * bytes as the event loop delivers them, and samples() turns them into signed 16-bit values. Each
 * class stops its process in its destructor.
 */
#pragma once

#include "TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace corvidel::test {

// Used in the daemon's module arguments and, with ".monitor" added, as the recorder's source, so
// both name the same sink.
inline const QString kNullSink = QStringLiteral("corvidel_test");

// A PulseAudio server of the test's own, with one null sink as its default, reachable only
// through a socket in a private folder. It is what the program's sounds reach through ALSA's
// pulse plugin.
class PulseServer
{
public:
    ~PulseServer()
    {
        // Only a running daemon is stopped: terminate, up to five seconds for it to end, then kill
        // and one more wait.
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000))
                m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }

    // Empty when it runs, else why not.
    QString start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            return QStringLiteral("pulseaudio is not installed");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString socket = m_dir.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These two variables keep the daemon's runtime and state files inside the private folder.
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath(QStringLiteral("state")));
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Stays in the foreground with no idle exit and no pid file, takes /dev/null as its script
        // instead of the default one, and logs only errors to the forwarded stderr.
        m_daemon.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
             QStringLiteral("--log-level=error"), QStringLiteral("--log-target=stderr"), QStringLiteral("-F"),
             QStringLiteral("/dev/null"), QStringLiteral("--load=module-null-sink sink_name=") + kNullSink,
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket});
        if (!m_daemon.waitForStarted(5000))
            return QStringLiteral("pulseaudio did not start: ") + m_daemon.errorString();
        // The wait also ends if the daemon dies; the state test after it tells that case apart
        // from the socket appearing.
        if (!waitFor([&] { return QFileInfo::exists(socket) || m_daemon.state() == QProcess::NotRunning; },
                     10000) ||
            m_daemon.state() == QProcess::NotRunning)
            return QStringLiteral("pulseaudio ended or never opened its socket");
        server = QStringLiteral("unix:") + socket;
        return {};
    }

    QString server;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

// Records the null sink's monitor as 16-bit mono samples while it lives.
class SinkRecorder
{
public:
    explicit SinkRecorder(int rate)
    {
        // The slot runs only while events are processed, so m_bytes grows during waitFor or
        // similar calls and never between them.
        QObject::connect(&m_parec, &QProcess::readyReadStandardOutput,
                         [this] { m_bytes += m_parec.readAllStandardOutput(); });
        m_parec.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), kNullSink + QStringLiteral(".monitor"), QStringLiteral("--raw"),
                       QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                       QStringLiteral("--rate=") + QString::number(rate),
                       QStringLiteral("--latency-msec=20")});
    }
    ~SinkRecorder()
    {
        m_parec.terminate();
        if (!m_parec.waitForFinished(5000))
            m_parec.kill();
        m_parec.waitForFinished();
    }

    // Once bytes come in, the stream runs and nothing played from now on is missed.
    bool waitUntilRecording()
    {
        return waitFor([&] { return !m_bytes.isEmpty(); }, 10000);
    }

    QList<qint16> samples() const
    {
        QList<qint16> s;
        // Bytes pair up little-endian and a trailing odd byte is left out: 0x34 0x12 gives 4660,
        // and 0xFF 0xFF gives -1 after the cast.
        for (qsizetype i = 0; i + 1 < m_bytes.size(); i += 2)
            s.append(qint16(quint8(m_bytes.at(i)) | quint8(m_bytes.at(i + 1)) << 8));
        return s;
    }

private:
    QProcess m_parec;
    QByteArray m_bytes;
};

} // namespace corvidel::test
