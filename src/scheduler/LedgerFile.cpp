/*
 * Keeps the scheduler's ledger in a small text file. load empties the ledger, then fills in the
 * last checked time and each done key with its date. save writes those same lines back through a
 * temporary file that replaces the old one only when it is committed.
 */
#include "LedgerFile.h"
#include "platform/modGeneral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvidel::ledger {

QString stateFolder()
{
    // Only the first colon-separated entry is used: "/var/lib/a:/var/lib/b" gives "/var/lib/a".
    const QString systemd = qEnvironmentVariable("STATE_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    if (!systemd.isEmpty())
        return systemd;
    return modGeneral::UserStateFolder();
}

QString ledgerPath(const QString &folder)
{
    return folder + QStringLiteral("/scheduler-ledger");
}

Fault load(const QString &path, due::Ledger &ledger)
{
    // Cleared first, so a missing or unopenable file never leaves entries from an earlier ledger
    // behind.
    ledger = {};
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        return Fault::fileError(path, f.error(), f.errorString());
    while (!f.atEnd()) {
        // Lines are split on single spaces after trimming. A line with another part count, an
        // unknown first word, or a bad number or date is skipped rather than reported.
        const QList<QByteArray> parts = f.readLine().trimmed().split(' ');
        if (parts.size() == 2 && parts[0] == "checked") {
            bool ok = false;
            const qint64 ms = parts[1].toLongLong(&ok);
            if (ok)
                ledger.checkedUpTo = QDateTime::fromMSecsSinceEpoch(ms);
        } else if (parts.size() == 3 && parts[0] == "done") {
            const QDate day = QDate::fromString(QString::fromLatin1(parts[2]), Qt::ISODate);
            if (day.isValid())
                ledger.done.insert(QString::fromLatin1(parts[1]), day);
        }
    }
    return {};
}

Fault save(const QString &path, const due::Ledger &ledger)
{
    // Makes the state folder on the first save; its result is not checked, because a failure shows
    // up when open fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Fault::fileError(path, f.error(), f.errorString());
    QByteArray out;
    if (ledger.checkedUpTo.isValid())
        out += "checked " + QByteArray::number(ledger.checkedUpTo.toMSecsSinceEpoch()) + '\n';
    for (auto it = ledger.done.cbegin(); it != ledger.done.cend(); ++it)
        out += "done " + it.key().toLatin1() + ' ' + it.value().toString(Qt::ISODate).toLatin1() + '\n';
    f.write(out);
    // Without a successful commit the temporary file is thrown away and the previous ledger stays
    // on disk.
    if (!f.commit())
        return Fault::fileError(path, f.error(), f.errorString());
    return {};
}

} // namespace corvidel::ledger
