#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

// Dates and times as the person reads them: in the session's locale (QLocale()), never in the
// fixed forms the message files, records and datagrams keep. A session without a language
// (the C locale) reads them as the program's own texts are written, in US English.
namespace corvidel::shown {

enum class Hours { Locale, Twelve, TwentyFour };

QLocale locale();
// The locale's short date with a four-digit year.
QString date(QDate d);
// Hours and minutes (and seconds when asked), with the clock the site chose where it chose one.
QString time(QTime t, Hours hours, bool seconds = false);
QString dateTime(const QDateTime &t, Hours hours, bool seconds = false);
// The weekday's short name.
QString weekday(int dayOfWeek);

} // namespace corvidel::shown
