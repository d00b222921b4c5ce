#include "gui/widgets/list_sorting.h"

#include "core/desk/list_sort.h"
#include "gui/widgets/report_list.h"

#include <QTreeWidget>
#include <algorithm>

namespace corvanta {

void sortReportList(QTreeWidget* list, int column, ListSortSwitch& direction) {
    // Taking the entries out drops their selection; the commands act on the
    // selected entry, so it is put back once the entries are in their order.
    QTreeWidgetItem* current = list->currentItem();
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    QList<QTreeWidgetItem*> items;
    while (list->topLevelItemCount() > 0)
        items << list->takeTopLevelItem(0);
    std::stable_sort(items.begin(), items.end(),
                     [&](const QTreeWidgetItem* left, const QTreeWidgetItem* right) {
                         return compareInDirection(left->text(column), right->text(column), column,
                                                   direction) < 0;
                     });
    list->addTopLevelItems(items);
    if (current)
        list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
    direction.flip();
}

void sortReportList(ReportList* list, int column, ListSortSwitch& direction) {
    list->rows()->reorder(sortedOrder(list->rows()->column(column), column, direction));
    direction.flip();
}

} // namespace corvanta
