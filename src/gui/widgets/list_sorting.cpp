/*
 * Reorders the list's rows by one column and records that sort on the list, so that refill repeats
 * it. It then flips the switch for the next call.
 */
#include "gui/widgets/list_sorting.h"

#include "core/desk/list_sort.h"
#include "gui/widgets/report_list.h"

namespace corvanta {

void sortReportList(ReportList* list, int column, ListSortSwitch& direction) {
    list->rows()->reorder(sortedOrder(list->rows()->column(column), column, direction));
    list->sortedBy(column, direction.descending());
    direction.flip();
}

} // namespace corvanta
