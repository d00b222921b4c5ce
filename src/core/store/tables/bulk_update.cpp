/*
 * Reads rows for many key values at once and writes many keyed changes. rowsWithKeys queries the
 * keys in chunks and groups the matching rows, id first, by their key value. updateRows sends each
 * change through CardStore::update on a file; on a server it folds the changes into UPDATE … FROM
 * (VALUES …) statements and reports each statement's affected-row count through countBulkUpdate.
 */
#include "core/store/tables/bulk_update.h"

#include "core/store/engine/statement_names.h"
#include "core/store/tables/bulk_insert.h"
#include "core/store/tables/card_store.h"

#include <QSqlQuery>

namespace corvanta {

namespace {

// Works on its own copy, so the caller's change keeps its key.
Row withoutKey(Row change, const QString& keyColumn) {
    change.remove(keyColumn);
    return change;
}

// One statement for the batch: the changes travel as a table of values, key
// first, joined to the rows by the key. Only rows with a value that differs
// are written, so the server's count of rows it wrote is the change log's
// count, with no read beforehand.
int updateBatch(CardStore& db, const TableSchema& schema, const QString& keyColumn,
                const QStringList& columns, const QList<Row>& batch) {
    QStringList assignments;
    QStringList differences;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString column = quotedColumn(schema, columns[i]);
        // The columns of the VALUES list are named column1, column2, … in order; the key is
        // column1, so columns[i] is column i + 2.
        const QString changed = QStringLiteral("\"changed\".\"column%1\"").arg(i + 2);
        assignments << column + QStringLiteral(" = ") + changed;
        // IS DISTINCT FROM treats NULL as a value, so a stored NULL counts as different from bound
        // empty text.
        differences << QStringLiteral("%1.%2 IS DISTINCT FROM %3")
                           .arg(quotedTable(schema), column, changed);
    }
    QVariantList values;
    values.reserve(batch.size() * (columns.size() + 1));
    for (const Row& change : batch) {
        // A change that lacks a column binds empty text for it, so that column is written as ""
        // rather than left alone.
        values << change.value(keyColumn, QStringLiteral(""));
        for (const QString& column : columns)
            values << change.value(column, QStringLiteral(""));
    }
    // Rows whose values already match are neither written nor counted: a batch of three changes
    // where one changes nothing reports 2.
    return db
        .exec(QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS \"changed\" "
                             "WHERE %1.%4 = \"changed\".\"column1\" AND (%5)")
                  .arg(quotedTable(schema), assignments.join(u','),
                       valueMarks(columns.size() + 1, batch.size()),
                       quotedColumn(schema, keyColumn), differences.join(QStringLiteral(" OR "))),
              values)
        .numRowsAffected();
}

} // namespace

QHash<QString, QList<Row>> rowsWithKeys(const CardStore& db, const QString& table,
                                        const QString& column, const QStringList& keys) {
    const TableSchema& schema = db.schema().require(table);
    const QStringList columns = QStringList{QStringLiteral("id")} + schema.columns;
    QStringList selected;
    for (const QString& name : columns)
        selected << quoted(name);
    QHash<QString, QList<Row>> found;
    // One value per key gives 1000 keys per query.
    const qsizetype perStatement = rowsPerStatement(1);
    for (qsizetype first = 0; first < keys.size(); first += perStatement) {
        QVariantList bound;
        for (const QString& key : keys.mid(first, perStatement))
            bound << key;
        // valueMarks(n, 1) gives a single "(?,…,?)" list for IN.
        for (QSqlQuery query =
                 db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN %4 ORDER BY "
                                        "\"id\"")
                             .arg(selected.join(u','), quotedTable(schema),
                                  quotedColumn(schema, column), valueMarks(bound.size(), 1)),
                         bound);
             query.isValid(); query.next()) {
            Row row;
            // Every value, id included, is read as text.
            for (qsizetype i = 0; i < columns.size(); ++i)
                row.insert(columns[i], query.value(int(i)).toString());
            // A key with no row is absent from the result; several rows sharing a key are all
            // kept, in id order.
            found[row.value(column)] << row;
        }
    }
    return found;
}

void updateRows(CardStore& db, const QString& table, const QString& keyColumn,
                const QList<Row>& changes) {
    const TableSchema& schema = db.writableTable(table);
    if (changes.isEmpty())
        return;
    // On a file nothing travels: each change goes as it is, and the engine
    // counts it.
    if (db.engine() == DatabaseEngine::File) {
        for (const Row& change : changes)
            db.update(table, keyColumn, change.value(keyColumn), withoutKey(change, keyColumn));
        return;
    }
    // The first change's columns are used for every change: columns only a later change names are
    // not written, and columns it lacks are bound as empty text.
    const QStringList columns = withoutKey(changes.first(), keyColumn).keys();
    // A first change that holds only the key writes nothing for the whole list.
    if (columns.isEmpty())
        return;
    // Each row of the VALUES list carries the key too, hence one value more than the columns.
    const qsizetype perStatement = rowsPerStatement(columns.size() + 1);
    for (qsizetype first = 0; first < changes.size(); first += perStatement)
        db.countBulkUpdate(
            table, updateBatch(db, schema, keyColumn, columns, changes.mid(first, perStatement)));
}

} // namespace corvanta
