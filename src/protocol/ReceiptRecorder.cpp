/*
 * Writes heard read receipts into the sent messages file on a worker thread. post merges each
 * receipt into m_waiting under m_mutex and wakes the thread; work swaps the whole map out, writes
 * it with SentMessages::update outside the lock, and requeues it while another writer holds the
 * file. m_unverifiedWaiting counts only unverified entries, so only those are capped. The
 * destructor sets m_stop, wakes the worker and joins it.
 */
#include "ReceiptRecorder.h"

#include "SentMessages.h"
#include "platform/ErrorReport.h"

namespace corvidel {

namespace {

QString keyOf(const QString &file, const QString &reader)
{
    // The file is lower-cased but the reader is not, so FireDrill.rtf and firedrill.rtf from the
    // same reader share one key.
    return file.toLower() + QLatin1Char('|') + reader;
}

} // namespace

ReceiptRecorder::ReceiptRecorder(QString sentMessagesPath, QObject *parent)
    : QObject(parent), m_path(std::move(sentMessagesPath)), m_thread([this] { work(); })
{}

ReceiptRecorder::~ReceiptRecorder()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    // Returns only after work has made its final write attempt.
    m_thread.join();
}

void ReceiptRecorder::merge(QHash<QString, Waiting> &into, Waiting w)
{
    const QString key = keyOf(w.file, w.reader);
    const auto it = into.find(key);
    if (it == into.end()) {
        into.insert(key, std::move(w));
        return;
    }
    // A verified receipt says more than an unverified one; of two alike the one there holds.
    if (w.verified && !it->verified)
        *it = std::move(w);
}

void ReceiptRecorder::post(const QString &file, const QString &reader, const QDateTime &at, bool verified)
{
    {
        std::lock_guard lock(m_mutex);
        const QString key = keyOf(file, reader);
        const auto it = m_waiting.constFind(key);
        // A new unverified key adds one to the count; a verified receipt replacing an unverified
        // one removes one. Verified receipts are never refused by the cap.
        if (it == m_waiting.cend() && !verified) {
            if (m_unverifiedWaiting >= MaxWaiting) {
                // Warns on the first drop only; later drops are just counted.
                if (m_dropped++ == 0)
                    qCWarning(lcCorvidel) << "Too many read receipts at once: unverified ones are dropped";
                return;
            }
            ++m_unverifiedWaiting;
        } else if (it != m_waiting.cend() && verified && !it->verified) {
            --m_unverifiedWaiting;
        }
        merge(m_waiting, {file, reader, at, verified});
    }
    m_wake.notify_one();
}

int ReceiptRecorder::dropped() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

void ReceiptRecorder::work()
{
    std::unique_lock lock(m_mutex);
    bool lastBusy = false;
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_waiting.isEmpty(); });
        // Stopping, what waits gets one more try unless the lock just kept it out.
        if (m_waiting.isEmpty() || (m_stop && lastBusy))
            return;
        QHash<QString, Waiting> batch;
        batch.swap(m_waiting);
        // m_waiting is now empty, so the count restarts for receipts posted during the write.
        m_unverifiedWaiting = 0;
        // Read under the lock; a stop requested during the write is seen on the next pass.
        const bool stopping = m_stop;
        lock.unlock();

        bool changed = false;
        bool busy = false;
        const Fault fault = SentMessages::update(
            m_path,
            [&](SentMessages &sent) {
                bool any = false;
                for (const Waiting &w : std::as_const(batch))
                    any = sent.noteReceipt(w.file, w.reader, w.at, w.verified) || any;
                return any;
            },
            &changed, &busy);
        // The queued connection delivers recorded in the object's own thread, not this worker's.
        if (changed)
            QMetaObject::invokeMethod(this, &ReceiptRecorder::recorded, Qt::QueuedConnection);

        lock.lock();
        lastBusy = fault && busy;
        // While stopping, a busy file is not waited for: the batch is logged as not kept, and the
        // next pass returns at once.
        if (lastBusy && !stopping) {
            // Another writer still holds the file: the batch waits with what came meanwhile.
            for (Waiting &w : batch) {
                const auto it = m_waiting.constFind(keyOf(w.file, w.reader));
                if (it == m_waiting.cend() && !w.verified)
                    ++m_unverifiedWaiting;
                else if (it != m_waiting.cend() && w.verified && !it->verified)
                    --m_unverifiedWaiting;
                merge(m_waiting, std::move(w));
            }
        } else if (fault) {
            // Any other failure logs the batch as not kept, and it is not queued again.
            qCWarning(lcCorvidel).noquote() << "Read receipts are not kept:" << fault.description;
        }
    }
}

} // namespace corvidel
