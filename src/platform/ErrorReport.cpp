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

} // namespace corvidel
