#include "Purge.h"

#include "Endpoint.h"
#include "directory/SchFile.h"
#include "settings/modCorvidel.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace corvidel::purge {

QString cutoffFor(const QDate &today, int days)
{
    return today.addDays(-days).toString(QStringLiteral("yyyyMMdd"));
}

bool isExpired(const QString &fileName, const QString &cutoff)
{
    const QString head = fileName.left(8);
    if (head.size() < 8)
        return false;
    for (QChar c : head) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    if (!QDate::fromString(head, QStringLiteral("yyyyMMdd")).isValid())
        return false;
    // The stored files have always been judged by this text comparison; keep it.
    const qlonglong number = head.toLongLong();
    if (number == 0)
        return false;
    return QString::number(number) <= cutoff;
}

Result PurgeMsgFiles(Station &st, const std::function<void(const QString &)> &announce)
{
    Result result;
    // A default that cannot be written back is still the value in use.
    modCorvidel::IniMsgRetention(st, QStringLiteral("get"));
    bool ok = false;
    const int days = st.gsRetentionDays.trimmed().toInt(&ok);
    if (!ok) {
        result.fault = {errnum::TypeMismatch, QStringLiteral("Type mismatch")};
        return result;
    }
    // An empty path would be the current folder.
    if (st.gsMsgPath.isEmpty()) {
        result.fault = {errnum::PathNotFound, QStringLiteral("Path not found")};
        return result;
    }
    const QDateTime now = st.now();
    const QString cutoff = cutoffFor(now.date(), days);

    // A file a schedule names is still to be sent, however old. Names compare as a case-blind
    // share finds them. Unless the schedule can be read, nothing goes.
    QList<SchRecEntry> schedules;
    if (const Fault f = SchRecLst(schFilePath(st.gsDataPath), schedules)) {
        qCWarning(lcProtocol).noquote()
            << "No message file purged: the schedule cannot be read:" << f.description;
        return result;
    }
    QSet<QString> scheduled;
    for (const SchRecEntry &e : schedules)
        scheduled.insert(e.rec.MsgFile.toLower());

    const QDir folder(st.gsMsgPath);
    // A suffix test, not a name filter: QDir's filters load the regular expression engine.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (!name.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive) || !isExpired(name, cutoff) ||
            scheduled.contains(name.toLower()))
            continue;
        // A failed deletion is not reported; the file is announced all the same.
        QFile::remove(folder.filePath(name));
        result.purged.append(name);
        if (announce)
            announce(name);
    }
    return result;
}

} // namespace corvidel::purge
