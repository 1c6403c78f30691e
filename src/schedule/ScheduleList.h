// The schedule editor's list of records: its columns, a row per record with date and time in the
// session's forms, and the mark on a row whose message file cannot be delivered.
#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace corvidel {

struct SchRec;
struct Station;

class ScheduleList
{
    Q_DECLARE_TR_FUNCTIONS(corvidel::ScheduleList)

public:
    // A row's record number, on its first cell.
    static constexpr int TagRole = Qt::UserRole;
    // The mark on a record whose file is missing or cannot be delivered: the reason, on the
    // Message File cell.
    static constexpr int ProblemRole = Qt::UserRole + 1;
    // The order a column sorts by where its shown text is in the session's locale.
    static constexpr int SortRole = Qt::UserRole + 2;

    // Makes the list on `form`, with its columns, their headings and widths.
    ScheduleList(Station &st, QWidget &form);

    QTreeWidget *widget() const { return lvSchedule; }

    void addRow(const SchRec &rec, int recNo);
    // Fills a row from a record, its date and time as the session writes them.
    void showRecord(QTreeWidgetItem *item, const SchRec &rec) const;
    // Marks the row (of this or another list) by the file named in `column`.
    void markRow(QTreeWidgetItem *item, int column = 7) const;
    // The files are looked at again at the next mark.
    void forgetProblems() { m_problems.clear(); }

private:
    bool twelveHour() const;
    // Why the file cannot be delivered, or that it is an instant message file; empty when fine.
    QString problemOf(const QString &file) const;

    Station &st;
    QTreeWidget *lvSchedule;
    QWidget &form;
    // What markRow found for each file name, for one listing: a missing file costs a look
    // through the whole folder.
    mutable QHash<QString, QString> m_problems;
};

} // namespace corvidel
