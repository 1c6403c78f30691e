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
//   <occurrence key> <yyyy-mm-dd> <host> <when it was claimed, ISO 8601 UTC>
// An occurrence is claimed under the schedule file's lock and written before it is sent, so
// two hosts never both send it; the file is replaced whole, and what is too old to fall due
// again is dropped from it then.
namespace corvidel::delivered {

inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

QString deliveredFilePath(const QString &dataPath);

// The occurrence keys the file lists, with their days. A missing file lists none.
Fault load(const QString &dataPath, QHash<QString, QDate> &done);

// Claims for `host` at `now` what `c` would deliver or skip: under the schedule file's lock,
// those the file does not list yet are written to it and stay in `c`; those it lists (another
// host handled them, or this one before its own ledger was lost) move to `already`. On a
// fault `c` is left as it was.
Fault claim(const QString &dataPath, due::Check &c, const QString &host, const QDateTime &now,
            QList<due::Occurrence> &already);

} // namespace corvidel::delivered
