#include "Agent.h"

#include "Compositing.h"
#include "platform/AgentFolders.h"
#include "platform/ErrorReport.h"
#include "platform/SafeFile.h"
#include "platform/Sound.h"
#include "platform/Speech.h"
#include "platform/SpeechHelper.h"

#include <QBitmap>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <QRegularExpression>

#include <functional>
#include <memory>

namespace corvidel {

namespace agent {

namespace {

constexpr int kBalloonWidth = 240;
constexpr int kBalloonGap = 8;
constexpr int kBalloonRadius = 12;
// How long the character waits for its speech to be made or to start playing.
constexpr int kSpeechWaitMs = 10000;
// A site's character folder is read only as regular files of a sane size: a FIFO or a device
// planted there must not hold the station.
constexpr qint64 kDescriptionMaxBytes = 64 * 1024;
constexpr qint64 kFrameMaxBytes = 1024 * 1024;
// Drawn frames kept for the announcement; past this they are drawn again when shown.
constexpr qint64 kDrawnFramesMaxBytes = 8 * 1024 * 1024;

// A frame drawn at `size` by Qt's SVG image plugin, which is loaded with the first character:
// the station itself does not link Qt SVG, so a station that never shows one does not carry it.
// A null image when the bytes are not a drawing.
QImage drawFrame(const QByteArray &drawing, QSize size, qreal ratio)
{
    QBuffer buffer;
    buffer.setData(drawing);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    reader.setAutoDetectImageFormat(false);
    reader.setScaledSize(size * ratio);
    QImage image = reader.read();
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

bool Character::load(const QString &folder, Character &out, QString *why)
{
    auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    QDir dir(folder);
    const QString fileName = dir.filePath(QStringLiteral("character.json"));
    QByteArray description;
    if (const Fault f = safefile::readRegularFileIn(dir.absolutePath(), QStringLiteral("character.json"),
                                                    kDescriptionMaxBytes, description))
        return fail(fileName + QStringLiteral(": ") + f.description);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(description, &error).object();
    if (error.error != QJsonParseError::NoError)
        return fail(fileName + QStringLiteral(": ") + error.errorString());
    Character c;
    c.name = properCase(dir.dirName());
    c.folder = dir.absolutePath() + QLatin1Char('/');
    c.size = QSize(json.value(QStringLiteral("width")).toInt(), json.value(QStringLiteral("height")).toInt());
    c.rest = json.value(QStringLiteral("rest")).toString();
    for (const QJsonValue v : json.value(QStringLiteral("mouth")).toArray())
        c.mouth.append(v.toString());
    const QJsonObject animations = json.value(QStringLiteral("animations")).toObject();
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        const QJsonObject a = it.value().toObject();
        Animation animation;
        animation.frameMs = qBound(10, a.value(QStringLiteral("frameMs")).toInt(120), 2000);
        for (const QJsonValue v : a.value(QStringLiteral("frames")).toArray())
            animation.frames.append(v.toString());
        c.animations.insert(it.key(), animation);
    }
    if (c.size.isEmpty() || c.size.width() > 1000 || c.size.height() > 1000)
        return fail(fileName + QStringLiteral(": no usable width and height"));
    if (c.rest.isEmpty() || c.mouth.size() < 2)
        return fail(fileName + QStringLiteral(": a rest frame and at least two mouth frames are needed"));
    for (const QString &frame : c.allFrames()) {
        // Frames are plain file names inside the character's folder.
        if (frame.isEmpty() || frame.contains(QLatin1Char('/')) || frame.startsWith(QLatin1Char('.')))
            return fail(fileName + QStringLiteral(": bad frame name \"%1\"").arg(frame));
    }
    out = c;
    return true;
}

QStringList Character::allFrames() const
{
    QStringList frames{rest};
    frames += mouth;
    for (const Animation &a : animations)
        frames += a.frames;
    frames.removeDuplicates();
    return frames;
}

// The character on screen: frameless, see-through around the drawing, above other windows, and
// neither focus nor clicks are taken from what the user is doing. `shaped`: the desktop does not
// blend translucent windows, so the window is cut to the drawing (and the balloon) instead.
class AgentWindow : public QWidget
{
public:
    AgentWindow(const Character &c, bool balloon, bool shaped)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
          m_size(c.size), m_shaped(shaped)
    {
        setObjectName(QStringLiteral("agentCharacter"));
        setWindowTitle(c.name);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        int width = c.size.width();
        if (balloon) {
            m_balloon = new QLabel(this);
            m_balloon->setObjectName(QStringLiteral("balloon"));
            m_balloon->setWordWrap(true);
            m_balloon->setTextFormat(Qt::PlainText);
            m_balloon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_balloon->setStyleSheet(QStringLiteral("QLabel { background: #fffbe6; color: black; border: 2px "
                                                    "solid #333; border-radius: %1px; padding: 8px; }")
                                         .arg(kBalloonRadius));
            m_balloon->setGeometry(c.size.width() + kBalloonGap, 4, kBalloonWidth, c.size.height() * 2 / 3);
            m_balloon->hide();
            width += kBalloonGap + kBalloonWidth;
        }
        setFixedSize(width, c.size.height());
        // Every frame is drawn once here, which also tells whether it is a drawing at all.
        m_ratio = devicePixelRatioF();
        qint64 kept = 0;
        for (const QString &frame : c.allFrames()) {
            QByteArray drawing;
            QImage image;
            if (!safefile::readRegularFileIn(c.folder, frame, kFrameMaxBytes, drawing))
                image = drawFrame(drawing, m_size, m_ratio);
            if (image.isNull() && m_bad.isEmpty())
                m_bad = frame;
            kept += image.sizeInBytes();
            if (kept <= kDrawnFramesMaxBytes)
                m_drawn.insert(frame, image);
            m_drawings.insert(frame, drawing);
        }
    }

