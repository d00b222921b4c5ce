/*
 * Decides, field by field, what a save stores when another desk changed the same row after this
 * window opened it.
 */
#include "core/records/row_merge.h"

namespace corvanta {

RowMerge mergeRows(const Row& opened, const Row& shown, const Row& stored, const Row& edited) {
    RowMerge merge;
    for (auto field = edited.cbegin(); field != edited.cend(); ++field) {
        const QString& column = field.key();
        const QString& mine = field.value();
        const QString theirs = stored.value(column);
        const bool changedHere = mine != shown.value(column);
        const bool changedThere = theirs != opened.value(column);
        // Example: opened "A", shown "A", stored "B", edited "A": only the other desk changed it,
        // so "B" is kept and listed in theirs.
        if (!changedThere || mine == theirs) {
            merge.merged.insert(column, mine);
        } else if (!changedHere) {
            merge.merged.insert(column, theirs);
            merge.theirs << column;
        } else {
            // Nothing goes into merged for a conflicting field.
            merge.conflicts << FieldConflict{column, mine, theirs};
        }
    }
    return merge;
}

} // namespace corvanta
