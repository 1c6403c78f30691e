#pragma once

#include "Fault.h"
#include "MessageBox.h"

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcCorvidel)

namespace corvidel {

// The text of an error report: the words naming the procedure ("frmCorvidel PurgeMsgFiles"),
// " Error # ", the number as the classic Str() writes it (a leading blank when not negative),
// a carriage return and the description.
QString errorReportText(const QString &where, int number, const QString &description);

// Shows the report in a standard box (exclamation, caption "Corvidel"). Every box
// implementation also puts its text on standard error, so a session's journal has it.
void reportError(MessageBox &box, const QString &where, const Fault &fault);

} // namespace corvidel