    // False when a frame is missing or is not a drawing.
    bool complete(QString *bad) const
    {
        *bad = m_bad;
        return m_bad.isEmpty();
    }

    void setFrame(const QString &frame)
    {
        m_current = m_drawn.contains(frame) ? m_drawn.value(frame)
                                            : drawFrame(m_drawings.value(frame), m_size, m_ratio);
        m_currentName = frame;
        reshape();
        update(QRect(QPoint(0, 0), m_size));
    }

    void setBalloon(const QString &text)
    {
        if (!m_balloon)
            return;
        const bool wasVisible = m_balloon->isVisibleTo(this);
        m_balloon->setText(text);
        m_balloon->setVisible(!text.isEmpty());
        if (wasVisible != m_balloon->isVisibleTo(this))
            reshape();
    }
    QString balloonText() const { return m_balloon ? m_balloon->text() : QString(); }

    // The whole text to be spoken, cut into pages that each fill the balloon at most.
    void setSpokenText(const QString &text)
    {
        m_spoken = text;
        m_pageStarts = {0};
        if (!m_balloon)
            return;
        // Laid out by the balloon itself, hidden until the speaking begins.
        m_balloon->ensurePolished();
        const QString shown = m_balloon->text();
        const auto fits = [&](const QString &page) {
            m_balloon->setText(page);
            return m_balloon->heightForWidth(m_balloon->width()) <= m_balloon->height();
        };
        static const QRegularExpression word(QStringLiteral("\\S+"));
        qsizetype start = 0;
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            if (m.capturedStart() > start && !fits(text.mid(start, m.capturedEnd() - start))) {
                start = m.capturedStart();
                m_pageStarts.append(start);
            }
        }
        m_balloon->setText(shown);
    }
    // The spoken text up to `end`, from the start of the page `end` falls on.
    void showSpokenUpTo(qsizetype end)
    {
        end = qBound(qsizetype(0), end, m_spoken.size());
        qsizetype start = 0;
        for (const qsizetype s : m_pageStarts) {
            if (s < end)
                start = s;
        }
        setBalloon(m_spoken.mid(start, end - start).trimmed());
    }

    std::function<void()> onFirstPaint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!m_current.isNull())
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(m_size)), m_current);
        if (onFirstPaint)
            std::exchange(onFirstPaint, nullptr)();
    }

