// The schedule editor's dates and times: box texts, record forms, shown forms and due minutes.
#include "ScheduleTimes.h"

#include "SchFile.h"
#include "platform/modGeneral.h"

namespace corvidel::schtime {

bool twelveHourClock(const QString &timeFormat)
{
    // Only an exact match counts, so "12HR" or a padded "12hr" selects the 24-hour clock.
    return timeFormat == QLatin1String("12hr");
}

shown::Hours shownHours(bool twelveHour)
{
    return twelveHour ? shown::Hours::Twelve : shown::Hours::TwentyFour;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

int boxValue(const QString &text)
{
    // toInt yields 0 for text that is not a whole number, so "" and "7a" both count as 0.
    return text.trimmed().toInt();
}

QString recordDateText(QDate d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

QString normalizedDateText(const QString &text)
{
    QString day = text;
    // The text is rewritten only when SetDayName returns false and its first blank-separated word
    // parses as M/d/yyyy. A single-digit month and day then gain leading zeros, and anything after
    // that word is dropped.
    if (!modGeneral::SetDayName(day)) {
        const QDate d = QDate::fromString(text.trimmed().section(u' ', 0, 0), QStringLiteral("M/d/yyyy"));
        if (d.isValid())
            return recordDateText(d);
    }
    return text;
}

QString dayNameOfDate(const QString &dateText)
{
    QString day = dateText;
    // A true result from SetDayName gives an empty name; otherwise the answer is the text as
    // SetDayName left it.
    if (modGeneral::SetDayName(day))
        return {};
    return day;
}

int dayIndex(const QString &dayName)
{
    const QString name = dayName.trimmed();
    for (int i = 0; i < 7; ++i) {
        // The comparison is exact after trimming, so a name in another case gives -1.
        if (name == schDayName(i))
            return i;
    }
    return -1;
}

QString lastDayName(const std::array<bool, 7> &days)
{
    // The scan runs from Saturday down, so with Sunday and Saturday both checked the answer is
    // Saturday.
    for (int i = 6; i >= 0; --i) {
        if (days[i])
            return schDayName(i);
    }
    return {};
}

int lowestHour(bool twelveHour)
{
    return twelveHour ? 1 : 0;
}

int highestHour(bool twelveHour)
{
    // Midnight is 00 in the 24-hour form: a stored 24:00 is the end of its day.
    return twelveHour ? 12 : 23;
}

int clockHour(QTime t, bool twelveHour)
{
    if (!twelveHour)
        return t.hour();
    // Hour 0 shows as 12, 13 shows as 1, and 12 stays 12.
    return t.hour() % 12 == 0 ? 12 : t.hour() % 12;
}

QString amPm(QTime t)
{
    return t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

int stepped(int current, bool up, int bottom, int top)
{
    // Values never wrap around. At top an up step stays put, and a value above top falls by one on
    // a down step, e.g. 15 becomes 14 with top 12.
    if (up)
        return current >= top ? current : current + 1;
    return current <= bottom ? current : current - 1;
}

TimeParts timeParts(const QString &timeField)
{
    // Parts are taken at fixed positions: a padded 24-hour field "19:05   " gives "19", "05" and
    // an empty AM/PM.
    return {timeField.mid(0, 2), timeField.mid(3, 2), timeField.mid(6, 2).trimmed()};
}

QString recordTimeOf(const QString &hourBox, const QString &minuteBox, const QString &amPmBox,
                     bool twelveHour)
{
    return schTime(boxValue(hourBox), boxValue(minuteBox), amPmBox.trimmed(), twelveHour);
}

QString entryTimeKey(const QString &hourBox, const QString &minuteBox, const QString &amPmBox)
{
    // Numbers are not zero-filled and AM/PM is uppercased, so "09", "5", "pm" and "9", "05", "PM"
    // both give "9:5 PM". A blank AM/PM box still gives a key.
    if (hourBox.trimmed().isEmpty() && minuteBox.trimmed().isEmpty())
        return {};
    return QStringLiteral("%1:%2 %3")
        .arg(boxValue(hourBox))
        .arg(boxValue(minuteBox))
        .arg(amPmBox.trimmed().toUpper());
}

QString shownRecordTime(const QString &timeField, bool twelveHour)
{
    const QTime at = due::recordTime(timeField);
    return at.isValid() ? shown::time(at, shownHours(twelveHour)) : timeField;
}

QString shownRecordDate(const QString &dateField)
{
    const QDate date = due::recordDate(dateField);
    return date.isValid() ? shown::date(date) : dateField.trimmed();
}

QString shownWeekdayOfDate(const QString &dateField)
{
    const QDate date = due::recordDate(dateField);
    return date.isValid() ? shown::weekday(date.dayOfWeek()) : QString();
}

ShownRecord shownRecord(const SchRec &trimmed, bool twelveHour)
{
    ShownRecord s;
    const QDate date = due::recordDate(trimmed.Date);
    if (date.isValid()) {
        s.date = shown::date(date);
        // ISO dates and zero-filled 24-hour times sort as text in time order, whatever clock the
        // list shows.
        s.dateKey = date.toString(Qt::ISODate);
    }
    // A weekday of 0 from recordWeekday counts as none.
    if (const int day = due::recordWeekday(trimmed.Day))
        s.day = shown::weekday(day);
    const QTime time = due::recordTime(trimmed.Time);
    if (time.isValid()) {
        s.time = shown::time(time, shownHours(twelveHour));
        s.timeKey = time.toString(QStringLiteral("HH:mm"));
    }
    return s;
}

QList<due::Occurrence> nextDeliveries(const QList<SchRecEntry> &entries, const QDateTime &now)
{
    return due::between(entries, now, now.addDays(NextDays));
}

QString shownOccurrence(const QDateTime &at, bool twelveHour)
{
    return shown::weekday(at.date().dayOfWeek()) + QLatin1Char(' ') +
           shown::dateTime(at, shownHours(twelveHour));
}

bool dueThisMinute(const QList<SchRec> &records, const QDateTime &now)
{
    for (const SchRec &r : records) {
        // Yesterday is checked too, so an occurrence at 23:59:30 still counts when now is 00:00:10
        // of the next day. Any occurrence no later than now and less than 60 seconds before it is
        // accepted.
        for (int d = -1; d <= 0; ++d) {
            const QDateTime at = due::occurrenceOn(r.trimmed(), now.date().addDays(d));
            if (at.isValid() && at <= now && at.secsTo(now) < 60)
                return true;
        }
    }
    return false;
}

} // namespace corvidel::schtime
