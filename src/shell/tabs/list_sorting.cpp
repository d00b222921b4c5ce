/*
 * Sorts a tree widget's top-level rows by the text of one column: it takes every row out,
 * stable-sorts them with compareInDirection under the given switch, adds them back in that order,
 * then flips the switch.
 */
#include "shell/tabs/list_sorting.h"

#include "records/list_sort.h"

#include <QTreeWidget>
#include <algorithm>

namespace corvanta {

void sortReportList(QTreeWidget* list, int column, ListSortSwitch& direction) {
    QList<QTreeWidgetItem*> items;
    while (list->topLevelItemCount() > 0)
        items << list->takeTopLevelItem(0);
    std::stable_sort(items.begin(), items.end(),
                     [&](const QTreeWidgetItem* left, const QTreeWidgetItem* right) {
                         return compareInDirection(left->text(column), right->text(column), column,
                                                   direction) < 0;
                     });
    list->addTopLevelItems(items);
    direction.flip();
}

} // namespace corvanta
