/*
 * Formats dates and times for display in the session's locale, falling back to US English under
 * the C locale. The year always has four digits, and a clock the caller chose overrides the
 * locale's.
 */
#include "ShownTime.h"

namespace corvidel::shown {

QLocale locale()
{
    const QLocale l;
    return l.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : l;
}

QString date(QDate d)
{
    const QLocale l = locale();
    QString format = l.dateFormat(QLocale::ShortFormat);
    // For example, a short format "M/d/yy" becomes "M/d/yyyy"; a format that already has "yyyy" is
    // kept.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return l.toString(d, format);
}

QString time(QTime t, Hours hours, bool seconds)
{
    const QLocale l = locale();
    QString format = l.timeFormat(seconds ? QLocale::LongFormat : QLocale::ShortFormat);
    // An 'a' or 'A' marks a twelve-hour locale format; Hours::Locale keeps the format as it is.
    const bool twelve = format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    if (hours == Hours::Twelve && !twelve)
        format = seconds ? QStringLiteral("h:mm:ss AP") : QStringLiteral("h:mm AP");
    else if (hours == Hours::TwentyFour && twelve)
        format = seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    // The long form names the time zone; a shown time is the local one.
    format.remove(QLatin1Char('t'));
    // Removing the zone letter can leave a trailing blank, hence the trim.
    return l.toString(t, format.trimmed());
}

QString dateTime(const QDateTime &t, Hours hours, bool seconds)
{
    // Converted once, so that the date and the time come from the same local moment.
    const QDateTime local = t.toLocalTime();
    return date(local.date()) + QLatin1Char(' ') + time(local.time(), hours, seconds);
}

QString weekday(int dayOfWeek)
{
    return locale().dayName(dayOfWeek, QLocale::ShortFormat);
}

} // namespace corvidel::shown
