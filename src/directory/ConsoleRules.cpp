/*
 * Turns the console's decisions about profiles, groups, global configuration and backups into
 * plain values and message texts; only decideAdd touches a file, for its existence check. Every
 * fixed English text is looked up under the one context "corvidel::console", which has to match
 * the QT_TRANSLATE_NOOP context of the header constants or the translations are never found.
 * Messages separate paragraphs with two carriage returns and lines with one. The group helpers
 * share one numbering: names[0] is group 1, and membership character i-1 set to "x" marks group i.
 * groupNamesOf builds on splitGroups.
 */
#include "ConsoleRules.h"

#include <algorithm>

#include "UsrFile.h"
#include "platform/Windows1252.h"
#include "platform/modGeneral.h"

namespace corvidel::console {

QString translated(QLatin1String source)
{
    // The QByteArray copy gives translate the terminating null it reads up to, which a
    // QLatin1String's data need not carry.
    return QCoreApplication::translate("corvidel::console",
                                       QByteArray(source.data(), source.size()).constData());
}

UsrButtons usrButtons(UsrButtonMode mode)
{
    // Braces follow the field order delete, add, update, cancel: Dsp enables delete, update and
    // cancel, Add enables add and cancel, and Clr enables nothing.
    switch (mode) {
    case UsrButtonMode::Clr:
        return {};
    case UsrButtonMode::Dsp:
        return {true, false, true, true};
    case UsrButtonMode::Add:
        return {false, true, false, true};
    }
    // Reached only by a value outside the enumerators, which enables nothing, as Clr does.
    return {};
}

QString usrQuestionText(UsrQuestion question, const QString &typedLogin)
{
    QString text;
    switch (question) {
    case UsrQuestion::Add:
        text = QCoreApplication::translate("corvidel::console", "Add this user profile?");
        break;
    case UsrQuestion::Update:
        text = QCoreApplication::translate("corvidel::console", "Update this user profile?");
        break;
    case UsrQuestion::Delete:
        text = QCoreApplication::translate("corvidel::console", "Delete this user profile?");
        break;
    }
    // The two carriage returns leave an empty line before the login, which is appended with its
    // blanks kept.
    return text + QStringLiteral("\r\r") + typedLogin;
}

QString usrChangedText(const QString &displayedLogin, const UsrRecChange &change)
{
    QString what;
    switch (change.kind) {
    case UsrRecChange::Kind::None:
        // Nothing changed, so the caller gets an empty text, without the closing sentence either.
        return {};
    case UsrRecChange::Kind::Freed:
        what = QCoreApplication::translate(
                   "corvidel::console", "The user profile \"%1\" was deleted at another console meanwhile.")
                   .arg(displayedLogin);
        break;
    case UsrRecChange::Kind::OtherProfile:
        what = QCoreApplication::translate(
                   "corvidel::console",
                   "The user profile \"%1\" was deleted at another console meanwhile, and its place now "
                   "holds the profile \"%2\".")
                   .arg(displayedLogin, change.login);
        break;
    case UsrRecChange::Kind::Edited:
        what = QCoreApplication::translate(
                   "corvidel::console",
                   "The user profile \"%1\" was changed at another console or by its own station meanwhile.")
                   .arg(displayedLogin);
        break;
    }
    return what + QStringLiteral("\r\r") +
           QCoreApplication::translate("corvidel::console",
                                       "Nothing was saved. The list now shows the profiles as they are.");
}

QString groupsChangedText(const QList<GrpRecChange> &changed)
{
    QString text = QCoreApplication::translate(
        "corvidel::console", "Another console renamed these groups meanwhile; nothing was saved:");
    // An empty name reads "no name" rather than empty quotes, so a group renamed to or from
    // nothing still shows.
    const auto shown = [](const QString &name) {
        return name.isEmpty() ? QCoreApplication::translate("corvidel::console", "no name")
                              : QLatin1Char('"') + name + QLatin1Char('"');
    };
    for (const GrpRecChange &c : changed) {
        text +=
            QStringLiteral("\r") + QCoreApplication::translate("corvidel::console", "Group %1: %2 is now %3")
                                       .arg(GrpRec::groupNumber(c.grpNo), shown(c.loaded), shown(c.now));
    }
    return text + QStringLiteral("\r\r") +
           QCoreApplication::translate("corvidel::console", "The page now shows the groups as they are.");
}

// The blank check runs first, so an empty login never touches the profile file. A read fault
// returns before the existence answer is used, and only then is the question built from the
// untrimmed login.
AddDecision decideAdd(const QString &usrPath, const QString &typedLogin)
{
    if (modGeneral::TrimNulls(typedLogin).isEmpty())
        return NoLogin{};
    bool exists = false;
    if (Fault fault = UsrRecChkExist(usrPath, typedLogin, exists))
        return CheckFailed{fault};
    if (exists)
        return AlreadyExists{};
    return AskAdd{usrQuestionText(UsrQuestion::Add, typedLogin)};
}

QString nameRefusal(NameField field, const QString &text, qsizetype *at)
{
    // Walks UTF-16 units but judges whole code points, and stops at the first one refused.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t cp = c.unicode();
        qsizetype width = 1;
        // A high surrogate followed by a low one forms one code point of width 2; a lone surrogate
        // is judged by itself.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1]);
            width = 2;
        }
        // At least four uppercase hex digits: a tab gives "U+0009", and a pair forming 0x1F600
        // gives "U+1F600".
        const QString code =
            QStringLiteral("U+") + QStringLiteral("%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper();
        QString why;
        // C0 controls below 0x20, DEL, and the C1 range up to 0x9F.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            why = QCoreApplication::translate(
                      "corvidel::console", "The control character %1 in \"%2\" cannot be stored in a name.")
                      .arg(code, text);
        } else if (width == 2 || (windows1252::encodeChar(c) == '?' && c != QLatin1Char('?'))) {
            why = QCoreApplication::translate(
                      "corvidel::console",
                      "The character \"%1\" (%2) in \"%3\" cannot be stored: the shared files hold only the "
                      "Western European characters of Windows-1252.")
                      .arg(text.mid(i, width), code, text);
        } else if (field == NameField::Login && c == QLatin1Char('|')) {
            why = QCoreApplication::translate(
                      "corvidel::console", "A login cannot hold the character \"|\": it separates the fields "
                                           "of every message sent, so nothing could reach \"%1\".")
                      .arg(text);
        }
        if (!why.isEmpty()) {
            if (at)
                *at = i;
            return why;
        }
        // Moves past the low surrogate of a pair so it is not judged a second time.
        i += width - 1;
    }
    // Nothing refused: the text is empty and `at` is left as it was.
    return {};
}

