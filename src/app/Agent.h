#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include "platform/AgentFolders.h"

class QWidget;

namespace corvidel {

class SoundPlayer;

namespace agent {

// One animation of a character: its frames, shown one after the other.
struct Animation
{
    QStringList frames; // file names in the character's folder
    int frameMs = 120;
};

// A character as its folder describes it in character.json.
struct Character
{
    QString name;      // proper case, from the folder's name
    QString folder;    // with a trailing "/"
    QSize size;        // pixels
    QString rest;      // the frame shown when nothing plays
    QStringList mouth; // speaking: the closed mouth first, then the open shapes
    QHash<QString, Animation> animations;

    // False, with `why`, when the description is missing, unreadable or names no frames.
    static bool load(const QString &folder, Character &out, QString *why = nullptr);
    // Every frame the character names, each once.
    QStringList allFrames() const;
};

class AgentWindow;

// The station's animated character. Announcements are played one at a time, in the order they
// were asked for: a second one waits until the first has waved and gone, so none is cut short,
// none is lost and the character is never on screen twice.
class Announcer : public QObject
{
    Q_OBJECT

public:
    explicit Announcer(const QString &appPath, QObject *parent = nullptr);
    ~Announcer() override;

    // Queues an announcement and returns at once. False, with one line in the journal, when the
    // character is not installed or the trimmed text is empty: then nothing changes.
    bool announce(QWidget *frm, const QString &character, int balloon, const QString &text);

    bool isBusy() const { return m_run != nullptr; }
    qsizetype waiting() const { return m_queue.size(); }
    // The character's window while one is loaded, else null.
    QWidget *window() const;
    // Speech is made with this language's voice (default: the station's locale).
    void setLanguage(const QString &language) { m_language = language; }

Q_SIGNALS:
    // The character's first frame has been painted.
    void firstFrame();
    // Each frame change (a file name of the character's folder).
    void frameChanged(const QString &frame);
    void balloonChanged(const QString &text);
    // The spoken part begins; `audible` is false when there is no speech or no sound device.
    void speaking(bool audible);
    // The character has been hidden and unloaded.
    void unloaded();

private:
    struct Request
    {
        QPointer<QWidget> frm;
        QString folder;
        int balloon = 0;
        QString text; // trimmed
    };
    struct Run;

    void startNext();
    void nextStep();
    void play(const QString &animation);
    void startSpeech();
    void readSpeech();
    void speechFailed(const QString &why);
    void soundEnded();
    void speak();
    void startTimeline(bool audible);
    void speechEnded();
    void hideAndUnload();
    void showFrame(const QString &frame);

    QString m_appPath;
    QString m_language;
    QList<Request> m_queue;
    Run *m_run = nullptr;
};

// The process's announcer, made on first use.
Announcer &announcer(const QString &appPath);

} // namespace agent

// Brings the character up in the middle of the screen `frm` is on: attention, the trimmed text
// spoken (and shown in a balloon when `iBalloon` is 1), a wave, then it hides and unloads.
// Returns at once; an unknown character or an empty text changes nothing.
void ShowAgent(QWidget *frm, const QString &appPath, const QString &sCharacter, int iBalloon,
               const QString &sText);

} // namespace corvidel
