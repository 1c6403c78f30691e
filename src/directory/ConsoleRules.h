#pragma once

#include "GrpFile.h"
#include "UsrFile.h"
#include "platform/Fault.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// What the administration console decides about profiles and groups, as plain values over the
// shared files; the console window only applies them (asks, shows, writes, selects).
namespace corvidel::console {

// A fixed text below in the session's language; the constants themselves stay the English
// source texts.
QString translated(QLatin1String source);

inline constexpr QLatin1String UsrExistsText{
    QT_TRANSLATE_NOOP("corvidel::console", "This user profile already exist...")};
inline constexpr QLatin1String GroupsQuestionText{
    QT_TRANSLATE_NOOP("corvidel::console", "Update global groups?")};
inline constexpr QLatin1String ProfileCountText{QT_TRANSLATE_NOOP("corvidel::console", "Total Profiles - ")};

// The profile page's button modes and what each enables.
enum class UsrButtonMode { Clr, Dsp, Add };

struct UsrButtons
{
    bool cmdUsrDelete = false;
    bool cmdUsrAdd = false;
    bool cmdUsrUpdate = false;
    bool cmdUsrCancel = false;

    bool operator==(const UsrButtons &) const = default;
};

UsrButtons usrButtons(UsrButtonMode mode);

enum class UsrQuestion { Add, Update, Delete };

// The question, two carriage returns and the login exactly as typed.
QString usrQuestionText(UsrQuestion question, const QString &typedLogin);

// Why Update or Delete of the displayed profile `displayedLogin` wrote nothing: what another
// console or station did to its record meanwhile.
QString usrChangedText(const QString &displayedLogin, const UsrRecChange &change);
// Why Update of the group names wrote nothing: the groups another console renamed meanwhile.
QString groupsChangedText(const QList<GrpRecChange> &changed);

// What Add does with the typed login.
struct NoLogin // empty or only blanks: the focus goes to the find box
{
    bool operator==(const NoLogin &) const = default;
};
struct AlreadyExists // refused, the login text selected
{
    bool operator==(const AlreadyExists &) const = default;
};
struct CheckFailed // the profile file could not be read: reported, nothing added
{
    Fault fault;
};
struct AskAdd
{
    QString question;
};
using AddDecision = std::variant<NoLogin, AlreadyExists, CheckFailed, AskAdd>;

AddDecision decideAdd(const QString &usrPath, const QString &typedLogin);

// Names typed in the console go into the shared files as Windows-1252, one byte a character.
enum class NameField { Login, Description, GroupName };

// Why `text` cannot be stored as `field`, naming the first character at fault; empty when it
// can. Refused: characters Windows-1252 has not (they would all become "?", and two different
// logins the same one), control characters, and in a login the "|" that separates the fields
// of a datagram (no message could ever be addressed to it). The character's position in the
// text is given in `at` (UTF-16 index).
QString nameRefusal(NameField field, const QString &text, qsizetype *at = nullptr);

// Captions that follow [Profile] Type: the list's two columns and the editor's two labels.
struct UsrCaptions
{
    QString column1;
    QString column2;
    QString loginLabel;
    QString descLabel;
};

UsrCaptions usrCaptions(const QString &profileType);

QString profileCountText(int count);

// "05 - Sales" for group 5.
QString groupRowText(int grpNo, const QString &name);

// The named groups (names[0] is group 1) split by a 32-character membership string: members
// where the flag is "x", the others available. Unnamed groups are in neither.
struct GroupSplit
{
    QList<int> member;
    QList<int> available;

    bool operator==(const GroupSplit &) const = default;
};

GroupSplit splitGroups(const QStringList &names, const QString &membership);

// What the profile list shows of a profile beside its login and description: its mode in
// words ("Admin", "Client", else the stored letter as it is) and the names of its groups in
// number order, from the group names (names[0] is group 1) and its membership flags.
QString modeText(const QString &mode);
QStringList groupNamesOf(const QStringList &names, const QString &membership);

// The logins of the listed profiles that belong to group `grpNo` (1 to 32), without regard to
// case in alphabetical order.
QStringList membersOf(const QList<UsrRecEntry> &profiles, int grpNo);

// The defaults a cleared profile editor takes, from the [UsrDefault] values as the console
// keeps them ("admin"/"client", "popup"/"flash", "true"/"false", "true"/"false").
struct NewUserDefaults
{
    bool admin = false;
    bool flash = false;
    bool sndList = false;
    bool smallFrmSiz = true;

    bool operator==(const NewUserDefaults &) const = default;
};

NewUserDefaults newUserDefaults(const QString &mode, const QString &notify, const QString &sndList,
                                const QString &smallFrmSiz);

// --- Global configuration ---

inline constexpr QLatin1String PortNotNumericText{
    QT_TRANSLATE_NOOP("corvidel::console", "UPD Socket must be a numeric value")};
inline constexpr QLatin1String PasswordMismatchText{
    QT_TRANSLATE_NOOP("corvidel::console", "Password did not confirmed.")};
inline constexpr QLatin1String BlankPasswordText{
    QT_TRANSLATE_NOOP("corvidel::console", "A password of blanks only cannot be used.")};
inline constexpr QLatin1String ControlCodeMismatchText{
    QT_TRANSLATE_NOOP("corvidel::console", "Control password did not confirmed.")};
inline constexpr QLatin1String RetentionNotNumericText{
    QT_TRANSLATE_NOOP("corvidel::console", "Msg Retention Days must be a numeric value")};
inline constexpr QLatin1String GlobalQuestionText{
    QT_TRANSLATE_NOOP("corvidel::console", "Update global system configuration?")};

// Digits only once the surrounding blanks are gone, within [min, max]. Signs, decimal points
// and exponents are refused: a station given such a port goes deaf, such a retention purges
// everything.
bool isWholeNumber(const QString &text, qint64 min, qint64 max);

// What Update does with the page, the checks in their order; the first failing one decides.
enum class GlobalCheck { Ask, BadPort, PasswordsDiffer, BlankPassword, ControlCodesDiffer, BadRetention };

struct GlobalInputs
{
    QString port;
    QString password;
    QString passwordConfirm;
    QString controlCode;
    QString controlCodeConfirm;
    QString retention;
};

GlobalCheck checkGlobalUpdate(const GlobalInputs &in);
// The refusal's text, empty for Ask.
QString globalCheckText(GlobalCheck check);

// The retention setting is read back three characters long.
inline constexpr qint64 MaxRetentionDays = 999;

// --- Backup of the shared files ---

// The four shared files in copying order.
QStringList backupSources();
// The generation after the counter as stored: "001" after nothing, "999" or anything that is
// no number; otherwise one more, three digits.
QString nextBackupGeneration(const QString &counter);
// The line naming a source that does not exist, for the lists below.
QString backupMissingLine(const QString &name);
// The confirmation of a complete backup, naming every source that was not there.
QString backupConfirmationText(const QStringList &notCopied);
// The report of a backup that failed: why (may be empty), what was copied and what was not;
// the counter stayed, so the next backup writes the same generation again.
QString backupFailureText(const QString &why, const QStringList &copied, const QStringList &notCopied);

} // namespace corvidel::console
