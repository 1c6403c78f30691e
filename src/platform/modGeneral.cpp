#include "modGeneral.h"

#include "Windows1252.h"

#include <QDate>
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

Fault SetDayName(QString &dateText)
{
    static const char *const kNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const QString t = dateText.trimmed();
    // The forms the program itself writes, then the month-first form of the classic date text.
    QDate d = QDate::fromString(t, Qt::ISODate);
    for (const char *fmt : {"M/d/yyyy", "M/d/yy", "d MMM yyyy", "MMM d, yyyy", "yyyyMMdd"}) {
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
