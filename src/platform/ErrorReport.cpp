#include "ErrorReport.h"

Q_LOGGING_CATEGORY(lcCorvidel, "corvidel")

namespace corvidel {

QString errorReportText(const QString &where, int number, const QString &description)
{
    const QString num = number >= 0 ? QLatin1Char(' ') + QString::number(number) : QString::number(number);
    return where + QStringLiteral(" Error # ") + num + QLatin1Char('\r') + description;
}

void reportError(MessageBox &box, const QString &where, const Fault &fault)
{
    box.standardBox(errorReportText(where, fault.number, fault.description), QStringLiteral("Corvidel"),
                    MessageBox::Icon::Exclamation);
}

void ReportQueue::post(const QString &where, const Fault &fault)
{
    Report *same = m_showing && m_open.sameKind(where, fault) ? &m_open : nullptr;
    for (auto it = m_pending.begin(); !same && it != m_pending.end(); ++it) {
        if (it->sameKind(where, fault))
            same = &*it;
    }
    if (!same) {
        m_pending.push_back({where, fault});
        return;
    }
    ++same->repeats;
    qCWarning(lcCorvidel).noquote() << QStringLiteral("%1 Error # %2 (%3) again: counted, not shown again")
                                           .arg(where)
                                           .arg(fault.number)
                                           .arg(fault.description);
}

void ReportQueue::showPending(MessageBox &box)
{
    if (m_showing)
        return;
    m_showing = true;
    while (!m_pending.empty()) {
        m_open = std::move(m_pending.front());
        m_pending.pop_front();
        reportError(box, m_open.where, m_open.fault);
        if (m_open.repeats > 0)
            qCWarning(lcCorvidel).noquote()
                << QStringLiteral("%1 Error # %2 came %3 more times while its report waited or was up")
                       .arg(m_open.where)
                       .arg(m_open.fault.number)
                       .arg(m_open.repeats);
    }
    m_showing = false;
}

} // namespace corvidel
