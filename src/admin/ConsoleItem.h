// A row of the console's lists, in the console's order, and the record or group number each
// row carries.

#pragma once

#include "widgets/RecipientPicker.h"

#include <QAbstractItemView>
#include <QTreeWidgetItem>

class QTreeWidget;

namespace corvidel {

// Rows sort by their text without regard to case; exact text breaks ties so the order never
// depends on insertion.
class ConsoleItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // The role holding the row's number, as the recipient lists hold it.
    static constexpr int TagRole = RecipientPicker::TagRole;

    bool operator<(const QTreeWidgetItem &other) const override;

    // The number a row carries; the row of `list` carrying `number`, or null.
    static int rowNumber(const QTreeWidgetItem *item);
    static QTreeWidgetItem *rowWithNumber(const QTreeWidget &list, int number);
    // A list of the console: selected as `mode` says, in the order its rows are put in, with
    // headings that do not sort.
    static void setUpList(QTreeWidget *list, QAbstractItemView::SelectionMode mode);
};

} // namespace corvidel
