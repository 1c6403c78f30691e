#pragma once

#include "Due.h"
#include "platform/Fault.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// What the scheduler delivered, kept beside the schedule file in the data folder, so that
// exactly-once holds whichever host [Scheduler] PcName names: a host that takes over sees what
// the one before it delivered, whatever its own ledger says. One line per occurrence:
//   <occurrence key> <yyyy-mm-dd> <host> <delivered, ISO 8601 UTC>
// An occurrence is claimed under the schedule file's lock and written before it is sent, so
// two hosts never both send it; the file is replaced whole, and what is too old to fall due
// again is dropped from it then.
namespace corvidel::delivered {

inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

QString deliveredFilePath(const QString &dataPath);

struct Entry
{
    QDate day;
    QString host;
    QDateTime at;
};

// A missing file holds nothing.
Fault load(const QString &dataPath, QHash<QString, Entry> &entries);

// Claims `candidates` for `host` at `now`: under the schedule file's lock, those the file does
// not list yet are written to it and go to `claimed`; those it lists (another host, or this
// one before its own ledger was lost) go to `already`. On a fault nothing is claimed.
Fault claim(const QString &dataPath, const QList<due::Occurrence> &candidates, const QString &host,
            const QDateTime &now, QList<due::Occurrence> &claimed, QList<due::Occurrence> &already);

} // namespace corvidel::delivered
