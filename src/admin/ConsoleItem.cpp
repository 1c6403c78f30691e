// The console's list rows: their order, the numbers they carry, and how the console's lists
// are set up.
#include "ConsoleItem.h"

#include "directory/ConsoleChoices.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace corvidel {

bool ConsoleItem::operator<(const QTreeWidgetItem &other) const
{
    return console::listsBefore(text(0), other.text(0));
}

int ConsoleItem::rowNumber(const QTreeWidgetItem *item)
{
    return item->data(0, TagRole).toString().trimmed().toInt();
}

QTreeWidgetItem *ConsoleItem::rowWithNumber(const QTreeWidget &list, int number)
{
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list.topLevelItem(i);
        if (rowNumber(item) == number)
            return item;
    }
    return nullptr;
}

void ConsoleItem::setUpList(QTreeWidget *list, QAbstractItemView::SelectionMode mode)
{
    list->setSelectionMode(mode);
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(true);
}

} // namespace corvidel
