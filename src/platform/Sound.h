#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>

struct ca_context;

namespace corvidel {

// Plays sound files and theme event sounds through libcanberra. Whoever plays sounds owns
// one (the station's main window); the canberra context is made on the first play, so an
// idle station opens no sound device. Results are canberra's codes: 0 played, below 0 an
// error (canberra's CA_ERROR_* values); a missing or unplayable file only gives its code.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit SoundPlayer(QObject *parent = nullptr);
    // Stops whatever still plays.
    ~SoundPlayer() override;

    // Plays the file at `path`, no fallback sound when it cannot. With `wait` the call
    // returns when the sound has ended (see syncWaitLimitMs); without, at once.
    int playFile(const QString &path, bool wait);
    // Plays a sound of the desktop's sound theme by its event name ("bell"), at once.
    int playEvent(const QString &eventId);

    // The code of the last play asked for: its start, or for a waited play, its end.
    int lastResult() const { return m_lastResult; }
    // The file last asked for, exactly as handed to canberra.
    QString lastFile() const { return m_lastFile; }
    // Sounds started and not yet reported ended.
    bool isPlaying() const { return !m_playing.isEmpty(); }

    // A waited play that has not ended by then is stopped, so that a sound server that
    // never answers cannot hold the program. Sounds are seconds long; the default is 60 s.
    void setSyncWaitLimitMs(int ms) { m_syncWaitLimitMs = ms; }
    int syncWaitLimitMs() const { return m_syncWaitLimitMs; }

Q_SIGNALS:
    // A started sound has ended (result 0) or was stopped or failed (its code).
    void finished(quint32 id, int result);

private:
    int ensureContext();
    int start(const char *key, const QString &value, std::uint32_t id);
    void onFinished(quint32 id, int result);
    static void finishCallback(ca_context *c, std::uint32_t id, int errorCode, void *userdata);

    ca_context *m_context = nullptr;
    std::uint32_t m_nextId = 1;
    QSet<quint32> m_playing;
    QString m_lastFile;
    int m_lastResult = 0;
    int m_syncWaitLimitMs = 60000;
};

namespace modGeneral {

// Plays `name` + ".wav": mode "sync" returns when the sound has ended, "async" at once;
// any other mode (the words are compared exactly) plays nothing and returns the player's
// last result unchanged. Returns the play's result, kept as the player's lastResult().
int PlayWavFile(SoundPlayer &player, const QString &name, const QString &mode);

// The platform beep: the sound theme's "bell".
int Beep(SoundPlayer &player);

} // namespace modGeneral

} // namespace corvidel
