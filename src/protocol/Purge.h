#pragma once

#include "platform/Fault.h"
#include "settings/Station.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The deletion of expired message files that administrator stations run at start-up.
namespace corvidel::purge {

// The date `days` days before `today`, as "yyyymmdd".
QString cutoffFor(const QDate &today, int days);

// Whether a file of the Messages folder has expired by the cutoff: its name starts with a
// date "yyyymmdd", and that number written in decimal (without leading zeros) does not sort
// after the cutoff as text. Any other name, report.rtf for one, never expires.
bool isExpired(const QString &fileName, const QString &cutoff);

struct Result
{
    // The deleted files, in the order they were handled. A file that could not be deleted
    // is listed too: it is still announced as purged.
    QStringList purged;
    // What stopped the purge before it looked at the folder ("frmCorvidel PurgeMsgFiles").
    Fault fault;
};

// Reads [MsgRetention] Days (IniMsgRetention "get"), then deletes every expired .rtf file of
// gsMsgPath, hidden ones included, except those a schedule names (regardless of case); when
// the schedule file cannot be read, none. `announce` is called right after each deletion with the
// file's name; the window broadcasts "pur|<name>" there, each after its own endpoint set-up.
Result PurgeMsgFiles(Station &st, const std::function<void(const QString &)> &announce = {});

} // namespace corvidel::purge
