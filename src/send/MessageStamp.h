#pragma once

#include <QDateTime>
#include <QString>

namespace corvidel {

// What a send stamps on the outgoing message, all from one reading of the clock.

// "yyyymmddhhmmss.rtf": the name of the message file.
QString messageFileName(const QDateTime &when);
// "From: " signature ", " m/d/yy " @ " time; the time as "h:mm am/pm" when timeFormat is
// "12hr", else "h:mm".
QString fromLine(const QString &signature, const QDateTime &when, const QString &timeFormat);

} // namespace corvidel
