// The schedule editor's summary of an entry, for its confirmations.
#include "ScheduleSummary.h"

#include "directory/ScheduleTimes.h"

namespace corvidel {

QString ScheduleSummary::of(const QString &kind, const QString &dateBox, const QStringList &days,
                            const QString &recordTime, const QStringList &recipients, bool twelveHour)
{
    const QString time = schtime::shownRecordTime(recordTime, twelveHour);
    QString when;
    if (kind == QLatin1String("Once")) {
        const QString dateText = schtime::shownRecordDate(dateBox);
        const QString weekday = schtime::shownWeekdayOfDate(dateBox);
        //: %1 is the date, %2 its weekday, %3 the time.
        when = tr("Once on %1 (%2) at %3").arg(dateText, weekday, time);
    } else if (kind == QLatin1String("Day")) {
        //: %1 lists the weekdays, %2 is the time.
        when = tr("Every %1 at %2").arg(days.join(QStringLiteral(", ")), time);
    } else {
        when = tr("Daily at %1").arg(time);
    }
    return when + QLatin1Char('\r') + tr("To: %1").arg(recipients.join(QStringLiteral(", ")));
}

} // namespace corvidel
