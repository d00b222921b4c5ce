#include "core/records/other_desk_edits.h"

#include "core/store/tables/change_log_table.h"

namespace corvanta {

namespace {

ConflictingChange attributed(const FieldConflict& conflict, const QList<ChangeLogEntry>& log) {
    for (const ChangeLogEntry& entry : log)
        for (const FieldChange& change : entry.changes)
            if (change.field == conflict.field)
                return {conflict, entry.operatorName, entry.desk, entry.time};
    return {conflict, {}, {}, {}};
}

template <typename ReadLog>
OtherDeskEdits merged(const Row& opened, const Row& shown, const std::optional<Row>& stored,
                      Row& edited, ReadLog readLog) {
    OtherDeskEdits edits;
    if (!stored) {
        edits.deleted = true;
        return edits;
    }
    RowMerge merge = mergeRows(opened, shown, *stored, edited);
    if (!merge.conflicts.isEmpty()) {
        const QList<ChangeLogEntry> log = readLog();
        for (const FieldConflict& conflict : merge.conflicts)
            edits.conflicts << attributed(conflict, log);
        return edits;
    }
    edits.merged = !merge.theirs.isEmpty();
    edited = std::move(merge.merged);
    return edits;
}

} // namespace

OtherDeskEdits mergeWithStored(const CardStore& db, const QString& table, const QString& key,
                               const Row& opened, const Row& shown,
                               const std::optional<Row>& stored, Row& edited) {
    return merged(opened, shown, stored, edited, [&] {
        return changeLogRecords(db, {table, key, {}, {}, {}, {}});
    });
}

OtherDeskEdits mergeWithLogged(const QList<ChangeLogEntry>& log, const Row& opened,
                               const Row& shown, const std::optional<Row>& stored, Row& edited) {
    return merged(opened, shown, stored, edited, [&] { return log; });
}

OtherDeskEdits changedSinceShown(const CardStore& db, const QString& table, const QString& key,
                                 const Row& shown, const std::optional<Row>& stored) {
    OtherDeskEdits edits;
    if (!stored) {
        edits.deleted = true;
        return edits;
    }
    QList<FieldConflict> changed;
    for (auto field = shown.cbegin(); field != shown.cend(); ++field)
        if (const QString now = stored->value(field.key()); now != field.value())
            changed << FieldConflict{field.key(), field.value(), now};
    if (changed.isEmpty())
        return edits;
    const QList<ChangeLogEntry> log = changeLogRecords(db, {table, key, {}, {}, {}, {}});
    for (const FieldConflict& change : changed)
        edits.conflicts << attributed(change, log);
    return edits;
}

} // namespace corvanta
