#include "modGeneral.h"

#include "Windows1252.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace corvidel::modGeneral {

QString GetUser(const Identity &id)
{
    return id.login.toLower();
}

QString GetComputer(const Identity &id)
{
    return id.host.section(QLatin1Char('.'), 0, 0).toLower();
}

QString GetAppPath(const QString &executableDir)
{
    const QDir exe(executableDir);
    // The program's own alert sound marks a folder that holds the program's files.
    if (exe.exists(QStringLiteral("Corvidel.wav")))
        return exe.absolutePath() + QLatin1Char('/');
    const QString installed = exe.absoluteFilePath(QStringLiteral("../share/corvidel"));
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed) + QLatin1Char('/');
    return exe.absolutePath() + QLatin1Char('/');
}

QString GetWindowsDir(const QString &appPath)
{
    if (appPath.isEmpty())
        return {};
    QString dir = appPath;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + QStringLiteral("agents/");
}

QStringList SiteDataFolders(const QString &kind)
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders;
    for (const QString &d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << QDir(d).filePath(QStringLiteral("corvidel/") + kind);
    return folders;
}

QString UserStateFolder()
{
    QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.local/state");
    return xdg + QStringLiteral("/corvidel");
}

QString SoundFilePath(const QString &appPath, const QString &fileName)
{
    const QString own = appPath + fileName;
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName == QLatin1String("..") ||
        QFileInfo(own).isFile())
        return own;
    for (const QString &folder : SiteDataFolders(QStringLiteral("sounds"))) {
        const QString site = QDir(folder).filePath(fileName);
        if (QFileInfo(site).isFile())
            return site;
    }
    return own;
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

bool DirExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString &StripNulls(QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

QString TrimNulls(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    while (e > b && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

namespace {

// Two-digit years as the classic date conversion reads them: 00 to 29 are 2000 to 2029,
// 30 to 99 are 1930 to 1999, whatever the current year.
constexpr int kTwoDigitYearPivot = 30;

// The editor's own form, month first: mm/dd/yyyy, also without leading zeros or with a
// two-digit year.
QDate monthFirstDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    int values[3];
    for (int i = 0; i < 3; ++i) {
        const QString &p = parts[i];
        if (p.isEmpty() || p.size() > (i == 2 ? 4 : 2))
            return {};
        for (QChar c : p) {
            if (c < u'0' || c > u'9')
                return {};
        }
        values[i] = p.toInt();
    }
    int year = values[2];
    if (parts[2].size() <= 2)
        year += year < kTwoDigitYearPivot ? 2000 : 1900;
    else if (parts[2].size() != 4)
        return {};
    return QDate(year, values[0], values[1]);
}

// A time of day after the date: h:mm or h:mm:ss, with AM or PM in either case.
bool isTimeOfDay(const QString &text)
{
    QString t = text.trimmed().toUpper();
    if (t.endsWith(QLatin1String("AM")) || t.endsWith(QLatin1String("PM")))
        t = t.left(t.size() - 2).trimmed();
    for (const char *fmt : {"H:mm", "H:mm:ss"}) {
        if (QTime::fromString(t, QString::fromLatin1(fmt)).isValid())
            return true;
    }
    return false;
}

} // namespace

Fault SetDayName(QString &dateText)
{
    static const char *const kNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const QString t = dateText.trimmed();
    // The editor's own form first, with or without a time after it.
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    QDate d;
    if (blank < 0)
        d = monthFirstDate(t);
    else if (isTimeOfDay(t.mid(blank + 1)))
        d = monthFirstDate(t.left(blank));
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate).date();
    for (const char *fmt : {"d MMM yyyy", "MMM d, yyyy", "yyyyMMdd"}) {
        if (d.isValid())
            break;
        d = QLocale::c().toDate(t, QString::fromLatin1(fmt));
    }
    if (!d.isValid())
        return {errnum::TypeMismatch, QStringLiteral("Type mismatch")};
    dateText = QString::fromLatin1(kNames[d.dayOfWeek() - 1]);
    return {};
}

namespace {

QString &mapBytes(QString &text, bool set)
{
    QByteArray b = windows1252::encode(text);
    for (char &c : b)
        c = set ? char(static_cast<unsigned char>(c) | 0x80) : char(static_cast<unsigned char>(c) & 0x7F);
    text = windows1252::decode(b);
    return text;
}

} // namespace

QString &PasswordEncrypt(QString &text)
{
    return mapBytes(text, true);
}

QString &PasswordDecode(QString &text)
{
    return mapBytes(text, false);
}

} // namespace corvidel::modGeneral
