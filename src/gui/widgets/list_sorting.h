#pragma once

namespace corvanta {

class ListSortSwitch;
class ReportList;

// Sorts the list's entries in place by the column in the switch's direction,
// then flips the switch.
void sortReportList(ReportList* list, int column, ListSortSwitch& direction);

} // namespace corvanta
