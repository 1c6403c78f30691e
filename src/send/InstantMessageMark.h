#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace corvidel {

// An instant message file is marked by its name alone (14 digits and ".rtf"). On a CIFS
// mount the file also gets the DOS hidden bit, so that Windows machines sharing the folder
// hide it as they always did.

// The outcome of one attempt to set the hidden bit.
enum class MarkResult {
    Marked,       // the bit is set
    NotNeeded,    // not a CIFS mount: the name is the whole mark
    NotSupported, // the mount refuses the attribute: trying again cannot help
    Failed,       // anything else: worth another attempt
};

struct MarkAttempt
{
    MarkResult result = MarkResult::Failed;
    int error = 0; // errno of a refusal or failure
};

// Whether `name` is an instant message file's name: 14 digits and ".rtf".
bool isInstantMessageName(const QString &name);

// Whether the file at `path` carries the DOS hidden bit (only a CIFS mount can).
bool isMarkedHidden(const QString &path);

// Whether a statfs magic number is a CIFS or SMB2 mount.
bool isCifsMagic(long magic);

// One attempt on the file at `path`: read user.cifs.dosattrib (4 bytes, little-endian), OR
// the hidden bit 0x2, write it back.
MarkAttempt markHidden(const QString &path);

// Marks a file with up to MaxAttempts attempts, the first at once and each retry after a
// timer, never a sleep, so the windows keep running. Finishes at the first attempt that
// marks, or finds no mark needed, or finds the attribute unsupported.
class InstantMessageMarker : public QObject
{
    Q_OBJECT

public:
    using Attempt = std::function<MarkAttempt(const QString &)>;

    static constexpr int MaxAttempts = 12;
    static constexpr int RetryMs = 500;

    explicit InstantMessageMarker(QString path, QObject *parent = nullptr, Attempt attempt = markHidden,
                                  int retryMs = RetryMs);

    // Makes the first attempt; `finished` may be emitted before this returns.
    void start();

    bool isFinished() const { return m_finished; }
    // The last attempt's outcome.
    MarkAttempt last() const { return m_last; }
    int attempts() const { return m_attempts; }
    // Marked, or nothing to mark.
    bool succeeded() const;

Q_SIGNALS:
    void finished(bool succeeded);

private:
    void attempt();

    QString m_path;
    Attempt m_attempt;
    QTimer *m_retry;
    MarkAttempt m_last;
    int m_attempts = 0;
    bool m_finished = false;
};

} // namespace corvidel
