#pragma once

#include "core/store/engine/row.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// A field this window and another desk both changed, to different values.
struct FieldConflict {
    QString field;
    QString mine;
    QString theirs;

    bool operator==(const FieldConflict&) const = default;
};

// What a save makes of the row as this window opened it, the row as stored
// now and the row as this window edited it.
struct RowMerge {
    // The row to store: this window's changes beside the other desks' ones.
    Row merged;
    // The fields only another desk changed, kept as it stored them.
    QStringList theirs;
    // Not empty: the save must not store anything.
    QList<FieldConflict> conflicts;
};

// A three-way merge, field by field over the fields of edited. Another desk
// changed a field when stored differs from opened; this window did when
// edited differs from shown, what its save would have written for the row as
// opened (a save writes some fields in a form of its own: a limit that is off,
// a number without leading zeros). A field only one side changed takes that
// side's value, one both changed alike is no conflict, and one neither changed
// takes edited's.
RowMerge mergeRows(const Row& opened, const Row& shown, const Row& stored, const Row& edited);

} // namespace corvanta
