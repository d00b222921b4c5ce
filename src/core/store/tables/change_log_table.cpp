/*
 * Stores each record's field changes as a compact JSON array in the log's changes column, and
 * reads log rows back as ChangeLogEntry values. changeLogRecords turns a selection into conditions
 * on the log, and changeLogAfter returns a table's rows past a mark that lastChangeLogId took
 * earlier. lastRestoreId finds the newest restore row. Both readers order by id descending, so the
 * newest row comes first, and pass every row through entryFromRecord, which parses its changes
 * text with ChangesFromJson.
 */
#include "core/store/tables/change_log_table.h"

#include "core/store/engine/statement_names.h"
#include "core/store/engine/where_clause.h"
#include "core/store/tables/card_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

namespace corvanta {

namespace {

const QString kField = QStringLiteral("字段");
const QString kBefore = QStringLiteral("之前");
const QString kAfter = QStringLiteral("之后");
const QString kNote = QStringLiteral("说明");

// Tells a missing key apart from a present one, so a before or after that was never written comes
// back absent, while one written as empty text comes back as empty text.
std::optional<QString> valueAt(const QJsonObject& object, const QString& name) {
    if (!object.contains(name))
        return std::nullopt;
    return object.value(name).toString();
}

ChangeLogEntry entryFromRecord(const QSqlRecord& record) {
    using namespace change_log_column;
    return {record.value(kTime).toString(),
            record.value(kOperator).toString(),
            record.value(kDesk).toString(),
            record.value(kTable).toString(),
            record.value(kKey).toString(),
            record.value(kOperation).toString(),
            ChangesFromJson(record.value(kChanges).toString())};
}

} // namespace

QString ChangesToJson(const QList<FieldChange>& changes) {
    QJsonArray array;
    for (const FieldChange& change : changes) {
        // The field name is always written. A before or after is written only when present, and a
        // note only when non-empty. So a new record's change {card, absent, "123"} becomes an
        // object holding just the field name and the after value.
        QJsonObject object{{kField, change.field}};
        if (change.before)
            object.insert(kBefore, *change.before);
        if (change.after)
            object.insert(kAfter, *change.after);
        if (!change.note.isEmpty())
            object.insert(kNote, change.note);
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<FieldChange> ChangesFromJson(const QString& json) {
    QList<FieldChange> changes;
    // Text that is not a JSON array gives an empty array here, and so no changes.
    for (const QJsonValue& value : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonObject object = value.toObject();
        changes << FieldChange{object.value(kField).toString(), valueAt(object, kBefore),
                               valueAt(object, kAfter), object.value(kNote).toString()};
    }
    return changes;
}

QList<ChangeLogEntry> changeLogRecords(const CardStore& db, const ChangeLogSelection& selection) {
    using namespace change_log_column;
    WhereClause where;
    where.equal(kTable, selection.table);
    where.equal(kKey, selection.key);
    where.equal(kOperator, selection.operatorName);
    where.equal(kDesk, selection.desk);
    where.atLeast(kTime, selection.fromTime);
    where.below(kTime, selection.beforeTime);
    // Each condition's bound values come from where.values(), in the same order that where.text()
    // places their markers.
    QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM %1%2 ORDER BY \"id\" DESC")
                                  .arg(quoted(kChangeLogTable), where.text()),
                              where.values());
    QList<ChangeLogEntry> entries;
    for (; query.isValid(); query.next())
        entries << entryFromRecord(query.record());
    return entries;
}

qint64 lastChangeLogId(const CardStore& db) {
    // MAX over an empty log is NULL, and COALESCE turns it into 0, so every real row's id lies
    // above the mark.
    return db
        .exec(
            QStringLiteral("SELECT COALESCE(MAX(\"id\"), 0) FROM %1").arg(quoted(kChangeLogTable)))
        .value(0)
        .toLongLong();
}

QList<ChangeLogEntry> changeLogAfter(const CardStore& db, const QString& table, qint64 markId) {
    // The strict "greater than" leaves out the mark's own row. A mark of 0 returns every logged
    // row of the table.
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT * FROM %1 WHERE \"id\" > ? AND %2 = ? ORDER BY \"id\" DESC")
                    .arg(quoted(kChangeLogTable), quoted(change_log_column::kTable)),
                {markId, table});
    QList<ChangeLogEntry> entries;
    for (; query.isValid(); query.next())
        entries << entryFromRecord(query.record());
    return entries;
}

qint64 lastRestoreId(const CardStore& db) {
    using namespace change_log_column;
    // Only restore rows are counted, so imports and ordinary edits never move this number.
    return db
        .exec(QStringLiteral("SELECT COALESCE(MAX(\"id\"), 0) FROM %1 WHERE %2 = ?")
                  .arg(quoted(kChangeLogTable), quoted(kOperation)),
              {change_operation::kRestore})
        .value(0)
        .toLongLong();
}

} // namespace corvanta
