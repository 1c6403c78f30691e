#include "frmCorvidelCalendar.h"

#include "widgets/WindowHelpers.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvidel {

frmCorvidelCalendar::frmCorvidelCalendar(QLineEdit &date, const QDate &today, QWidget *parent)
    : QDialog(parent), txtDate(date)
{
    setObjectName(QStringLiteral("frmCorvidelCalendar"));
    setWindowTitle(tr("Select Scheduled Date"));

    calCalendar = new QCalendarWidget(this);
    calCalendar->setObjectName(QStringLiteral("calCalendar"));
    calCalendar->setSelectedDate(today);
    calCalendar->setAccessibleName(tr("Scheduled date"));
    // The calendar's own parts take the focus; they are named after what they choose.
    if (auto *days = calCalendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview")))
        days->setAccessibleName(tr("Day"));
    if (auto *year = calCalendar->findChild<QWidget *>(QStringLiteral("qt_calendar_yearedit")))
        year->setAccessibleName(tr("Year"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(calCalendar);
    modGeneral::keepTitleWhole(this);
    const auto choose = [this](const QDate &d) {
        txtDate.setText(d.toString(QStringLiteral("MM/dd/yyyy")));
        accept();
    };
    connect(calCalendar, &QCalendarWidget::clicked, this, choose);
    // Enter on the day the arrow keys reached, for those who do not use the mouse.
    connect(calCalendar, &QCalendarWidget::activated, this, choose);
}

} // namespace corvidel
