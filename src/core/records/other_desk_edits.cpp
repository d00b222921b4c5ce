/*
 * Reconciles a desk's edit of a record with what other desks stored meanwhile, and tells who made
 * those changes. merged runs mergeRows over the opened, shown, stored and edited rows. On a
 * conflict it reads the change log and attributes each conflicting field to a logged change;
 * otherwise it replaces the edited row with the merged one. changedSinceShown compares a list's
 * shown values with the stored row. It adds the other desks' net changes to unshown columns, taken
 * from log entries after a shownMark. In both paths a missing stored row reports the record as
 * deleted.
 */
#include "core/records/other_desk_edits.h"

#include "core/records/change_log_words.h"
#include "core/store/tables/card_store.h"

#include <algorithm>

namespace corvanta {

namespace {

// The first entry, in the log's order, that changed the field gives the operator, desk and time.
// If none did, the conflict is kept without who or when.
ConflictingChange attributed(const FieldConflict& conflict, const QList<ChangeLogEntry>& log) {
    for (const ChangeLogEntry& entry : log)
        for (const FieldChange& change : entry.changes)
            if (change.field == conflict.field)
                return {conflict, entry.operatorName, entry.desk, entry.time};
    return {conflict, {}, {}, {}};
}

// A column the list does not show, from its value before the first of the
// changes to the last change.
struct ColumnSpan {
    QString column;
    QString before;
    QString after;
    // This points into the unseen list, which must outlive the spans.
    const ChangeLogEntry* last = nullptr;
};

// The other desks' changes of the record's unshown columns, in words, each
// with who made its last one; a column changed and put back is none.
QList<ConflictingChange> unseenColumnChanges(const QString& table, const QString& key,
                                             const Row& shown, const Row& stored,
                                             const QList<ChangeLogEntry>& unseen,
                                             const QString& ownDesk) {
    QList<ColumnSpan> spans;
    // The log is newest first; the spans grow oldest first.
    for (auto entry = unseen.crbegin(); entry != unseen.crend(); ++entry) {
        // Other records, adds and deletes, and this desk's own changes are skipped.
        if (entry->key != key || entry->operation != change_operation::kModify ||
            entry->desk == ownDesk)
            continue;
        for (const FieldChange& change : entry->changes) {
            // Shown columns are left to the comparison with the shown values.
            if (shown.contains(change.field))
                continue;
            // A column's first change sets its before value. Each later change moves after and
            // last, so the span runs from the oldest before to the newest after.
            auto span = std::ranges::find(spans, change.field, &ColumnSpan::column);
            if (span == spans.end())
                span = spans.insert(
                    spans.end(),
                    ColumnSpan{change.field, change.before.value_or(QString()), {}, nullptr});
            span->after = change.after.value_or(QString());
            span->last = &*entry;
        }
    }
    QList<ConflictingChange> changes;
    for (const ColumnSpan& span : spans) {
        // The stored value is used where the row has the column, and the last logged value
        // otherwise. A span with no net change, such as before "5", after "8" and stored "5", is
        // dropped.
        const QString now = stored.contains(span.column) ? stored.value(span.column) : span.after;
        if (now == span.before)
            continue;
        changes << ConflictingChange{{changeFieldWords(table, span.column),
                                      changeValueWords(table, span.column, span.before),
                                      changeValueWords(table, span.column, now)},
                                     span.last->operatorName,
                                     span.last->desk,
                                     span.last->time};
    }
    return changes;
}

template <typename ReadLog>
OtherDeskEdits merged(const Row& opened, const Row& shown, const std::optional<Row>& stored,
                      Row& edited, ReadLog readLog) {
    OtherDeskEdits edits;
    // With no stored row there is no merge, and edited is left as it was.
    if (!stored) {
        edits.deleted = true;
        return edits;
    }
    RowMerge merge = mergeRows(opened, shown, *stored, edited);
    if (!merge.conflicts.isEmpty()) {
        // The log is read only when there are conflicts to attribute. Edited is then left
        // unchanged.
        const QList<ChangeLogEntry> log = readLog();
        for (const FieldConflict& conflict : merge.conflicts)
            edits.conflicts << attributed(conflict, log);
        return edits;
    }
    // merged reports whether the other desks' side contributed changes. Edited takes the merged
    // row either way.
    edits.merged = !merge.theirs.isEmpty();
    edited = std::move(merge.merged);
    return edits;
}

} // namespace

OtherDeskEdits mergeWithStored(const CardStore& db, const QString& table, const QString& key,
                               const Row& opened, const Row& shown,
                               const std::optional<Row>& stored, Row& edited) {
    return merged(opened, shown, stored, edited, [&] {
        // The log query is narrowed to this table and key, with its other filters left empty.
        return changeLogRecords(db, {table, key, {}, {}, {}, {}});
    });
}

OtherDeskEdits mergeWithLogged(const QList<ChangeLogEntry>& log, const Row& opened,
                               const Row& shown, const std::optional<Row>& stored, Row& edited) {
    return merged(opened, shown, stored, edited, [&] { return log; });
}

qint64 shownMark(const CardStore& db) {
    // This is the last change log id; entries after it are the ones a list shown now has not seen.
    return lastChangeLogId(db);
}

QList<ChangeLogEntry> unseenChanges(const CardStore& db, const QString& table, qint64 mark) {
    return changeLogAfter(db, table, mark);
}

OtherDeskEdits changedSinceShown(const CardStore& db, const QString& table, const QString& key,
                                 const Row& shown, const std::optional<Row>& stored,
                                 const QList<ChangeLogEntry>& unseen) {
    OtherDeskEdits edits;
    if (!stored) {
        edits.deleted = true;
        return edits;
    }
    QList<FieldConflict> changed;
    // Each shown field whose stored value differs is a change seen by the list's user.
    for (auto field = shown.cbegin(); field != shown.cend(); ++field)
        if (const QString now = stored->value(field.key()); now != field.value())
            changed << FieldConflict{field.key(), field.value(), now};
    if (!changed.isEmpty()) {
        const QList<ChangeLogEntry> log = changeLogRecords(db, {table, key, {}, {}, {}, {}});
        for (const FieldConflict& change : changed)
            edits.conflicts << attributed(change, log);
    }
    // Changes to unshown columns follow the shown-field ones. db.desk() keeps this desk's own
    // entries out.
    for (const ConflictingChange& change :
         unseenColumnChanges(table, key, shown, *stored, unseen, db.desk()))
        edits.conflicts << change;
    return edits;
}

} // namespace corvanta
