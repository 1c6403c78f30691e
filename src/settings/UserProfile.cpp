/*
 * Loads the station's own profile from its record in the shared profile file, and writes the
 * user's preferences back to that record. GetUserSettings first picks the station's name by
 * [Profile] Type. gsUserData then looks that name up with usrRecFind and does one of three things:
 * fills the station from the record, fills fixed no-record values, or writes the preference fields
 * back with usrRecWriteOwn. The modCorvidel accessors supply the profile type, signature type,
 * ShowRecent and time format around that lookup.
 */
#include "UserProfile.h"

#include "modCorvidel.h"

#include "directory/UsrFile.h"

#include <QCoreApplication>

namespace corvidel::modCorvidel {

namespace {

const QString kGet = QStringLiteral("get");
const QString kSet = QStringLiteral("set");

// A field of only blanks counts as unset, so a Mode of "  " becomes "a"; a field that is set is
// kept as it is, untrimmed.
QString orDefault(const QString &field, const char *fallback)
{
    return field.trimmed().isEmpty() ? QString::fromLatin1(fallback) : field;
}

void fillFromRecord(Station &st, const UsrRec &rec)
{
    st.gsUsrMode = orDefault(rec.Mode, "a");
    st.gsNotifyMode = orDefault(rec.Notify, "f");
    const QString groups2 = rec.groups2Checked();
    // Each half falls back to 16 'o's on its own, so the held string is always two halves joined,
    // 32 characters when the record's halves are 16 each.
    st.gsUsrGroups = orDefault(rec.Groups1, "oooooooooooooooo") + orDefault(groups2, "oooooooooooooooo");
    st.gsUsrSndType = orDefault(rec.SndType, "g");
    st.gsFrmSiz = orDefault(rec.FrmSiz, "n");
    st.gsUsrWavFile = orDefault(rec.WavFile.trimmed(), "Corvidel.wav");
    st.gsUsrFontSize = orDefault(rec.FontSize, "10");
    st.gsUsrFontColor = orDefault(rec.FontColor.trimmed(), "0");
    st.gsUsrBold = orDefault(rec.Bold, "n");
    st.gsUsrItalic = orDefault(rec.Italic, "n");
}

// A station without a record: a client in group 1 only; the window size stays as it is.
void fillNoRecord(Station &st)
{
    st.gsUsrMode = QStringLiteral("c");
    st.gsNotifyMode = QStringLiteral("p");
    // One 'x' then 31 'o's gives 32 characters, the same width as the two 16-character default
    // halves.
    st.gsUsrGroups = QStringLiteral("x") + QString(31, QLatin1Char('o'));
    st.gsUsrSndType = QStringLiteral("n");
    st.gsUsrWavFile = QStringLiteral("Corvidel.wav");
    st.gsUsrFontSize = QStringLiteral("10");
    st.gsUsrFontColor = QStringLiteral("0");
    st.gsUsrBold = QStringLiteral("f");
    st.gsUsrItalic = QStringLiteral("f");
}

} // namespace

Fault gsUserData(Station &st, const QString &sMode)
{
    // Nothing of the station changes before the record has been read: a profile-file error
    // leaves it as it was, and "set" writes back the groups the station holds.
    const QString path = usrFilePath(st.gsDataPath);
    int recNo = 0;
    UsrRec rec;
    if (const Fault f = usrRecFind(path, st.gsUserName, recNo, &rec))
        return f;
    // recNo stays 0 when the name has no record; "get" and "set" both load the no-record values,
    // and nothing is written.
    if (recNo == 0) {
        if (sMode == kGet || sMode == kSet)
            fillNoRecord(st);
        return {};
    }
    if (sMode == kGet) {
        fillFromRecord(st, rec);
    } else if (sMode == kSet) {
        return usrRecWriteOwn(path, recNo,
                              {st.gsUsrMode, st.gsNotifyMode, st.gsUsrGroups, st.gsUsrSndType,
                               st.gsUsrWavFile, st.gsUsrFontSize, st.gsUsrFontColor, st.gsUsrBold,
                               st.gsUsrItalic});
    }
    return {};
}

Fault GetUserSettings(Station &st)
{
    const QString profileType = st.gsProfileType;
    const QString userName = st.gsUserName;
    IniProfileType(st, kGet);
    // The name can only be chosen once the profile type has been read, and gsUserData looks the
    // record up by this name, so the order matters; the name is lowercased, e.g. "PC-07" becomes
    // "pc-07".
    st.gsUserName = (st.gsProfileType == QLatin1String("login") ? st.gsWinUser : st.gsComputerName).toLower();
    if (const Fault f = gsUserData(st, kGet)) {
        // A reload that cannot read the profile keeps the station as it was.
        st.gsProfileType = profileType;
        st.gsUserName = userName;
        return f;
    }
    if (st.gsUsrMode.isEmpty())
        st.gsUsrMode = QStringLiteral("a");
    // Outgoing messages carry the same name the profile was found under.
    st.gsMsgFrom = st.gsUserName;
    IniSignatureType(st, kGet);
    st.gsSignature =
        (st.gsSignatureType == QLatin1String("login") ? st.gsWinUser : st.gsComputerName).toLower();
    IniShowRecent(st, kGet);
    IniTimeFormat(st, kGet);
    return {};
}

QString userLabelCaption(const Station &st)
{
    return QCoreApplication::translate("corvidel::modCorvidel", " User Name: %1 ").arg(st.gsUserName);
}

} // namespace corvidel::modCorvidel