UsrCaptions usrCaptions(const QString &profileType)
{
    // Only the exact word "computer" switches the captions; any other type, empty included, gets
    // the login captions.
    if (profileType == QLatin1String("computer"))
        return {QCoreApplication::translate("corvidel::console", "Computer"),
                QCoreApplication::translate("corvidel::console", "Description"),
                QCoreApplication::translate("corvidel::console", "Computer"),
                QCoreApplication::translate("corvidel::console", "Desc")};
    return {QCoreApplication::translate("corvidel::console", "Login"),
            QCoreApplication::translate("corvidel::console", "Name"),
            QCoreApplication::translate("corvidel::console", "Login"),
            QCoreApplication::translate("corvidel::console", "Name")};
}

QString profileCountText(int count)
{
    // A count of 12 gives "Total Profiles - 12" before translation.
    return translated(ProfileCountText) + QString::number(count);
}

QString groupRowText(int grpNo, const QString &name)
{
    // Pads to two digits: 5 gives "05 - Sales", 12 stays "12", and three digits are left alone.
    return QStringLiteral("%1 - %2").arg(grpNo, 2, 10, QLatin1Char('0')).arg(name);
}

QString modeText(const QString &mode)
{
    if (mode == QLatin1String("a"))
        return QCoreApplication::translate("corvidel::console", "Admin");
    if (mode == QLatin1String("c"))
        return QCoreApplication::translate("corvidel::console", "Client");
    // An unknown letter is shown trimmed, so "x " shows as "x".
    return mode.trimmed();
}

QStringList groupNamesOf(const QStringList &names, const QString &membership)
{
    QStringList out;
    // splitGroups yields only named group numbers counted from 1, so g - 1 is always an index into
    // names.
    for (int g : splitGroups(names, membership).member)
        out.append(names.at(g - 1));
    return out;
}

