/*
 * Formats the message file name and the From line from a single clock reading.
 */
#include "MessageStamp.h"

#include <QLocale>

namespace corvidel {

QString messageFileName(const QDateTime &when)
{
    // The C locale keeps the digits ASCII whatever the user's locale. Whole seconds mean two sends
    // in one second would get the same name.
    return QLocale::c().toString(when, QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".rtf");
}

QString fromLine(const QString &signature, const QDateTime &when, const QString &timeFormat)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // Month and day are not padded and the year keeps two padded digits, so a year ending in 5
    // gives "05".
    const QString date =
        QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year() % 100, 2, 10, QLatin1Char('0'));
    const QString minutes = QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
    QString time;
    if (timeFormat == QLatin1String("12hr")) {
        // Hour 0 becomes "12 am", hour 12 "12 pm", and hour 13 "1 pm".
        const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        time = QStringLiteral("%1:%2 %3")
                   .arg(h)
                   .arg(minutes, t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
    } else {
        time = QStringLiteral("%1:%2").arg(t.hour()).arg(minutes);
    }
    return QStringLiteral("From: ") + signature + QStringLiteral(", ") + date + QStringLiteral(" @ ") + time;
}

} // namespace corvidel
