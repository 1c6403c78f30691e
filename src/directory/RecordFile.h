#pragma once

#include "platform/Fault.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace corvidel {

// The classic "Bad record number": a record the file cannot hold or number.
inline constexpr int BadRecordNumber = 63;

// A shared file of fixed-length records numbered from 1, record n at (n-1) * size. Reads take
// the whole file at once, up to the most records the kind can number (what lies beyond is
// never read); writes go in place at each record's offset and never truncate, so bytes that
// are not rewritten stay exactly as they were. Whoever can write the share can plant a link, a
// FIFO or a device under the file's name: the file is opened only as a regular file inside its
// folder once links are resolved, and never with an open that can block.
//
// A damaged file may end inside a record. That partial record still counts (the count is
// rounded up), and it reads as its bytes followed by the rest of `blank(n)`, so a key that
// survived is still found. Writing past the end first completes it and every missing record
// with `blank(n)`: nothing already in the file is overwritten and no gap is left.
class RecordFile
{
public:
    using BlankRecord = std::function<QByteArray(int recNo)>;

    RecordFile(QString path, int recordSize, int maxRecords, BlankRecord blank);

    // A missing file reads as empty; it is not created.
    Fault load(QByteArray &data) const;

    int count(const QByteArray &data) const;
    // Record n of `data`; a record beyond its end reads as blank(n).
    QByteArray record(const QByteArray &data, int recNo) const;

    // Runs `work` (reads and writes of this file) while holding the file's lock, so that no other
    // station's read-modify-write comes between its read and its write. The file is never
    // replaced, so its own inode carries the lock; it is created when missing. A lock not had
    // within a few seconds is a Fault and `work` does not run.
    Fault locked(const std::function<Fault()> &work) const;

    // Writes the records in order, in one opening; the file is created when missing, shared as
    // its folder is. Stops at
    // the first failure, leaving the records written before it.
    Fault write(const QList<std::pair<int, QByteArray>> &records) const;
    Fault write(int recNo, const QByteArray &bytes) const { return write({{recNo, bytes}}); }

private:
    QString m_path;
    QString m_folder;
    QString m_name;
    int m_size;
    int m_maxRecords;
    BlankRecord m_blank;
};

} // namespace corvidel