QStringList membersOf(const QList<UsrRecEntry> &profiles, int grpNo)
{
    QStringList out;
    // A group number outside 1 to GroupCount yields an empty list before any flag is read.
    if (grpNo < 1 || grpNo > GrpRec::GroupCount)
        return out;
    for (const UsrRecEntry &p : profiles) {
        // A flag string too short to reach the group counts as not a member.
        if (p.groups.size() >= grpNo && p.groups.at(grpNo - 1) == u'x')
            out.append(p.login);
    }
    // Same order as listsBefore: without case first, exact text on ties.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

GroupSplit splitGroups(const QStringList &names, const QString &membership)
{
    GroupSplit split;
    // Stops at 32 or at the last name given, whichever comes first. A membership string shorter
    // than i counts as not a member: three named groups with membership "x" give member [1] and
    // available [2, 3].
    for (int i = 1; i <= 32 && i <= names.size(); ++i) {
        if (names[i - 1].isEmpty())
            continue;
        if (membership.size() >= i && membership[i - 1] == QLatin1Char('x'))
            split.member.append(i);
        else
            split.available.append(i);
    }
    return split;
}

NewUserDefaults newUserDefaults(const QString &mode, const QString &notify, const QString &sndList,
                                const QString &smallFrmSiz)
{
    // Only "client" and "popup" are tested, so an empty or unknown mode means admin and an unknown
    // notify means flash. The boxes need exactly "true", so "True" leaves them unticked.
    return {mode != QLatin1String("client"), notify != QLatin1String("popup"),
            sndList == QLatin1String("true"), smallFrmSiz == QLatin1String("true")};
}

bool isWholeNumber(const QString &text, qint64 min, qint64 max)
{
    const QString t = text.trimmed();
    // Eighteen digits at most stay below qint64's nineteen-digit range, so toLongLong cannot
    // overflow. Leading zeros pass: "0080" reads as 80.
    if (t.isEmpty() || t.size() > 18)
        return false;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const qint64 n = t.toLongLong();
    return n >= min && n <= max;
}

GlobalCheck checkGlobalUpdate(const GlobalInputs &in)
{
    // The first failure decides, so a bad port hides mismatched passwords behind it.
    if (!isWholeNumber(in.port, 1, 65535))
        return GlobalCheck::BadPort;
    if (in.password != in.passwordConfirm)
        return GlobalCheck::PasswordsDiffer;
    // Stored as typed and compared as typed: blanks alone would look like no password at all.
    if (!in.password.isEmpty() && in.password.trimmed().isEmpty())
        return GlobalCheck::BlankPassword;
    // The control code is only compared with its confirmation; the blanks-only check applies to
    // the password alone.
    if (in.controlCode != in.controlCodeConfirm)
        return GlobalCheck::ControlCodesDiffer;
    if (!isWholeNumber(in.retention, 0, MaxRetentionDays))
        return GlobalCheck::BadRetention;
    return GlobalCheck::Ask;
}

QString globalCheckText(GlobalCheck check)
{
    switch (check) {
    case GlobalCheck::BadPort:
        return translated(PortNotNumericText);
    case GlobalCheck::PasswordsDiffer:
        return translated(PasswordMismatchText);
    case GlobalCheck::BlankPassword:
        return translated(BlankPasswordText);
    case GlobalCheck::ControlCodesDiffer:
        return translated(ControlCodeMismatchText);
    case GlobalCheck::BadRetention:
        return translated(RetentionNotNumericText);
    case GlobalCheck::Ask:
        break;
    }
    return {};
}

QStringList backupSources()
{
    return {QStringLiteral("CorvidelUsr.dat"), QStringLiteral("CorvidelGrp.dat"),
            QStringLiteral("CorvidelSch.dat"), QStringLiteral("CorvidelSys.ini")};
}

QString nextBackupGeneration(const QString &counter)
{
    const QString t = counter.trimmed();
    int n = 0;
    // "041" gives "042". "999", an empty counter, "-1" and "abc" all fall outside 0 to 998, so n
    // stays 0 and the result is "001".
    if (isWholeNumber(t, 0, 998))
        n = t.toInt();
    return QStringLiteral("%1").arg(n + 1, 3, 10, QLatin1Char('0'));
}

QString backupMissingLine(const QString &name)
{
    return name + QStringLiteral(" (") + QCoreApplication::translate("corvidel::console", "file not found") +
           QLatin1Char(')');
}

QString backupConfirmationText(const QStringList &notCopied)
{
    QString text = QCoreApplication::translate(
        "corvidel::console", "Backup data files have been created in the shared Corvidel\\backup folder.");
    // The "Not copied:" heading appears only when some source was missing.
    if (!notCopied.isEmpty()) {
        text += QStringLiteral("\r\r") + QCoreApplication::translate("corvidel::console", "Not copied:");
        for (const QString &line : notCopied)
            text += QStringLiteral("\r") + line;
    }
    return text;
}

QString backupFailureText(const QString &why, const QStringList &copied, const QStringList &notCopied)
{
    QString text = QCoreApplication::translate(
        "corvidel::console",
        "The data files could not all be backed up in the shared Corvidel\\backup folder.");
    // Each section appears only when it has content, but the counter sentence always closes the
    // report.
    if (!why.isEmpty())
        text += QStringLiteral("\r\r") + why;
    if (!copied.isEmpty())
        text += QStringLiteral("\r\r") + QCoreApplication::translate("corvidel::console", "Copied:") +
                QStringLiteral("\r") + copied.join(QLatin1Char('\r'));
    if (!notCopied.isEmpty())
        text += QStringLiteral("\r\r") + QCoreApplication::translate("corvidel::console", "Not copied:") +
                QStringLiteral("\r") + notCopied.join(QLatin1Char('\r'));
    text += QStringLiteral("\r\r") +
            QCoreApplication::translate("corvidel::console",
                                        "The backup counter was not moved on: the next backup makes this "
                                        "generation again.");
    return text;
}

} // namespace corvidel::console