private:
    // The opaque part of the current frame (each frame drawn once for it) and the balloon.
    void reshape()
    {
        if (!m_shaped)
            return;
        auto it = m_shapes.find(m_currentName);
        if (it == m_shapes.end()) {
            QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            if (!m_current.isNull()) {
                QPainter p(&image);
                p.drawImage(QRectF(QPointF(0, 0), QSizeF(m_size)), m_current);
            }
            it = m_shapes.insert(
                m_currentName, QRegion(QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither))));
        }
        QRegion shape = it.value();
        if (m_balloon && m_balloon->isVisibleTo(this)) {
            // Its rounded corners, as its style sheet draws them.
            QPainterPath balloon;
            balloon.addRoundedRect(QRectF(m_balloon->geometry()), kBalloonRadius, kBalloonRadius);
            shape += QRegion(balloon.toFillPolygon().toPolygon());
        }
        // An empty mask would show the whole window: one pixel stands in for nothing.
        setMask(shape.isEmpty() ? QRegion(0, 0, 1, 1) : shape);
    }

    QSize m_size;
    bool m_shaped;
    qreal m_ratio = 1;
    QHash<QString, QByteArray> m_drawings;
    QHash<QString, QImage> m_drawn;
    QString m_bad;
    QImage m_current;
    QString m_currentName;
    QHash<QString, QRegion> m_shapes;
    QLabel *m_balloon = nullptr;
    QString m_spoken;
    QList<qsizetype> m_pageStarts;
};

// One announcement while it plays. Everything it starts (timers, the speech process and its
// answers) is tied to `context`, so unloading cuts all of it at once.
struct Announcer::Run
{
    Request request;
    Character character;
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    std::unique_ptr<AgentWindow> window;
    QProcess *speech = nullptr; // owned by context
    QList<std::function<void()>> steps;
    speech::Spoken spoken; // the timeline only: the sound stays with the speech process
    bool speechReady = false;
    bool speechOk = false;
    bool waitingForSpeech = false;
    bool waitingForSound = false;
    bool timelineDone = false;
    bool soundDone = true;
    int mouthShape = 0;
};

Announcer::Announcer(const QString &appPath, QObject *parent)
    : QObject(parent), m_appPath(appPath), m_language(speech::stationLanguage())
{}

Announcer::~Announcer()
{
    delete m_run;
}

QWidget *Announcer::window() const
{
    return m_run ? m_run->window.get() : nullptr;
}

bool Announcer::announce(QWidget *frm, const QString &character, int balloon, const QString &text)
{
    const QString folder = findCharacter(m_appPath, character);
    if (folder.isEmpty()) {
        qCWarning(lcCorvidel).noquote()
            << QStringLiteral("No character named \"%1\" is installed").arg(character.trimmed());
        return false;
    }
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        qCWarning(lcCorvidel).noquote()
            << QStringLiteral("Nothing for \"%1\" to say").arg(character.trimmed());
        return false;
    }
    if (trimmed.size() > MaxSpokenChars) {
        // Cut at the last blank within the bound, so that no word is cut in two.
        const qsizetype blank =
            trimmed.left(MaxSpokenChars + 1).lastIndexOf(QRegularExpression(QStringLiteral("\\s")));
        trimmed = trimmed.left(blank > 0 ? blank : MaxSpokenChars).trimmed();
        qCWarning(lcCorvidel).noquote()
            << QStringLiteral("The text for \"%1\" is longer than %2 characters; only "
                              "the first %3 are said")
                   .arg(character.trimmed())
                   .arg(MaxSpokenChars)
                   .arg(trimmed.size());
    }
    m_queue.append(Request{frm, folder, balloon, trimmed});
    if (!m_run)
        QTimer::singleShot(0, this, [this] {
            if (!m_run)
                startNext();
        });
    return true;
}

void Announcer::startNext()
{
    while (!m_run && !m_queue.isEmpty()) {
        const Request request = m_queue.takeFirst();
        QString why;
        auto run = std::make_unique<Run>();
        run->request = request;
        if (!Character::load(request.folder, run->character, &why)) {
            qCWarning(lcCorvidel).noquote() << "The character could not be loaded:" << why;
            continue;
        }
        run->window =
            std::make_unique<AgentWindow>(run->character, request.balloon == 1, !compositingActive());
        QString bad;
        if (!run->window->complete(&bad)) {
            qCWarning(lcCorvidel).noquote()
                << "The character could not be loaded:" << run->character.folder + bad << "is not a drawing";
            continue;
        }
        run->window->setSpokenText(run->request.text);
        m_run = run.release();
    }
    if (!m_run)
        return;
    Run *r = m_run;
    r->window->onFirstPaint = [this] { Q_EMIT firstFrame(); };
    // The speech is made by a process of its own while the character gets attention.
    startSpeech();

    r->steps = {
        [this] {
            // Centred on the screen the station's window is on.
            Run *r = m_run;
            QScreen *screen = r->request.frm ? r->request.frm->screen() : QGuiApplication::primaryScreen();
            if (!screen)
                screen = QGuiApplication::primaryScreen();
            const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
            const QSize size = r->character.size;
            r->window->move(area.x() + area.width() / 2 - size.width() / 2,
                            area.y() + area.height() / 2 - size.height() / 2);
            showFrame(r->character.rest);
            r->window->show();
            nextStep();
        },
        [this] { play(QStringLiteral("GetAttention")); },
        [this] { play(QStringLiteral("GetAttentionContinued")); },
        [this] { play(QStringLiteral("GetAttentionReturn")); },
        [this] { speak(); },
        [this] { play(QStringLiteral("Wave")); },
        [this] { hideAndUnload(); },
    };
    nextStep();
}

