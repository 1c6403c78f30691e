#pragma once

#include "RecordFile.h"
#include "UsrRec.h"
#include "platform/Fault.h"

#include <QLatin1String>
#include <QList>
#include <QString>

namespace corvidel {

// The shared user profile file, CorvidelUsr.dat. Every operation opens the file, does its work
// and closes it again; records are numbered from 1 and written in place. A missing file reads
// as an empty one. Logins are compared trimmed and in lower case, and a login made only of
// blanks is no login: it matches nothing and is never added.

// The words before " Error # " in the console's reports of these procedures.
inline constexpr QLatin1String UsrRecLstWhere{"frmCorvidelSystem UsrRecLst"};
inline constexpr QLatin1String UsrRecDspWhere{"frmCorvidelSystem UsrRecDsp"};
inline constexpr QLatin1String UsrRecAddWhere{"frmCorvidelSystem UsrRecAdd"};
inline constexpr QLatin1String UsrRecUpdWhere{"frmCorvidelSystem UsrRecUpd"};
inline constexpr QLatin1String UsrRecDelWhere{"frmCorvidelSystem UsrRecDel"};
inline constexpr QLatin1String UsrRecChkExistWhere{"frmCorvidelSystem UsrRecChkExist"};

QString usrFilePath(const QString &dataPath);

// What the console edits of a profile. Groups holds the 32 membership flags.
struct UsrProfile
{
    QString Mode;
    QString Notify;
    QString SndList;
    QString FrmSiz;
    QString Login;
    QString Desc;
    QString Groups;
};

// What a station writes back of its own profile. Groups holds the 32 membership flags.
struct UsrOwnPreferences
{
    QString Mode;
    QString Notify;
    QString Groups;
    QString SndType;
    QString WavFile;
    QString FontSize;
    QString FontColor;
    QString Bold;
    QString Italic;
};

// One listed profile: trimmed login and description, the Id as stored, the record number, the
// Mode as stored and the 32 membership flags.
struct UsrRecEntry
{
    QString login;
    QString desc;
    QString id;
    int recNo = 0;
    QString mode;
    QString groups;

    bool operator==(const UsrRecEntry &) const = default;
};

enum class UsrRecFilter { All, SendList };

// What another console or station did, since the console displayed it, to the record the
// console is about to rewrite or free.
struct UsrRecChange
{
    enum class Kind {
        None,         // the record holds the displayed profile as displayed
        Freed,        // the profile was deleted
        OtherProfile, // the record now holds another profile (`login`)
        Edited,       // the same profile with other values than displayed
    };
    Kind kind = Kind::None;
    QString login;

    explicit operator bool() const { return kind != Kind::None; }
};

// The membership flags of a member list: "x" for each group number given (1 to 32), "o" for
// the rest; an empty list makes the profile a member of group 1 alone.
QString usrMembership(const QList<int> &memberGroups);

// Records in the file (a partial last record counts as one).
Fault usrRecCount(const QString &path, int &count);
// Record n; a record beyond the end reads as a free record of that number.
Fault usrRecRead(const QString &path, int recNo, UsrRec &rec);
// Record n written in place as given; numbers above 999 are refused.
Fault usrRecWrite(const QString &path, int recNo, const UsrRec &rec);
// The first record whose login matches, 0 when none does.
Fault usrRecFind(const QString &path, const QString &login, int &recNo, UsrRec *rec = nullptr);
// The first free record, else the one after the last. Refused when that would be above 999.
Fault usrRecAllocate(const QString &path, int &recNo);

// Every profile with a login in file order; with SendList only those whose SndList is "y".
Fault UsrRecLst(const QString &path, QList<UsrRecEntry> &entries, UsrRecFilter filter = UsrRecFilter::All);
// The record the console displays; the caller keeps it for UsrRecUpd.
Fault UsrRecDsp(const QString &path, int recNo, UsrRec &rec);
Fault UsrRecChkExist(const QString &path, const QString &login, bool &exists);
// Writes a new profile to an allocated record; its preferences and Reserved are blank.
// recNo is the record written, 0 when nothing was written: the login is blank, or (`taken`
// set) a profile of that login was added meanwhile, e.g. by another console.
Fault UsrRecAdd(const QString &path, const UsrProfile &profile, int &recNo, bool *taken = nullptr);
// Rewrites record n from the console, under the file's lock and only while it still holds
// `displayed` as displayed: what the console shows of a profile (login, description, modes,
// list, size, groups) must be unchanged; the user's own preferences and Reserved are kept as
// they are now. Otherwise nothing is written and `change` says what happened. A blank login
// changes nothing.
Fault UsrRecUpd(const QString &path, int recNo, const UsrProfile &profile, const UsrRec &displayed,
                UsrRecChange *change = nullptr);
// Writes a station's own preferences into record n with Reserved blank; Id, SndList, FrmSiz,
// Login and Desc stay as they are.
Fault usrRecWriteOwn(const QString &path, int recNo, const UsrOwnPreferences &own);
// Makes record n free (its Id, blanks, a carriage return), under the file's lock and only
// while it still holds the profile of `displayed` (its login); otherwise nothing is written
// and `change` says what happened.
Fault UsrRecDel(const QString &path, int recNo, const UsrRec &displayed, UsrRecChange *change = nullptr);

} // namespace corvidel
