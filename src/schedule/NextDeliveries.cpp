// The next-deliveries window of the schedule editor.
#include "NextDeliveries.h"

#include "ScheduleList.h"
#include "directory/ScheduleTimes.h"
#include "widgets/WindowHelpers.h"

#include <QDialog>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvidel {

// The dialog is a child of form, so Qt deletes it and its widgets along with form; it stays hidden
// until show().
NextDeliveries::NextDeliveries(QWidget &form)
{
    m_window = new QDialog(&form);
    m_window->setObjectName(QStringLiteral("frmNextDeliveries"));
    m_window->setWindowTitle(tr("Next Deliveries"));
    m_list = new QTreeWidget(m_window);
    m_list->setObjectName(QStringLiteral("lvNextDeliveries"));
    m_list->setRootIsDecorated(false);
    m_list->setAccessibleName(tr("Deliveries of the next seven days"));
    m_list->setHeaderLabels({tr("When"), tr("Schedule"), tr("Send To"), tr("Message File")});
    m_note = new QLabel(m_window);
    m_note->setObjectName(QStringLiteral("lblNextDeliveries"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    auto *layout = new QVBoxLayout(m_window);
    layout->addWidget(m_note);
    layout->addWidget(m_list);
    modGeneral::keepTitleWhole(m_window);
    // The width of 8565 twips is converted with form's horizontal twips per pixel, the same width
    // the schedule list takes as its minimum.
    m_window->resize(modGeneral::twipsToPixels(8565, modGeneral::twipsPerPixel(&form).x), 300);
}

// The list is emptied but the note keeps its text until the next fill().
QTreeWidget *NextDeliveries::clear()
{
    m_list->clear();
    return m_list;
}

// Rows are appended without clearing, so calling fill() twice without clear() lists every delivery
// twice.
void NextDeliveries::fill(const QList<due::Occurrence> &deliveries, const QString &schedulerPc,
                          bool twelveHour, const ScheduleList &marks)
{
    //: %1 is the scheduler PC's name.
    m_note->setText(tr("What %1 delivers in the next seven days, while it runs. Marked deliveries "
                       "will not reach anyone.")
                        .arg(schedulerPc.trimmed().isEmpty() ? tr("the scheduler PC") : schedulerPc));
    for (const due::Occurrence &o : deliveries) {
        const SchRec &r = o.entry.rec;
        auto *item = new QTreeWidgetItem(
            QStringList{schtime::shownOccurrence(o.at, twelveHour), r.Schedule, r.SendTo, r.MsgFile});
        // The record number goes under the schedule list's TagRole, the same role its own rows
        // use.
        item->setData(0, ScheduleList::TagRole, o.entry.recNo);
        // Column 3 holds the message file, which is marked with the schedule list's cached problem
        // for that name.
        marks.markRow(item, 3);
        m_list->addTopLevelItem(item);
    }
    // The columns are sized once, after every row is in.
    for (int c = 0; c < 4; ++c)
        m_list->resizeColumnToContents(c);
}

void NextDeliveries::show()
{
    m_window->show();
    // raise() brings the window to the front even when it is already open.
    m_window->raise();
}

} // namespace corvidel