void Announcer::nextStep()
{
    if (!m_run || m_run->steps.isEmpty())
        return;
    const std::function<void()> step = m_run->steps.takeFirst();
    step();
}

void Announcer::showFrame(const QString &frame)
{
    m_run->window->setFrame(frame);
    Q_EMIT frameChanged(frame);
}

void Announcer::play(const QString &name)
{
    // A character without this animation simply goes on to the next step.
    const Animation animation = m_run->character.animations.value(name);
    const int frameMs = animation.frameMs;
    int at = 0;
    for (const QString &frame : animation.frames) {
        QTimer::singleShot(at, m_run->context.get(), [this, frame] { showFrame(frame); });
        at += frameMs;
    }
    QTimer::singleShot(at, m_run->context.get(), [this] { nextStep(); });
}

void Announcer::startSpeech()
{
    Run *r = m_run;
    const QString program = speech::helperProgram(m_appPath);
    if (program.isEmpty()) {
        speechFailed(QStringLiteral("the program that speaks is not in %1").arg(m_appPath));
        return;
    }
    r->speech = new QProcess(r->context.get());
    r->speech->setProcessChannelMode(QProcess::SeparateChannels);
    // Its diagnostics are not ours to show; what matters comes back on its output.
    r->speech->setStandardErrorFile(QProcess::nullDevice());
    connect(r->speech, &QProcess::readyReadStandardOutput, r->context.get(), [this] { readSpeech(); });
    connect(r->speech, &QProcess::errorOccurred, r->context.get(), [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            speechFailed(QStringLiteral("the program that speaks could not start: %1")
                             .arg(m_run->speech->errorString()));
    });
    connect(r->speech, &QProcess::finished, r->context.get(), [this] {
        readSpeech();
        if (!m_run->speechReady)
            speechFailed(QStringLiteral("the program that speaks ended without a word"));
        else if (!m_run->soundDone)
            soundEnded();
    });
    r->speech->start(program, {QString::fromLatin1(speech::kHelperOption), m_language});
    // The text goes through the pipe, never the command line, where any user could read it.
    r->speech->write(r->request.text.toUtf8().append('\0'));
}

void Announcer::readSpeech()
{
    Run *r = m_run;
    while (r->speech->canReadLine()) {
        const QByteArray line = r->speech->readLine(4096).trimmed();
        const QByteArray word = line.left(line.indexOf(' '));
        const QList<QByteArray> f = line.split(' ');
        if (word == "word" && f.size() == 4) {
            r->spoken.words.append(speech::Word{f[1].toInt(), f[2].toInt(), f[3].toInt()});
        } else if (word == "voice") {
            r->spoken.voice = QString::fromUtf8(line.mid(6));
        } else if (word == "ready" && f.size() == 2 && !r->speechReady) {
            r->spoken.durationMs = f[1].toInt();
            r->speechReady = true;
            r->speechOk = true;
            if (r->waitingForSpeech)
                speak();
        } else if (word == "fail" && !r->speechReady) {
            speechFailed(QString::fromUtf8(line.mid(5)));
        } else if (word == "playing" && f.size() == 2 && r->waitingForSound) {
            r->waitingForSound = false;
            const int played = f[1].toInt();
            r->soundDone = played != 0;
            if (played != 0)
                qCInfo(lcCorvidel).noquote()
                    << "The announcement is silent: no sound device (" << played << ")";
            startTimeline(played == 0);
        } else if (word == "ended") {
            soundEnded();
        }
    }
}

void Announcer::speechFailed(const QString &why)
{
    Run *r = m_run;
    if (r->speechReady)
        return;
    qCWarning(lcCorvidel).noquote() << "The announcement is silent:" << why;
    if (r->speech)
        r->speech->kill();
    r->speechReady = true;
    r->speechOk = false;
    r->spoken = speech::Spoken();
    if (r->waitingForSpeech)
        speak();
}

