#pragma once

#include <QDialog>

class QCalendarWidget;
class QLineEdit;

namespace corvidel {

// "Select Scheduled Date": a month view that opens on today; a click, or Enter on the day the
// arrow keys moved to, writes the day into the editor's date box as mm/dd/yyyy and closes.
// Escape closes it without a change.
class frmCorvidelCalendar : public QDialog
{
    Q_OBJECT

public:
    frmCorvidelCalendar(QLineEdit &txtDate, const QDate &today, QWidget *parent = nullptr);

    QCalendarWidget *calCalendar = nullptr;

private:
    QLineEdit &txtDate;
};

} // namespace corvidel
