#pragma once

class QTreeWidget;

namespace corvanta {

class ListSortSwitch;
class ReportList;

// Sorts the list's entries in place by the column in the switch's direction,
// then flips the switch.
void sortReportList(QTreeWidget* list, int column, ListSortSwitch& direction);
void sortReportList(ReportList* list, int column, ListSortSwitch& direction);

} // namespace corvanta
