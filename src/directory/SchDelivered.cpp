#include "SchDelivered.h"

#include "RecordFile.h"
#include "platform/SafeFile.h"
#include "platform/SharedFs.h"

#include <QFileInfo>

namespace corvidel::delivered {

namespace {

const QString kFileName = QStringLiteral("CorvidelSch.done");
// Longer than the service ever looks back (a week), with a margin for clocks.
constexpr int kKeepDays = 10;

void parse(const QByteArray &data, QHash<QString, Entry> &entries)
{
    for (const QByteArray &line : data.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() < 2 || f[0].isEmpty())
            continue;
        Entry e;
        e.day = QDate::fromString(QString::fromLatin1(f[1]), Qt::ISODate);
        if (!e.day.isValid())
            continue;
        if (f.size() > 2)
            e.host = QString::fromUtf8(f[2]);
        if (f.size() > 3)
            e.at = QDateTime::fromString(QString::fromLatin1(f[3]), Qt::ISODate);
        entries.insert(QString::fromLatin1(f[0]), e);
    }
}

QByteArray lineOf(const QString &key, const Entry &e)
{
    QString host = e.host;
    host.replace(QLatin1Char(' '), QLatin1Char('_'));
    host.replace(QLatin1Char('\n'), QLatin1Char('_'));
    return key.toLatin1() + ' ' + e.day.toString(Qt::ISODate).toLatin1() + ' ' +
           (host.isEmpty() ? QByteArray("-") : host.toUtf8()) + ' ' +
           e.at.toUTC().toString(Qt::ISODate).toLatin1() + '\n';
}

} // namespace

QString deliveredFilePath(const QString &dataPath)
{
    return dataPath + QLatin1Char('/') + kFileName;
}

Fault load(const QString &dataPath, QHash<QString, Entry> &entries)
{
    entries.clear();
    QByteArray data;
    const Fault fault = safefile::readRegularFileIn(dataPath, kFileName, MaxFileBytes, data);
    if (fault.number == errnum::FileNotFound)
        return {};
    if (fault)
        return fault;
    parse(data, entries);
    return {};
}

Fault claim(const QString &dataPath, const QList<due::Occurrence> &candidates, const QString &host,
            const QDateTime &now, QList<due::Occurrence> &claimed, QList<due::Occurrence> &already)
{
    claimed.clear();
    already.clear();
    if (candidates.isEmpty())
        return {};
    // The schedule file's lock: every scheduler host and editor of the site takes the same one.
    const RecordFile schedule(schFilePath(dataPath), SchRec::Size,
                              [](int n) { return SchRec::freeRecord(n).toBytes(); });
    return schedule.locked([&]() -> Fault {
        QHash<QString, Entry> entries;
        if (Fault fault = load(dataPath, entries))
            return fault;
        QList<due::Occurrence> mine, theirs;
        for (const due::Occurrence &o : candidates) {
            if (entries.contains(o.key)) {
                theirs << o;
            } else {
                entries.insert(o.key, {o.day, host, now});
                mine << o;
            }
        }
        if (mine.isEmpty()) {
            already = theirs;
            return {};
        }
        const QDate oldest = now.date().addDays(-kKeepDays);
        QByteArray out;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            if (!(it.value().day < oldest))
                out += lineOf(it.key(), it.value());
        }
        if (Fault fault = sharedfs::replaceFile(deliveredFilePath(dataPath), out, dataPath))
            return fault;
        claimed = mine;
        already = theirs;
        return {};
    });
}

} // namespace corvidel::delivered
