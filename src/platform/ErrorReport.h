#pragma once

#include "Fault.h"
#include "MessageBox.h"

#include <QLoggingCategory>
#include <QString>

#include <deque>

Q_DECLARE_LOGGING_CATEGORY(lcCorvidel)

namespace corvidel {

// The text of an error report: the words naming the procedure ("frmCorvidel PurgeMsgFiles"),
// " Error # ", the number as the classic Str() writes it (a leading blank when not negative),
// a carriage return and the description.
QString errorReportText(const QString &where, int number, const QString &description);

// Shows the report in a standard box (exclamation, caption "Corvidel"). Every box
// implementation also puts its text on standard error, so a session's journal has it.
void reportError(MessageBox &box, const QString &where, const Fault &fault);

// Error reports of work that must not stop for a box, such as reception: posted while the work
// runs and shown by showPending once it is over, one box at a time. A box runs a nested event
// loop, so the work goes on while it is open; a report of the same kind (same procedure words
// and number) as the one on screen or one still waiting is counted and logged, not shown again.
class ReportQueue
{
public:
    void post(const QString &where, const Fault &fault);
    bool hasPending() const { return !m_pending.empty(); }
    // Shows the waiting reports in order. Called from inside one of its own boxes it does
    // nothing: the outer call shows whatever was posted meanwhile.
    void showPending(MessageBox &box);

private:
    struct Report
    {
        QString where;
        Fault fault;
        int repeats = 0;
        bool sameKind(const QString &w, const Fault &f) const
        {
            return w == where && f.number == fault.number;
        }
    };

    std::deque<Report> m_pending;
    Report m_open;
    bool m_showing = false;
};

} // namespace corvidel
