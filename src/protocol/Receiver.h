#pragma once

#include "Datagram.h"
#include "MessageIndex.h"
#include "platform/Fault.h"
#include "platform/Signing.h"
#include "settings/Station.h"

#include <QString>
#include <QStringList>

#include <variant>

// What a received datagram means for this station, decided as plain code over the station
// state. The station's data-arrival handler applies the result: it lists, and the window
// shows, plays, pops up or flashes; nothing here touches a window.
namespace corvidel::receive {

// Dropped without a trace: a zero-length datagram, an unknown keyword, a datagram for another
// station, an "sch" that names another scheduler (or whose fields are missing: "sch" ignores
// errors).
struct Ignore
{
    friend bool operator==(const Ignore &, const Ignore &) = default;
};

// Fewer fields than the command uses, in a datagram that names this station (a control command
// only once its signature holds): the window shows the error report "frmCorvidel DataArrival
// Error # " and does nothing else.
struct FieldFault
{
    Fault fault;
};

// Fewer fields than the command uses, in a datagram that names another station or no one:
// only logged, so that one malformed broadcast does not put a box on every screen of the LAN.
// A short "usr" or "ctu" names the recipient of field 1, a short "grp" or "ctg" the groups of
// its flags in field 1 (compared as a whole datagram's would be); one without field 1, and a
// "pur" without its file, names no one.
struct StrayFieldFault
{
    Fault fault;
    QString text; // the datagram, for the log
};

// The beep, or a sound file of the program folder (or of the site's sound folders).
struct AlertSound
{
    bool beep = false;
    // What PlayWavFile takes (the profile's name less its last four characters, to which it
    // appends ".wav"), and the file that is then played.
    QString name;
    QString path;
    // The profile's name is shorter than four characters. The window reports it as a
    // data-arrival error after listing (and maybe showing) the message, and then stops: no
    // sound, no pop-up, no count refresh.
    Fault fault;
};

enum class NotifyMode {
    Popup, // "p": stop flashing, raise the window
    Flash, // "f": flash while minimised, else stop flashing
    None,  // anything else: only make the window visible
};

// A message addressed to this station and not yet listed. The window lists `entry` and
// selects it; when `showNow` it loads it (LoadMsgFile) and refreshes the count; then the
// sound, the window made visible, the notify mode, and the count once more.
struct NewMessage
{
    MessageEntry entry;
    // The station trusts keys and this message was not signed by one of them: listed, and
    // marked as from an unverified sender.
    bool unverified = false;
    bool showNow = false;
    AlertSound sound;
    NotifyMode notify = NotifyMode::None;
};

// The file was listed within DuplicateWindowSecs of this datagram: the same message heard
// twice at once (two interfaces, a relay, a user who is also in an addressed group) is listed
// once. A later delivery of a listed file (a repeating schedule) is a new arrival.
inline constexpr qint64 DuplicateWindowSecs = 30;
struct Duplicate
{
    QString file;
};

// A message file name that could leave the Messages folder (a "/", "..", control
// characters): dropped and logged.
struct UnsafeFileName
{
    QString file;
};

// "pur": remove every listed entry whose file equals `file` exactly (case kept).
struct Purge
{
    QString file;
};

// "sch" naming this station's scheduler: the schedule editor shows "Scheduler is active...".
struct SchedulerActive
{
    friend bool operator==(const SchedulerActive &, const SchedulerActive &) = default;
};

// An addressed "ctu" or "ctg" signed by a trusted key: the window carries out the action.
struct Control
{
    ControlAction action = ControlAction::Unknown;
    QString actionKeyword; // trimmed, lower-cased
    QStringList arguments; // fields 3 and later, trimmed, case kept
};

// An addressed "ctu" or "ctg" without a valid signature of a trusted key (unsigned, forged,
// changed, stale or replayed), or signed by a key trusted for messages only: dropped and
// logged. The signature is checked before the fields are counted, so a short unsigned command
// puts nothing on the screen either.
struct ControlRefused
{
    QString actionKeyword;
    signing::Check check = signing::Check::Unsigned;
};

// An addressed "ctu" or "ctg" that this station sent itself with "Enable control message on
// this PC" unticked, recognised by its exact bytes: dropped.
struct ControlIgnored
{
    friend bool operator==(const ControlIgnored &, const ControlIgnored &) = default;
};

using Decision = std::variant<Ignore, FieldFault, StrayFieldFault, NewMessage, Duplicate, UnsafeFileName,
                              Purge, SchedulerActive, Control, ControlRefused, ControlIgnored>;

// What the signature check said of the datagram, and whether the station trusts any key.
struct Authenticity
{
    signing::Check check = signing::Check::Unsigned;
    bool stationTrustsKeys = false;
    // The key that verified it may sign control commands (not "messages-only").
    bool controlAllowed = true;
    // The datagram is one this station sent and must not carry out itself.
    bool ownCommand = false;
};

// Decides one datagram (its signature field already taken off); it changes no state. The
// arrival stamp of a new message comes from st.now().
Decision decide(Station &st, const ParsedDatagram &datagram, const MessageIndex &index,
                const Authenticity &auth = {});

// The alert sound of the station's profile (gsUsrWavFile, "None" for the beep).
AlertSound alertSound(const Station &st);
NotifyMode notifyMode(const QString &gsNotifyMode);

// One line for the log, naming the decision and its file or action.
QString describe(const Decision &decision);

} // namespace corvidel::receive
