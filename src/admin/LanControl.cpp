/*
 * Turns the LAN control page's choices into plain values, with no widgets involved. composeControl
 * looks up the caption by action index and builds the action part of a datagram, or sets a refusal
 * when a required text is blank; refusalText gives the message for that refusal. The page first
 * confirms with confirmationText, then sends: controlDatagrams builds the datagrams from the "ctu"
 * or "ctg" keyword and the rows, sentGroupFlags records the flagged groups, and sendsControl
 * decides whether anything goes out. Afterwards, sentText reports the result.
 */
#include "LanControl.h"

#include "directory/ConsoleRules.h"

#include <QCoreApplication>

namespace corvidel::console {

QStringList controlCaptions()
{
    // The order matters: indices 0 to 3 are the actions that take no input, and 4 to 7 match
    // ShellAppAction to AgentAction, so composeControl and the page's radio buttons depend on this
    // list.
    return {QCoreApplication::translate("corvidel::console", "Quit Corvidel"),
            QCoreApplication::translate("corvidel::console", "Force Log-Off"),
            QCoreApplication::translate("corvidel::console", "Force Reboot"),
            QCoreApplication::translate("corvidel::console", "Force Shut-Down"),
            QCoreApplication::translate("corvidel::console", "Run Program"),
            QCoreApplication::translate("corvidel::console", "Play Sound"),
            QCoreApplication::translate("corvidel::console", "Send Dialog Message Box"),
            QCoreApplication::translate("corvidel::console", "Talking Character Message")};
}

ControlCommand composeControl(const ControlInputs &in)
{
    ControlCommand c;
    // QStringList::value gives an empty string for an index out of range, so an unknown action
    // gets no caption and falls to the default case below.
    c.caption = controlCaptions().value(in.action);
    switch (in.action) {
    case 0:
        c.action = datagram::actionPart(ControlAction::DwnApp);
        break;
    case 1:
        c.action = datagram::actionPart(ControlAction::LogOff);
        break;
    case 2:
        c.action = datagram::actionPart(ControlAction::Reboot);
        break;
    case 3:
        c.action = datagram::actionPart(ControlAction::ShtDwn);
        break;
    case ShellAppAction:
        // Text that is only blanks counts as empty after trimBlanks, so it is refused; a refused
        // command has no action text, and callers must check refusal before using action.
        if (datagram::trimBlanks(in.runApp).isEmpty())
            c.refusal = ControlRefusal::NoApp;
        else
            c.action = datagram::shellaPart(in.runApp);
        break;
    case PlayWavAction:
        if (datagram::trimBlanks(in.playWav).isEmpty())
            c.refusal = ControlRefusal::NoWav;
        else
            c.action = datagram::plywavPart(in.playWav);
        break;
    case MsgBoxAction:
        if (datagram::trimBlanks(in.msgText).isEmpty())
            c.refusal = ControlRefusal::NoMsgText;
        else
            c.action = datagram::msgboxPart(in.msgIcon, in.msgText);
        break;
    case AgentAction:
        // This action is never refused: an empty character or empty words go to magentPart
        // unchanged, and the balloon becomes 1 or 0.
        c.action = datagram::magentPart(in.agent, in.balloon ? 1 : 0, in.agentText);
        break;
    default:
        // An unknown action is reported through the action's fault, not as a refusal, so refusal
        // stays None.
        c.action.fault = {errnum::InvalidProcedureCall, QStringLiteral("No such control action")};
        break;
    }
    return c;
}

QString refusalText(ControlRefusal refusal)
{
    switch (refusal) {
    case ControlRefusal::NoApp:
        return translated(AppRequiredText);
    case ControlRefusal::NoWav:
        return translated(WavRequiredText);
    case ControlRefusal::NoMsgText:
        return translated(MsgTextRequiredText);
    case ControlRefusal::None:
        break;
    }
    // None, or any value not handled above, gives an empty text.
    return {};
}

QString confirmationText(const QString &caption, const QString &keyword, const QList<ControlRow> &rows)
{
    QStringList names;
    for (const ControlRow &row : rows) {
        if (row.selected)
            names.append(datagram::trimBlanks(row.text));
    }
    const int count = int(names.size());
    // Only selected rows are named, with blanks trimmed. For example, seven selected rows A to G
    // give "A, B, C, D, E and 2 more", and count is 7.
    QString named = names.mid(0, NamedTargets).join(QStringLiteral(", "));
    if (count > NamedTargets)
        named = QCoreApplication::translate("corvidel::console", "%1 and %2 more")
                    .arg(named)
                    .arg(count - NamedTargets);
    // Any keyword other than "ctg", including an empty one, is worded as stations; %1 takes the
    // count and %2 the names, as in "Groups: 7 (A, B, ... and 2 more)".
    const QString targets = keyword == QLatin1String("ctg")
                                ? QCoreApplication::translate("corvidel::console", "Groups: %1 (%2)")
                                : QCoreApplication::translate("corvidel::console", "Stations: %1 (%2)");
    return translated(PerformText) + QStringLiteral("\r\r") + caption + QStringLiteral("\r\r") +
           targets.arg(count).arg(named);
}

QString sentText(int datagrams, bool signedWithKey, int failed)
{
    QString text =
        signedWithKey
            ? QCoreApplication::translate("corvidel::console",
                                          "Control datagrams sent: %1, signed with this station's key.")
            : QCoreApplication::translate("corvidel::console",
                                          "Control datagrams sent: %1, unsigned: workstations "
                                          "that trust keys will ignore them.");
    text = text.arg(datagrams);
    // Zero or a negative count adds nothing after the first sentence.
    if (failed > 0)
        text += QStringLiteral("\r\r") +
                QCoreApplication::translate("corvidel::console", "Not sent: %1; the journal says why.")
                    .arg(failed);
    return text;
}

QStringList controlDatagrams(const QString &keyword, const QList<ControlRow> &rows,
                             const datagram::Built &action)
{
    QStringList out;
    if (keyword == QLatin1String("ctu")) {
        for (const ControlRow &row : rows) {
            if (!row.selected)
                continue;
            // Each selected station gets its own datagram, addressed by its trimmed row text; one
            // that cannot be built is dropped, so the list can be shorter than the selection.
            const datagram::Built b = datagram::ctu(datagram::trimBlanks(row.text), action);
            if (b)
                out.append(b.text);
        }
    } else if (keyword == QLatin1String("ctg")) {
        // Each group has one flag, starting as 'o'; group n sets position n-1. For example, groups
        // 1 and 3 give "xox" followed by 'o' flags. Rows whose grpNo is outside 1 to
        // GroupFlagCount are skipped, so a selection made only of such rows sends nothing.
        QString flags(datagram::GroupFlagCount, QLatin1Char('o'));
        bool any = false;
        for (const ControlRow &row : rows) {
            if (!row.selected || row.grpNo < 1 || row.grpNo > datagram::GroupFlagCount)
                continue;
            flags[row.grpNo - 1] = QLatin1Char('x');
            any = true;
        }
        if (any) {
            const datagram::Built b = datagram::ctg(flags, action);
            if (b)
                out.append(b.text);
        }
    }
    return out;
}

QString sentGroupFlags(const QList<ControlRow> &rows)
{
    // These are the same flags controlDatagrams builds for "ctg", but they are returned even when
    // nothing is selected (all 'o').
    QString flags(datagram::GroupFlagCount, QLatin1Char('o'));
    for (const ControlRow &row : rows) {
        if (row.selected && row.grpNo >= 1 && row.grpNo <= datagram::GroupFlagCount)
            flags[row.grpNo - 1] = QLatin1Char('x');
    }
    return flags;
}

bool sendsControl(const QString &keyword, const QList<ControlRow> &rows)
{
    if (keyword != QLatin1String("ctu") && keyword != QLatin1String("ctg"))
        return false;
    // "ctg" is true even with no rows, although controlDatagrams then builds nothing; for "ctu",
    // an empty list stops the send.
    return !(keyword == QLatin1String("ctu") && rows.isEmpty());
}

} // namespace corvidel::console
