// The schedule editor's dates and times as plain values: what its date and time boxes hold, the
// forms the schedule records keep, the forms the person reads, and what falls due when.
#pragma once

#include "Due.h"
#include "SchRec.h"
#include "platform/ShownTime.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <array>

namespace corvidel::schtime {

// How far ahead the next-deliveries view looks, in days.
inline constexpr int NextDays = 7;

// Whether the site's time format ("12hr" or "24hr") asks for the 12-hour clock.
bool twelveHourClock(const QString &timeFormat);
shown::Hours shownHours(bool twelveHour);

// A time box's number with its leading zero: "07".
QString twoDigits(int n);
// The number a time box holds; 0 when it holds none.
int boxValue(const QString &text);

// The Date field's form of a day: "MM/dd/yyyy".
QString recordDateText(QDate d);
// The date box's text once left: a date typed as month/day/year gets its leading zeros; anything
// else stays as typed.
QString normalizedDateText(const QString &text);
// "Sun" .. "Sat" of the day a date box or Date field names; empty when it names none.
QString dayNameOfDate(const QString &dateText);
// The weekday box (0 Sunday .. 6 Saturday) a Day field names; -1 when it names none.
int dayIndex(const QString &dayName);
// The last checked weekday's name, as an updated "Day" record keeps it; empty when none is.
QString lastDayName(const std::array<bool, 7> &days);

// The lowest and highest hour the hour box takes: 1 to 12, or 0 to 23.
int lowestHour(bool twelveHour);
int highestHour(bool twelveHour);
// The hour as the hour box shows it on the clock in use.
int clockHour(QTime t, bool twelveHour);
// "AM" before noon, else "PM".
QString amPm(QTime t);
// One step of a box's value up or down; a value at or beyond the end stays as it is.
int stepped(int current, bool up, int bottom, int top);

// The time boxes' texts for a Time field as stored: "07:05 PM" gives "07", "05" and "PM".
struct TimeParts
{
    QString hour;
    QString minute;
    QString amPm;
};
TimeParts timeParts(const QString &timeField);
// The Time field the time boxes make.
QString recordTimeOf(const QString &hourBox, const QString &minuteBox, const QString &amPmBox,
                     bool twelveHour);
// The time the boxes hold, for telling whether the entry changed: the boxes rewrite their text as
// the focus passes ("9" becomes "09", AM appears). Empty while hour and minute are.
QString entryTimeKey(const QString &hourBox, const QString &minuteBox, const QString &amPmBox);

// A Time field as the session writes it; the field itself when it holds no time.
QString shownRecordTime(const QString &timeField, bool twelveHour);
// A Date field as the session writes it; the field trimmed when it names no day.
QString shownRecordDate(const QString &dateField);
// The weekday of the day a Date field names, as the session writes it; empty when none.
QString shownWeekdayOfDate(const QString &dateField);

// A record's date, weekday and time as the schedule list shows them, with the keys the date and
// time sort by; each empty where the record's field holds none, which then shows as stored.
struct ShownRecord
{
    QString date;
    QString dateKey;
    QString day;
    QString time;
    QString timeKey;
};
ShownRecord shownRecord(const SchRec &trimmed, bool twelveHour);

// The deliveries after `now` within NextDays, in time order, as the service computes them.
QList<due::Occurrence> nextDeliveries(const QList<SchRecEntry> &entries, const QDateTime &now);
// When a delivery falls, as the next-deliveries list shows it: weekday, date and time.
QString shownOccurrence(const QDateTime &at, bool twelveHour);
// Whether one of `records` falls due in the minute `now` is in: the service delivers it in that
// minute only if it hears of it at once.
bool dueThisMinute(const QList<SchRec> &records, const QDateTime &now);

} // namespace corvidel::schtime
