#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace corvidel {

// Keeps the receipts a station hears in the user's sent-messages file on a thread of its own.
// Recording one loads and may rewrite that file under a lock another writer (corvidel-send, a
// second session) may hold for seconds, so on the window's thread a flood of receipts, forged
// ones too, would stop reception. Receipts wait here, one entry per message and reader, and are
// written in batches, one load and save for all that came meanwhile; a batch the lock kept out
// is tried again, so none is lost while the holder lets go.
class ReceiptRecorder : public QObject
{
    Q_OBJECT

public:
    // Distinct unverified receipts waiting at most; more are dropped (anyone can send them).
    // Verified ones, from trusted keys only, always wait.
    static constexpr int MaxWaiting = 4096;

    explicit ReceiptRecorder(QString sentMessagesPath, QObject *parent = nullptr);
    // Waits for the batch being written (at most one lock's wait), then ends the thread.
    ~ReceiptRecorder() override;

    // A receipt for `file` by `reader`, heard at `at`: never blocks.
    void post(const QString &file, const QString &reader, const QDateTime &at, bool verified);

    // How many receipts were dropped for a full queue.
    int dropped() const;

Q_SIGNALS:
    // On the recorder's own thread of creation: the file changed.
    void recorded();

private:
    struct Waiting
    {
        QString file;
        QString reader;
        QDateTime at;
        bool verified = false;
    };
    void work();
    void merge(QHash<QString, Waiting> &into, Waiting w);

    const QString m_path;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    QHash<QString, Waiting> m_waiting; // by file and reader
    int m_unverifiedWaiting = 0;
    int m_dropped = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace corvidel
