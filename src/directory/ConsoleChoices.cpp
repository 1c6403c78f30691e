// The console pages' choices both ways: stored letters and words to controls and back, and the
// lists' order.
#include "ConsoleChoices.h"

namespace corvidel::console {

// Compares without case first; only texts that are equal that way fall back to the exact
// comparison by UTF-16 code units. "Apple" and "apple" tie at first, then "Apple" sorts first
// because "A" is below "a".
bool listsBefore(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// Each checked option or ticked box gives the first letter of its pair, otherwise the second:
// admin unticked stores "c", a small frame "s". Login and description go in untrimmed, and the
// membership comes from usrMembership over the member list's groups.
UsrProfile editedProfile(const UsrEditor &editor)
{
    return {editor.admin ? QStringLiteral("a") : QStringLiteral("c"),
            editor.flash ? QStringLiteral("f") : QStringLiteral("p"),
            editor.sndList ? QStringLiteral("y") : QStringLiteral("n"),
            editor.smallFrmSiz ? QStringLiteral("s") : QStringLiteral("n"),
            editor.login,
            editor.desc,
            usrMembership(editor.memberGroups)};
}

// Letters are matched exactly and case-sensitively. A mode or notify letter outside its pair
// leaves -1, while any send-list letter but "y" and any frame size but "s" leave the box unticked.
UsrShown shownProfile(const UsrRec &rec)
{
    UsrShown shown;
    if (rec.Mode == QLatin1String("a"))
        shown.mode = 0;
    else if (rec.Mode == QLatin1String("c"))
        shown.mode = 1;
    if (rec.Notify == QLatin1String("f"))
        shown.notify = 0;
    else if (rec.Notify == QLatin1String("p"))
        shown.notify = 1;
    shown.sndList = rec.SndList == QLatin1String("y");
    shown.smallFrmSiz = rec.FrmSiz == QLatin1String("s");
    return shown;
}

// Each setting tests only one word, and anything else reads as the other option: an empty or
// unknown time format shows 24-hour, an unknown user mode shows admin. For options of 0 or 1,
// globalOptions(globalWords(o)) gives back o.
GlobalOptions globalOptions(const GlobalWords &stored)
{
    GlobalOptions o;
    o.time = stored.timeFormat == QLatin1String("12hr") ? 0 : 1;
    o.defFrmSiz = stored.defFrmSiz == QLatin1String("true");
    o.defNotify = stored.defNotifyMode == QLatin1String("popup") ? 1 : 0;
    o.defMode = stored.defUsrMode == QLatin1String("client") ? 1 : 0;
    o.defList = stored.defUsrSndList == QLatin1String("true");
    o.profile = stored.profileType == QLatin1String("login") ? 0 : 1;
    o.signature = stored.signatureType == QLatin1String("login") ? 0 : 1;
    o.showRecent = stored.showRecent == QLatin1String("true");
    return o;
}

GlobalWords globalWords(const GlobalOptions &shown)
{
    GlobalWords w;
    w.timeFormat = shown.time == 0 ? QStringLiteral("12hr") : QStringLiteral("24hr");
    w.profileType = shown.profile == 0 ? QStringLiteral("login") : QStringLiteral("computer");
    w.signatureType = shown.signature == 0 ? QStringLiteral("login") : QStringLiteral("computer");
    w.showRecent = shown.showRecent ? QStringLiteral("true") : QStringLiteral("false");
    w.defNotifyMode = shown.defNotify == 0 ? QStringLiteral("flash") : QStringLiteral("popup");
    w.defUsrMode = shown.defMode == 0 ? QStringLiteral("admin") : QStringLiteral("client");
    w.defFrmSiz = shown.defFrmSiz ? QStringLiteral("true") : QStringLiteral("false");
    w.defUsrSndList = shown.defList ? QStringLiteral("true") : QStringLiteral("false");
    return w;
}

// Both password checks select the password box; BadRetention, and Ask as well, fall through to the
// retention box.
GlobalField refusedField(GlobalCheck check)
{
    return check == GlobalCheck::BadPort ? GlobalField::Port
           : check == GlobalCheck::PasswordsDiffer || check == GlobalCheck::BlankPassword
               ? GlobalField::Password
           : check == GlobalCheck::ControlCodesDiffer ? GlobalField::ControlCode
                                                      : GlobalField::Retention;
}

} // namespace corvidel::console
