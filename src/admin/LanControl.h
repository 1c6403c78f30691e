#pragma once

#include "protocol/Datagram.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

// What the LAN PC control page decides, as plain values: the command an action makes of its
// inputs, why a send is refused, and the datagrams a send is made of.
namespace corvidel::console {

inline constexpr QLatin1String PerformText{QT_TRANSLATE_NOOP("corvidel::console", "Perform the function?")};
inline constexpr QLatin1String AppRequiredText{
    QT_TRANSLATE_NOOP("corvidel::console", "Application file required...")};
inline constexpr QLatin1String WavRequiredText{
    QT_TRANSLATE_NOOP("corvidel::console", "Wav file required...")};
inline constexpr QLatin1String MsgTextRequiredText{
    QT_TRANSLATE_NOOP("corvidel::console", "Message text required...")};

inline constexpr int ControlActionCount = 8;
inline constexpr int ShellAppAction = 4;
inline constexpr int PlayWavAction = 5;
inline constexpr int MsgBoxAction = 6;
inline constexpr int AgentAction = 7;

// The eight actions' captions by index.
QStringList controlCaptions();

struct ControlInputs
{
    int action = 0;
    QString runApp;
    QString playWav;
    int msgIcon = 0; // 0 information, 1 exclamation, 2 critical, 3 question
    QString msgText;
    QString agent;
    bool balloon = false;
    QString agentText;
};

enum class ControlRefusal { None, NoApp, NoWav, NoMsgText };

struct ControlCommand
{
    datagram::Built action; // the text after the target's bar
    QString caption;
    ControlRefusal refusal = ControlRefusal::None;
};

ControlCommand composeControl(const ControlInputs &in);
QString refusalText(ControlRefusal refusal);
// One row of the recipient list, in list order: its text and, in the group list, its group.
struct ControlRow
{
    QString text;
    int grpNo = 0;
    bool selected = false;
};

// At most this many targets are named in the confirmation; the rest are counted.
inline constexpr int NamedTargets = 5;

// The confirmation: the question, two carriage returns and the action's caption, then whom it
// goes to ("ctu": the selected stations, "ctg": the selected groups), named up to
// NamedTargets and counted.
QString confirmationText(const QString &caption, const QString &keyword, const QList<ControlRow> &rows);
// What the console says once a send went out: how many datagrams, whether they were signed,
// and how many could not be sent.
QString sentText(int datagrams, bool signedWithKey, int failed);

// The datagrams of a send, unsigned, in sending order: "ctu" one per selected row in list
// order; "ctg" one with the selected rows' groups flagged, none when no row is selected; any
// other keyword nothing. A datagram that cannot be built is left out.
QStringList controlDatagrams(const QString &keyword, const QList<ControlRow> &rows,
                             const datagram::Built &action);

// The groups of a "ctg" send as the 32 flags the send state keeps: "x" for the group of each
// selected row, "o" for the others.
QString sentGroupFlags(const QList<ControlRow> &rows);
// Whether a send goes out at all: "ctg" always, "ctu" when the list has rows, nothing else.
bool sendsControl(const QString &keyword, const QList<ControlRow> &rows);

} // namespace corvidel::console
