/*
 * Works out when schedule records fall due in local time and sorts those moments into ones to
 * deliver, ones missed and ones already done. occurrenceOn turns one record and one day into at
 * most one moment. between collects those moments in an interval across all records, each with an
 * occurrenceKey. check narrows that interval to the last week and splits it by a grace period and
 * by the ledger's keys, while next finds the earliest coming moment. Ledger::prune drops entries
 * dated more than nine days back.
 */
#include "Due.h"

#include <QCryptographicHash>

#include <algorithm>

namespace corvidel::due {

namespace {

// check looks back a week; next looks ahead eight days past today.
constexpr int kLookBackDays = 7;
constexpr int kLookAheadDays = 8;

bool isDigits(const QString &s)
{
    // Non-empty and ASCII digits only, so signs and blanks fail.
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QDate recordDate(const QString &text)
{
    const QString t = text.trimmed();
    // Tries padded month and day first, then the unpadded form. A null QDate from a failed parse
    // never equals a real day.
    for (const char *fmt : {"MM/dd/yyyy", "M/d/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(fmt));
        if (d.isValid())
            return d;
    }
    return {};
}

// Qt numbers Monday 1 to Sunday 7.
int recordWeekday(const QString &dayName)
{
    static const char *const kNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Accepts only these exact abbreviations after trimming. Anything else gives 0, which
    // dayOfWeek never returns, so a "Day" record with such a name never falls due.
    for (int i = 0; i < 7; ++i) {
        if (dayName.trimmed() == QLatin1String(kNames[i]))
            return i + 1;
    }
    return 0;
}

QTime recordTime(const QString &timeField)
{
    const QString t = timeField.trimmed();
    // A two-digit hour is required: "7:30" is refused because position 2 is not a colon.
    if (t.size() < 5 || t.at(2) != u':')
        return {};
    const QString h = t.left(2), m = t.mid(3, 2), rest = t.mid(5).trimmed();
    if (!isDigits(h) || !isDigits(m))
        return {};
    int hour = h.toInt();
    const int minute = m.toInt();
    if (minute > 59)
        return {};
    // In the 24-hour form, hour 24 is allowed and becomes 0 through % 24, so "24:00" gives 00:00,
    // which occurrenceOn moves to the next day.
    if (rest.isEmpty()) {
        if (hour > 24)
            return {};
        return QTime(hour % 24, minute);
    }
    const QString ap = rest.toUpper();
    if ((ap != QLatin1String("AM") && ap != QLatin1String("PM")) || hour < 1 || hour > 12)
        return {};
    // "12:05 AM" gives 00:05, "12:30 PM" gives 12:30, and "01:15 PM" gives 13:15.
    hour %= 12;
    if (ap == QLatin1String("PM"))
        hour += 12;
    return QTime(hour, minute);
}

QDateTime occurrenceOn(const SchRec &rec, QDate day)
{
    // "Once" must match its date, "Day" its weekday and "Daily" matches every day; any other kind
    // never falls due.
    const QString kind = rec.Schedule.trimmed();
    if (kind == QLatin1String("Once")) {
        if (recordDate(rec.Date) != day)
            return {};
    } else if (kind == QLatin1String("Day")) {
        if (recordWeekday(rec.Day) != day.dayOfWeek())
            return {};
    } else if (kind != QLatin1String("Daily")) {
        return {};
    }
    const QTime time = recordTime(rec.Time);
    if (!time.isValid())
        return {};
    // "24:00" is the end of the day, the midnight after it.
    if (rec.Time.trimmed().startsWith(QLatin1String("24:"))) {
        const QDateTime at(day.addDays(1), time);
        return at.isValid() ? at : QDateTime();
    }
    // A local time the clocks skip: the first whole minute after it that exists.
    for (int m = 0; m < 24 * 60; ++m) {
        const QTime t = time.addSecs(60 * m);
        // Stops once the added minutes wrap past midnight, so the search never lands on an earlier
        // time of the same day.
        if (m > 0 && t < time)
            break;
        const QDateTime at(day, t);
        // Qt may mark a skipped local time invalid or move it, so only a moment with exactly this
        // date and time is kept.
        if (at.isValid() && at.date() == day && at.time() == t)
            return at;
    }
    return {};
}

// Record number padded to three digits, the first 16 hex digits of a SHA-1 over the trimmed
// fields, and the ISO day: record 7 starts "007-". The byte after each field keeps "ab","c" apart
// from "a","bc". Editing any listed field changes the key, so the ledger's earlier entry no longer
// matches.
QString occurrenceKey(const SchRecEntry &entry, QDate day)
{
    const SchRec &r = entry.rec;
    const QStringList fields{r.Schedule,    r.Date,   r.Day,    r.Time,   r.Type,
                             r.RecipientNo, r.SentBy, r.SendTo, r.MsgFile};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &f : fields) {
        hash.addData(f.trimmed().toUtf8());
        hash.addData(QByteArrayView("\x1f", 1));
    }
    return QStringLiteral("%1-%2-%3")
        .arg(entry.recNo, 3, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(hash.result().toHex().left(16)))
        .arg(day.toString(Qt::ISODate));
}

void Ledger::prune(QDate today)
{
    // Keeps two days more than check's seven-day look-back.
    const QDate oldest = today.addDays(-kLookBackDays - 2);
    for (auto it = done.begin(); it != done.end();) {
        if (it.value() < oldest)
            it = done.erase(it);
        else
            ++it;
    }
}

QList<Occurrence> between(const QList<SchRecEntry> &records, const QDateTime &from, const QDateTime &to)
{
    QList<Occurrence> out;
    // An empty or reversed interval yields nothing.
    if (!(from < to))
        return out;
    // Occurrences of a day may lie a little outside it when the clocks skip; one day either
    // side covers that.
    for (QDate day = from.date().addDays(-1); day <= to.date().addDays(1); day = day.addDays(1)) {
        for (const SchRecEntry &e : records) {
            const QDateTime at = occurrenceOn(e.rec, day);
            // Open at from and closed at to, so a moment exactly at from is left out.
            if (at.isValid() && from < at && at <= to)
                out.append({e, day, at, occurrenceKey(e, day)});
        }
    }
    // Stable, so equal moments keep day order, then record order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Occurrence &a, const Occurrence &b) { return a.at < b.at; });
    return out;
}

Check check(const QList<SchRecEntry> &records, const Ledger &ledger, const QDateTime &since,
            const QDateTime &now, qint64 graceSecs)
{
    Check out;
    const QDateTime oldest = now.addDays(-kLookBackDays);
    // The later of since and a week ago; an invalid since means the whole week.
    QDateTime from = since.isValid() && oldest < since ? since : oldest;
    // A record added or changed during its own due minute still falls due in that minute.
    const QDateTime minuteStart = now.addMSecs(-(qint64(now.time().second()) * 1000 + now.time().msec()));
    // between leaves out from itself, so from moves 1 ms before the minute's start. With now
    // 10:15:42 and since 10:15:30, from becomes 10:14:59.999 and a 10:15 record is found.
    if (minuteStart <= from)
        from = minuteStart.addMSecs(-1);
    for (const Occurrence &o : between(records, from, now)) {
        if (ledger.done.contains(o.key))
            continue;
        // Delivered if it is at most graceSecs late or lies in the current minute; anything older
        // is reported as missed.
        if (o.at.secsTo(now) <= graceSecs || minuteStart <= o.at)
            out.deliver << o;
        else
            out.missed << o;
    }
    return out;
}

QDateTime next(const QList<SchRecEntry> &records, const QDateTime &now)
{
    QDateTime best;
    // Covers yesterday through eight days ahead. The earliest moment after now wins; with none,
    // the result is an invalid QDateTime.
    for (int d = -1; d <= kLookAheadDays; ++d) {
        const QDate day = now.date().addDays(d);
        for (const SchRecEntry &e : records) {
            const QDateTime at = occurrenceOn(e.rec, day);
            if (at.isValid() && now < at && (!best.isValid() || at < best))
                best = at;
        }
    }
    return best;
}

} // namespace corvidel::due
