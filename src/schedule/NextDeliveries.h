// The window beside the schedule editor that lists what the scheduler delivers in the next
// seven days, as the service computes it.
#pragma once

#include "directory/Due.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class QDialog;
class QLabel;
class QTreeWidget;
class QWidget;

namespace corvidel {

class ScheduleList;

class NextDeliveries
{
    Q_DECLARE_TR_FUNCTIONS(corvidel::NextDeliveries)

public:
    // Makes the window, hidden, as a child of `form`.
    explicit NextDeliveries(QWidget &form);

    // Empties the list and returns it.
    QTreeWidget *clear();
    // Lists `deliveries`, each marked as the schedule list marks its file.
    void fill(const QList<due::Occurrence> &deliveries, const QString &schedulerPc, bool twelveHour,
              const ScheduleList &marks);
    void show();

private:
    QDialog *m_window = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace corvidel
