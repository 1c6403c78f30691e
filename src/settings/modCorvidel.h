#pragma once

#include "Station.h"
#include "platform/Fault.h"

#include <QString>

// The settings accessors: each moves one value between a settings file and its member of the
// station. "get" reads (a value read empty gets its default, written back at once), "set"
// writes, any other mode does nothing.
namespace corvidel::modCorvidel {

// One key of CorvidelSys.ini: where it lives, the longest value read, and its default
// (null when it has none).
struct SettingKey
{
    const char *section;
    const char *key;
    int longest;
    const char *defaultValue;
};

namespace keys {
inline constexpr SettingKey WinSockPort{"WinSock", "Port", 6, "5891"};
inline constexpr SettingKey SchedulerPc{"Scheduler", "PcName", 24, nullptr};
inline constexpr SettingKey ShowRecent{"Messages", "ShowRecent", 5, "false"};
inline constexpr SettingKey SignatureType{"Signature", "Type", 8, "login"};
inline constexpr SettingKey TimeFormat{"Time", "Format", 4, "12hr"};
inline constexpr SettingKey ProfileType{"Profile", "Type", 8, "login"};
inline constexpr SettingKey MsgRetention{"MsgRetention", "Days", 3, "7"};
inline constexpr SettingKey UsrDefaultMode{"UsrDefault", "Mode", 8, "client"};
inline constexpr SettingKey UsrDefaultNotify{"UsrDefault", "Notify", 8, "popup"};
inline constexpr SettingKey UsrDefaultSndList{"UsrDefault", "SndList", 8, "false"};
inline constexpr SettingKey UsrDefaultSmallFrmSiz{"UsrDefault", "SmallFrmSiz", 8, "true"};
} // namespace keys

// The shared settings file of the station's data folder.
QString SysIniPath(const Station &st);

// The accessor rules for any key of CorvidelSys.ini, over `value`. Returns the fault of a
// write (a "set", or the write-back of a default), or of a read of a file that exists but
// cannot be read (then the default is used and nothing is written).
Fault IniSetting(Station &st, const QString &sMode, const SettingKey &key, QString &value);

Fault IniWinSockPort(Station &st, const QString &sMode);
Fault IniSchedulerPc(Station &st, const QString &sMode);
Fault IniShowRecent(Station &st, const QString &sMode);
Fault IniSignatureType(Station &st, const QString &sMode);
Fault IniTimeFormat(Station &st, const QString &sMode);
Fault IniProfileType(Station &st, const QString &sMode);
Fault IniMsgRetention(Station &st, const QString &sMode);

// [Main] Password. The value is stored as a salted Argon2id hash; a value in the old
// scrambled form (anything not starting with "$argon2id$") is read, cut to 12 characters
// and decoded as before. "get" loads the stored form into gsSysPassword; "set" stores
// gsSysPassword, hashing it first unless it is the hash read from the file, and leaves the
// hash there. A settings file that exists but cannot be read is no "no password": "get"
// returns its fault and leaves a held password that no entry matches.
Fault IniPassword(Station &st, const QString &sMode);

// The most a stored hash may ask of a check: 256 MiB of memory, 10 passes, 8 lanes. Ours take
// 19 MiB and 2 passes; a hash beyond this was not made by the program, and checking it could
// hold a station for many seconds on every try, so it counts as damaged and is never computed.
inline constexpr unsigned long long MaxHashMemoryKiB = 256 * 1024;
inline constexpr unsigned long long MaxHashPasses = 10;
inline constexpr unsigned long long MaxHashLanes = 8;
// Whether `hash` is a well-formed Argon2id hash string within those bounds.
bool HashCostsSane(const QString &hash);

// What a typed password is to the held one (`held` as gsSysPassword, `heldOnFile` as
// sysPasswordOnFile): a plain comparison unless `held` is the hash read from the file, which is
// checked by Argon2id (slow: not on a window's thread); Damaged when that hash is malformed or
// beyond the bounds above.
enum class PasswordCheck { Matches, Wrong, Damaged };
PasswordCheck CheckPassword(const QString &held, const QString &heldOnFile, const QString &typed);
// Whether the check needs the Argon2id computation.
bool PasswordCheckIsSlow(const Station &st);
// What the user typed as the new password, to be hashed by the next "set" whatever it holds.
void SetTypedPassword(Station &st, const QString &typed);
// Whether `typed` is the password held in gsSysPassword (hash or old form); exact and
// case-sensitive.
bool PasswordMatches(const Station &st, const QString &typed);
bool IsPasswordHash(const QString &stored);

// [Main] ControlCode: the access code of the LAN PC control page, stored as an Argon2id hash
// only. "get" reads the stored hash into `stored`; when the key is missing or holds no hash,
// the default code is hashed and written back. "set" hashes `typed` and stores it, leaving the
// hash in `stored`.
inline constexpr QLatin1String DefaultControlCode{"quintel"};
Fault IniControlCode(Station &st, const QString &sMode, QString &stored, const QString &typed = QString());
// Whether `typed` is the code whose hash is `stored`; exact, case and blanks included.
bool ControlCodeMatches(const QString &stored, const QString &typed);

// [WinSock] Broadcast: a comma-separated list of IPv4 addresses every datagram goes to
// (directed broadcasts of routed subnets, say). Missing or empty: the limited broadcast
// 255.255.255.255. An entry that is no IPv4 address is skipped with one line in the log; when
// none is left the default holds. Only read, never written back.
inline constexpr int BroadcastLongest = 4096;
QList<quint32> IniBroadcast(Station &st);
// The same rule over a value, for the relay and the tests.
QList<quint32> parseBroadcastList(const QString &value, QStringList *refused = nullptr);

// [Support] Web and [Support] EMail: where the about box sends the users for help. A site sets
// them to its own help desk; unset, they are the project's own. Only read, never written back.
QString SupportWebSite(const Station &st);
QString SupportEmail(const Station &st);

// [DataPath] Path of the local Corvidel.ini into gsDataPath; a relative path is taken from
// the folder of that file. Only "get" does anything.
void IniDataPath(Station &st, const QString &sMode);

} // namespace corvidel::modCorvidel
