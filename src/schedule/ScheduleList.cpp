// The schedule editor's list of records: columns, rows and the marks on undeliverable files.
#include "ScheduleList.h"

#include "directory/SchRec.h"
#include "directory/ScheduleTimes.h"
#include "protocol/MessageFileName.h"
#include "recipients/InstantMessageMark.h"
#include "settings/Station.h"
#include "widgets/WindowHelpers.h"

#include <QStyle>
#include <QTreeWidget>

namespace corvidel {

namespace {

// Rows sort by their sort key where a column has one, else by text.
class ScheduleItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // Rows compare by their SortRole values as strings only when both rows have one in the sort
    // column; otherwise QTreeWidgetItem's own comparison decides, which compares the column's
    // text.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(column, ScheduleList::SortRole);
        const QVariant b = other.data(column, ScheduleList::SortRole);
        if (a.isValid() && b.isValid())
            return a.toString() < b.toString();
        return QTreeWidgetItem::operator<(other);
    }
};

// QT_TRANSLATE_NOOP only marks these headings for translation; the constructor translates them
// with tr() in the same context.
const char *const kColumns[] = {QT_TRANSLATE_NOOP("corvidel::ScheduleList", "Schedule"),
                                QT_TRANSLATE_NOOP("corvidel::ScheduleList", "Date"),
                                QT_TRANSLATE_NOOP("corvidel::ScheduleList", "Day"),
                                QT_TRANSLATE_NOOP("corvidel::ScheduleList", "Time"),
                                QT_TRANSLATE_NOOP("corvidel::ScheduleList", "Sent By"),
                                QT_TRANSLATE_NOOP("corvidel::ScheduleList", "Type"),
                                QT_TRANSLATE_NOOP("corvidel::ScheduleList", "Send To"),
                                QT_TRANSLATE_NOOP("corvidel::ScheduleList", "Message File")};
// Widths in twips, one for each heading above and in the same order.
constexpr int kColumnTwips[] = {850, 1100, 600, 900, 1200, 600, 1200, 3435};

} // namespace

ScheduleList::ScheduleList(Station &station, QWidget &owner) : st(station), form(owner)
{
    lvSchedule = new QTreeWidget(&form);
    lvSchedule->setObjectName(QStringLiteral("lvSchedule"));
    lvSchedule->setRootIsDecorated(false);
    lvSchedule->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvSchedule->setColumnCount(8);
    QStringList headings;
    for (const char *c : kColumns)
        headings << tr(c);
    lvSchedule->setHeaderLabels(headings);
    // The twips widths are converted with the form's horizontal twips per pixel.
    const double tpp = modGeneral::twipsPerPixel(&form).x;
    for (int i = 0; i < 8; ++i)
        lvSchedule->setColumnWidth(i, modGeneral::twipsToPixels(kColumnTwips[i], tpp));
    // A 12-hour time whole, in whatever font the desktop gives.
    lvSchedule->setColumnWidth(
        3, qMax(lvSchedule->columnWidth(3),
                lvSchedule->fontMetrics().horizontalAdvance(QStringLiteral("10:00 AM")) +
                    2 * lvSchedule->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12));
    lvSchedule->setMinimumWidth(modGeneral::twipsToPixels(8565, tpp));
    lvSchedule->setAccessibleName(tr("Scheduled messages"));
}

bool ScheduleList::twelveHour() const
{
    return schtime::twelveHourClock(st.gsTimeFormat);
}

// The record number is stored under TagRole in column 0, linking the row back to its record.
void ScheduleList::addRow(const SchRec &rec, int recNo)
{
    auto *item = new ScheduleItem;
    showRecord(item, rec);
    item->setData(0, TagRole, recNo);
    lvSchedule->addTopLevelItem(item);
}

// The trimmed record's raw fields are written first; the date, weekday and time are then replaced
// by the session's forms wherever shownRecord gives them, and only the date and the time get a
// sort key.
void ScheduleList::showRecord(QTreeWidgetItem *item, const SchRec &rec) const
{
    const SchRec r = rec.trimmed();
    const QString fields[] = {r.Schedule, r.Date, r.Day, r.Time, r.SentBy, r.Type, r.SendTo, r.MsgFile};
    for (int i = 0; i < 8; ++i)
        item->setText(i, fields[i]);
    // Date, weekday and time as the session writes them; the record keeps its own forms.
    const schtime::ShownRecord view = schtime::shownRecord(r, twelveHour());
    if (!view.date.isEmpty()) {
        item->setText(1, view.date);
        item->setData(1, SortRole, view.dateKey);
    }
    if (!view.day.isEmpty())
        item->setText(2, view.day);
    if (!view.time.isEmpty()) {
        item->setText(3, view.time);
        item->setData(3, SortRole, view.timeKey);
    }
    markRow(item);
}

// The checks run in order and the first that fails gives the message: an undeliverable name, then
// no file of that name in the message path whatever its case, then an instant message name; an
// empty string means no problem.
QString ScheduleList::problemOf(const QString &file) const
{
    if (!msgfile::isDeliverable(file))
        return tr("No station can be sent this file name: it holds \"|\", blanks at its start or end, or "
                  "characters other stations cannot read.");
    if (msgfile::findCaseBlind(st.gsMsgPath, file).isEmpty())
        return tr("The message file is missing: nothing is delivered.");
    if (isInstantMessageName(file))
        return tr("An instant message file: save it under a name of its own.");
    return {};
}

// Each file name is checked once and its result kept in m_problems; this method never refreshes a
// kept entry, so a file that appears later stays marked.
void ScheduleList::markRow(QTreeWidgetItem *item, int column) const
{
    const QString file = item->text(column);
    auto known = m_problems.constFind(file);
    if (known == m_problems.cend())
        known = m_problems.insert(file, problemOf(file));
    const QString problem = *known;
    // A file with no problem gets no ProblemRole value, no tooltip text and no icon.
    item->setData(column, ProblemRole, problem.isEmpty() ? QVariant() : QVariant(problem));
    item->setToolTip(column, problem);
    // The warning icon comes from the form's style.
    item->setIcon(column,
                  problem.isEmpty() ? QIcon() : form.style()->standardIcon(QStyle::SP_MessageBoxWarning));
    // The mark is a picture: a screen reader says it in words.
    item->setData(column, Qt::AccessibleTextRole,
                  problem.isEmpty() ? file : file + QStringLiteral(", ") + problem);
}

} // namespace corvidel
