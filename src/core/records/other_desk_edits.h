#pragma once

#include "core/records/row_merge.h"
#include "core/store/tables/change_log_table.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvanta {

class CardStore;

// A field this window and another desk both changed, with the change log's
// word on who changed it last, at which desk and when; those are empty when
// the log holds no change of the field (a file's import writes one row for
// all its records).
struct ConflictingChange {
    FieldConflict field;
    QString operatorName;
    QString desk;
    QString time;
};

// What a modify found of the other desks' changes to its record since its
// window opened it.
struct OtherDeskEdits {
    bool deleted = false;
    // Fields only the other desks changed were kept beside this window's.
    bool merged = false;
    QList<ConflictingChange> conflicts;

    bool refused() const { return deleted || !conflicts.isEmpty(); }
};

// Inside the caller's write transaction, so that nothing lands between the
// look and the write: merges edited with the record as stored now (none when
// it was deleted) and the record as the window opened it (mergeRows).
// Unless refused, edited becomes the row to store. The table and key name the
// record in the change log.
OtherDeskEdits mergeWithStored(const CardStore& db, const QString& table, const QString& key,
                               const Row& opened, const Row& shown,
                               const std::optional<Row>& stored, Row& edited);
// The same with the record's change log already read, newest first, back at
// least to the oldest change of the record since `opened`: a file's import
// reads the log of all its records in one go.
OtherDeskEdits mergeWithLogged(const QList<ChangeLogEntry>& log, const Row& opened,
                               const Row& shown, const std::optional<Row>& stored, Row& edited);

// What a list takes before it reads its rows: the change log's last row.
// Throws StoreError.
qint64 shownMark(const CardStore& db);

// The change log's rows of a table after a list's shownMark, read once for
// all the rows an action takes. Throws StoreError.
QList<ChangeLogEntry> unseenChanges(const CardStore& db, const QString& table, qint64 mark);

// What a delete, a blacklist move or a cancellation names before it acts on a
// row another desk changed or deleted since the list showed it: the shown
// columns the stored record no longer holds (mine: as shown, theirs: as
// stored), and any other column the unseen changes of the record changed
// (in words, from the value when shown to the last one). This desk's own
// changes show in its lists as it makes them and are not named. Inside the
// caller's write transaction, like mergeWithStored.
OtherDeskEdits changedSinceShown(const CardStore& db, const QString& table, const QString& key,
                                 const Row& shown, const std::optional<Row>& stored,
                                 const QList<ChangeLogEntry>& unseen = {});

} // namespace corvanta
