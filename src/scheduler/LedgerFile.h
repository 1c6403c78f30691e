#pragma once

#include "directory/Due.h"
#include "platform/Fault.h"

#include <QString>

// The scheduler's memory across restarts, one small text file in its state folder:
//   checked <ms since the epoch>
//   done <occurrence key> <yyyy-mm-dd>
// It is replaced whole (temporary file and rename), so a crash leaves the old or the new one.
namespace corvidel::ledger {

// $STATE_DIRECTORY (its first entry), else $XDG_STATE_HOME/corvidel, else ~/.local/state/corvidel.
QString stateFolder();
QString ledgerPath(const QString &folder);

// A missing file is an empty ledger that never ran.
Fault load(const QString &path, due::Ledger &ledger);
Fault save(const QString &path, const due::Ledger &ledger);

} // namespace corvidel::ledger
