// How the console's pages show the stored profiles and settings and what they store of what is
// shown, as plain values both ways; the pages only read and set their controls.

#pragma once

#include "ConsoleRules.h"
#include "UsrFile.h"
#include "UsrRec.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvidel::console {

// --- Profile page ---

// The order of the console's lists: by text without regard to case; the exact text breaks ties
// so the order never depends on insertion.
bool listsBefore(const QString &a, const QString &b);

// The profile editor's controls: the first option of each pair checked, the boxes ticked, the
// texts as typed and the groups of the member list.
struct UsrEditor
{
    bool admin = false;
    bool flash = false;
    bool sndList = false;
    bool smallFrmSiz = false;
    QString login;
    QString desc;
    QList<int> memberGroups;
};

// The profile as the editor holds it, in the letters the record stores.
UsrProfile editedProfile(const UsrEditor &editor);

// What the editor shows of a stored profile: the option to check of each pair (-1: a letter
// neither stands for, the options stay as they are) and the boxes.
struct UsrShown
{
    int mode = -1;
    int notify = -1;
    bool sndList = false;
    bool smallFrmSiz = false;

    bool operator==(const UsrShown &) const = default;
};

UsrShown shownProfile(const UsrRec &rec);

// --- Global configuration page ---

// The settings the page's options stand for, in the words stored.
struct GlobalWords
{
    QString timeFormat;
    QString profileType;
    QString signatureType;
    QString showRecent;
    QString defUsrMode;
    QString defNotifyMode;
    QString defUsrSndList;
    QString defFrmSiz;

    bool operator==(const GlobalWords &) const = default;
};

// The page's options as it remembers them: the checked option of each pair (0 the first) and
// the ticks.
struct GlobalOptions
{
    int time = 0;
    int profile = 0;
    int signature = 0;
    int defMode = 0;
    int defNotify = 0;
    bool showRecent = false;
    bool defList = false;
    bool defFrmSiz = false;

    bool operator==(const GlobalOptions &) const = default;
};

GlobalOptions globalOptions(const GlobalWords &stored);

// The words stored for the options shown, a pair being taken as its first option (0) when that
// is checked and as its second otherwise.
GlobalWords globalWords(const GlobalOptions &shown);

// The box a refused Update selects.
enum class GlobalField { Port, Password, ControlCode, Retention };

GlobalField refusedField(GlobalCheck check);

} // namespace corvidel::console
