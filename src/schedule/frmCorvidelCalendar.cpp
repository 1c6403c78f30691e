#include "frmCorvidelCalendar.h"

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
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(calCalendar);
    connect(calCalendar, &QCalendarWidget::clicked, this, [this](const QDate &d) {
        txtDate.setText(d.toString(QStringLiteral("MM/dd/yyyy")));
        accept();
    });
}

} // namespace corvidel
