/*
 * Turns the recipient rows into the datagram texts of a prepared send, in the mode named by
 * gsMsgCmd, and stores them in the station's send fields. "usr" builds one datagram per selected
 * row. "grp" builds one datagram for all selected groups, through a mask with one character per
 * group. Any other mode builds nothing.
 */
#include "SendList.h"

#include "protocol/Datagram.h"
#include "settings/Station.h"

namespace corvidel {

QString noGroupsMask()
{
    return QString(datagram::GroupFlagCount, QLatin1Char('o'));
}

Fault BuildSendList(Station &st, const QList<SendRow> &rows, bool &anyRowSelected)
{
    // Cleared first, so an empty list, an unknown mode or no selected row leaves the send
    // unprepared.
    st.gbSendReady = false;

    if (st.gsMsgCmd == QLatin1String("usr")) {
        if (rows.isEmpty())
            return {};
        // There is one slot more than there are rows, so row i lands in slot i + 1: three rows
        // give four slots, with slot 0 left empty.
        st.gsSendList = QStringList(rows.size() + 1, QString());
        st.giSendCount = int(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!rows[i].selected)
                continue;
            const datagram::Built d = datagram::usr(rows[i].text, st.gsUserName, st.gsMsgFile);
            if (d.fault)
                return d.fault;
            st.gsSendList[i + 1] = d.text;
            st.gbSendReady = true;
        }
        return {};
    }

    if (st.gsMsgCmd == QLatin1String("grp")) {
        st.gsSendList = QStringList(2, QString());
        anyRowSelected = false;
        // The outgoing message counts as sent even when no group was chosen.
        st.gbMsgUnsent = false;
        st.gsSndGroups = noGroupsMask();
        for (const SendRow &row : rows) {
            if (!row.selected)
                continue;
            anyRowSelected = true;
            bool ok = false;
            // The tag is the group number: a tag of " 5 " sets character 4 of the mask to "x".
            const int grpNo = row.tag.trimmed().toInt(&ok);
            if (!ok || grpNo < 1 || grpNo > datagram::GroupFlagCount)
                return {errnum::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")};
            st.gsSndGroups[grpNo - 1] = QLatin1Char('x');
        }
        if (anyRowSelected) {
            const datagram::Built d = datagram::grp(st.gsSndGroups, st.gsUserName, st.gsMsgFile);
            if (d.fault)
                return d.fault;
            st.gsSendList[1] = d.text;
            st.gbSendReady = true;
        }
    }
    return {};
}

} // namespace corvidel