void Announcer::soundEnded()
{
    Run *r = m_run;
    if (r->waitingForSound) {
        // It ended before it said it played: silent.
        r->waitingForSound = false;
        startTimeline(false);
    }
    r->soundDone = true;
    if (r->timelineDone)
        speechEnded();
}

void Announcer::speak()
{
    Run *r = m_run;
    if (!r->speechReady) {
        r->waitingForSpeech = true;
        // A speech process that hangs must not keep the character on screen.
        QTimer::singleShot(kSpeechWaitMs, r->context.get(), [this] {
            speechFailed(QStringLiteral("the program that speaks did not answer"));
        });
        return;
    }
    r->waitingForSpeech = false;
    if (!r->speechOk || r->speech->state() != QProcess::Running) {
        startTimeline(false);
        return;
    }
    // The timeline starts when the sound does, so the mouth keeps time with it.
    r->waitingForSound = true;
    r->soundDone = false;
    r->speech->write("p");
    QTimer::singleShot(kSpeechWaitMs, r->context.get(), [this] {
        if (m_run->waitingForSound)
            soundEnded();
    });
}

void Announcer::startTimeline(bool audible)
{
    Run *r = m_run;
    Q_EMIT speaking(audible);
    QList<speech::Word> words = r->speechOk ? r->spoken.words : QList<speech::Word>();
    int duration = r->speechOk ? r->spoken.durationMs : 0;
    const QString &text = r->request.text;
    if (words.isEmpty()) {
        // No speech: the words are paced as if spoken, so the mouth and the balloon still go.
        static const QRegularExpression word(QStringLiteral("\\S+"));
        int at = 0;
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            words.append(speech::Word{at, int(m.capturedStart()), int(m.capturedLength())});
            at += 300;
        }
        duration = qMax(duration, at);
    }
    for (qsizetype i = 0; i < words.size(); ++i) {
        const speech::Word w = words.at(i);
        const int next = i + 1 < words.size() ? words.at(i + 1).startMs : duration;
        const int end = qBound(0, w.textPosition + w.length, int(text.size()));
        QTimer::singleShot(w.startMs, r->context.get(), [this, end] {
            Run *r = m_run;
            r->mouthShape = r->mouthShape % (r->character.mouth.size() - 1) + 1;
            showFrame(r->character.mouth.at(r->mouthShape));
            r->window->showSpokenUpTo(end);
            Q_EMIT balloonChanged(r->window->balloonText());
        });
        QTimer::singleShot(w.startMs + qMax(40, (next - w.startMs) * 3 / 5), r->context.get(),
                           [this] { showFrame(m_run->character.mouth.first()); });
    }
    QTimer::singleShot(duration + 20, r->context.get(), [this] {
        Run *r = m_run;
        r->window->showSpokenUpTo(r->request.text.size());
        Q_EMIT balloonChanged(r->window->balloonText());
        r->timelineDone = true;
        if (r->soundDone)
            speechEnded();
        else
            // A sound server that never says the sound has ended must not hold the character.
            QTimer::singleShot(3000, r->context.get(), [this] { speechEnded(); });
    });
}

void Announcer::speechEnded()
{
    Run *r = m_run;
    if (!r || r->steps.isEmpty() || !r->timelineDone)
        return;
    r->timelineDone = false; // once
    showFrame(r->character.rest);
    // The balloon goes when the speaking is over.
    r->window->setBalloon(QString());
    nextStep();
}

void Announcer::hideAndUnload()
{
    const Animation hide = m_run->character.animations.value(QStringLiteral("Hide"));
    int at = 0;
    for (const QString &frame : hide.frames) {
        QTimer::singleShot(at, m_run->context.get(), [this, frame] { showFrame(frame); });
        at += hide.frameMs;
    }
    QTimer::singleShot(at, m_run->context.get(), [this] {
        m_run->window->hide();
        // Unloaded from the event loop, once the hiding is complete: this very timer belongs to it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                delete std::exchange(m_run, nullptr);
                Q_EMIT unloaded();
                startNext();
            },
            Qt::QueuedConnection);
    });
}

Announcer &announcer(const QString &appPath)
{
    static QPointer<Announcer> one;
    if (!one)
        one = new Announcer(appPath, QCoreApplication::instance());
    return *one;
}

} // namespace agent

void ShowAgent(QWidget *frm, const QString &appPath, const QString &sCharacter, int iBalloon,
               const QString &sText)
{
    agent::announcer(appPath).announce(frm, sCharacter, iBalloon, sText);
}

} // namespace corvidel
