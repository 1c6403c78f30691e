/*
 * Keeps the file of delivered occurrences in the data folder. read parses its lines into a
 * key-to-day map. load returns that map for seeding a ledger. claim, under the schedule file's
 * lock, reads the file again, keeps only lines from the last kKeepDays days, appends the
 * occurrences it takes and replaces the file whole.
 */
#include "SchDelivered.h"

#include "RecordFile.h"
#include "platform/SafeFile.h"
#include "platform/SharedFs.h"

namespace corvidel::delivered {

namespace {

const QString kFileName = QStringLiteral("CorvidelSch.done");
// Longer than the service ever looks back (a week), with a margin for clocks.
constexpr int kKeepDays = 10;

// Reads the file into `done`; with `kept`, also the lines of days from `oldest` on.
Fault read(const QString &dataPath, QHash<QString, QDate> &done, QByteArray *kept, QDate oldest)
{
    QByteArray data;
    const Fault fault = safefile::readRegularFileIn(dataPath, kFileName, MaxFileBytes, data);
    if (fault.number == errnum::FileNotFound)
        return {};
    if (fault)
        return fault;
    for (const QByteArray &line : data.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() < 2 || f[0].isEmpty())
            continue;
        const QDate day = QDate::fromString(QString::fromLatin1(f[1]), Qt::ISODate);
        if (!day.isValid())
            continue;
        done.insert(QString::fromLatin1(f[0]), day);
        // A line dated exactly `oldest` is kept and one a day earlier is dropped, but done still
        // holds both, so old keys are still recognised in this pass.
        if (kept && !(day < oldest))
            *kept += line.trimmed() + '\n';
    }
    return {};
}

} // namespace

QString deliveredFilePath(const QString &dataPath)
{
    return dataPath + QLatin1Char('/') + kFileName;
}

Fault load(const QString &dataPath, QHash<QString, QDate> &done)
{
    done.clear();
    return read(dataPath, done, nullptr, {});
}

Fault claim(const QString &dataPath, due::Check &c, const QString &host, const QDateTime &now,
            QList<due::Occurrence> &already)
{
    already.clear();
    // Nothing to claim means no lock and no file access.
    if (c.deliver.isEmpty() && c.missed.isEmpty())
        return {};
    // The schedule file's lock: every scheduler host and editor of the site takes the same one.
    const RecordFile schedule(schFilePath(dataPath), SchRec::Size, SchRec::MaxRecords,
                              [](int n) { return SchRec::freeRecord(n).toBytes(); });
    // Taking the schedule file's lock creates that file when it is missing.
    return schedule.locked([&]() -> Fault {
        QHash<QString, QDate> done;
        QByteArray out;
        if (Fault fault = read(dataPath, done, &out, now.date().addDays(-kKeepDays)))
            return fault;
        QString name = host;
        // Spaces in the host name would add fields to the line, so they become underscores; an
        // empty name is written as "-".
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        const QByteArray tail = ' ' + (name.isEmpty() ? QByteArray("-") : name.toUtf8()) + ' ' +
                                now.toUTC().toString(Qt::ISODate).toLatin1() + '\n';
        QList<due::Occurrence> theirs;
        // Each key taken is inserted into done at once, so the same key appearing twice in one
        // check (in deliver and missed) is taken only the first time and moves to already after
        // that.
        const auto take = [&](const QList<due::Occurrence> &in) {
            QList<due::Occurrence> mine;
            for (const due::Occurrence &o : in) {
                if (done.contains(o.key)) {
                    theirs << o;
                    continue;
                }
                done.insert(o.key, o.day);
                out += o.key.toLatin1() + ' ' + o.day.toString(Qt::ISODate).toLatin1() + tail;
                mine << o;
            }
            return mine;
        };
        const QList<due::Occurrence> deliver = take(c.deliver), missed = take(c.missed);
        // The file is replaced, and old lines dropped, only when something new was claimed.
        if (!deliver.isEmpty() || !missed.isEmpty()) {
            if (Fault fault = sharedfs::replaceFile(deliveredFilePath(dataPath), out, dataPath))
                return fault;
        }
        // c and already change only after the file is written, so every fault path returns with
        // them as they were.
        c.deliver = deliver;
        c.missed = missed;
        already = theirs;
        return {};
    });
}

} // namespace corvidel::delivered
