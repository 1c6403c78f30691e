// What the schedule editor's confirmations say of an entry: when it is delivered, in the
// session's forms, and to whom.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace corvidel {

class ScheduleSummary
{
    Q_DECLARE_TR_FUNCTIONS(corvidel::ScheduleSummary)

public:
    // `kind` "Once", "Day" or "Daily"; `dateBox` the date box's text; `days` the checked
    // weekdays' captions; `recordTime` the Time field the time boxes make.
    static QString of(const QString &kind, const QString &dateBox, const QStringList &days,
                      const QString &recordTime, const QStringList &recipients, bool twelveHour);
};

} // namespace corvidel
