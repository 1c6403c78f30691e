#pragma once

#include "platform/Fault.h"

#include <QList>
#include <QString>

namespace corvidel {

struct Station;

// One row of the recipient list as BuildSendList sees it: its text, its tag (GrpNo or Id as
// stored) and whether the user selected it.
struct SendRow
{
    QString text;
    QString tag;
    bool selected = false;
};

// The group mask of no group: 32 times "o".
QString noGroupsMask();

// Turns the selected rows into the datagram texts of a prepared send, by the mode in gsMsgCmd.
// "usr": gsSendList gets one slot per row, numbered from 1 (slot 0 stays empty), the slot of
// each selected row holding its datagram; giSendCount is the row count. "grp": slot 1 holds
// one datagram for all selected groups, named by gsSndGroups; gbMsgUnsent is cleared whether
// or not a group was selected. gbSendReady tells whether any datagram was built.
// `anyRowSelected` is the dialog's flag, which the group mode rewrites. A fault stops the
// building; what was built before it stays.
Fault BuildSendList(Station &st, const QList<SendRow> &rows, bool &anyRowSelected);

} // namespace corvidel
