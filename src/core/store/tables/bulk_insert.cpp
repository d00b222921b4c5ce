/*
 * Inserts many rows into one table with few statements. insertEach quotes the schema's column
 * names, then chooses insertOneByOne on the file engine or insertInBatches on a server. Rows come
 * from a fill callback that writes into one reused value list, checked against the column count.
 * insertRows goes through writableTable and reports its count with countBulkInsert. copyRows takes
 * any table the schema names and reports nothing. rowsPerStatement and valueMarks size and shape
 * the multi-row statements.
 */
#include "core/store/tables/bulk_insert.h"

#include "core/store/engine/engine_failure.h"
#include "core/store/engine/statement_names.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/change_recording.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace corvanta {

namespace {

void checkWidth(const QString& table, const QVariantList& values, qsizetype columns) {
    // A fill that leaves too few or too many values throws StoreError before that row is sent.
    if (values.size() != columns)
        throw StoreError(QStringLiteral("数据表 %1 的一行有 %2 个值，应有 %3 个")
                             .arg(table)
                             .arg(values.size())
                             .arg(columns));
}

// On a file, the first row prepares the statement and the others only bind
// and run it: nothing travels, and the engine takes each row at once.
void insertOneByOne(CardStore& db, const TableSchema& schema, const QString& names,
                    qsizetype columns, qsizetype rowCount,
                    const std::function<void(qsizetype row, QVariantList& values)>& fill) {
    // values starts with one null entry per column and keeps that size unless fill changes it.
    QVariantList values(columns);
    std::optional<QSqlQuery> insert;
    for (qsizetype row = 0; row < rowCount; ++row) {
        fill(row, values);
        checkWidth(schema.name, values, columns);
        if (!insert) {
            // db.exec prepares and runs the first row; the query it returns is kept and only
            // rebound for the rows after it.
            insert = db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                 .arg(quotedTable(schema), names, valueMarks(columns, 1)),
                             values);
            // The first row has already run here, so binding and running it again would store it
            // twice.
            continue;
        }
        for (qsizetype i = 0; i < values.size(); ++i)
            insert->bindValue(int(i), values[i]);
        if (!insert->exec())
            throwEngineFailure(insert->lastError(), db.filePath());
    }
}

// On a server every statement waits for its answer across the network: the
// rows go a thousand to a statement.
void insertInBatches(CardStore& db, const TableSchema& schema, const QString& names,
                     qsizetype columns, qsizetype rowCount,
                     const std::function<void(qsizetype row, QVariantList& values)>& fill) {
    const qsizetype perStatement = rowsPerStatement(columns);
    QVariantList values(columns);
    QVariantList batch;
    for (qsizetype first = 0; first < rowCount; first += perStatement) {
        // The last batch may be shorter: 2500 rows of 3 columns go as statements of 1000, 1000 and
        // 500 rows, each with its own marks.
        const qsizetype rows = std::min(perStatement, rowCount - first);
        batch.clear();
        batch.reserve(rows * columns);
        for (qsizetype row = first; row < first + rows; ++row) {
            fill(row, values);
            checkWidth(schema.name, values, columns);
            // The row's values are appended one by one, so the batch holds rows × columns values
            // in row order, matching the marks.
            batch << values;
        }
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                    .arg(quotedTable(schema), names, valueMarks(columns, rows)),
                batch);
    }
}

void insertEach(CardStore& db, const TableSchema& schema, const QStringList& columns,
                qsizetype rowCount,
                const std::function<void(qsizetype row, QVariantList& values)>& fill) {
    // Only the schema's names ever reach the statement text.
    QStringList names;
    for (const QString& column : columns)
        names << quotedColumn(schema, column);
    // Nothing is sent for zero rows or an empty column list.
    if (rowCount == 0 || columns.isEmpty())
        return;
    if (db.engine() == DatabaseEngine::File)
        insertOneByOne(db, schema, names.join(u','), columns.size(), rowCount, fill);
    else
        insertInBatches(db, schema, names.join(u','), columns.size(), rowCount, fill);
}

} // namespace

qsizetype rowsPerStatement(qsizetype valuesPerRow) {
    constexpr qsizetype kRows = 1000;
    constexpr qsizetype kValues = 65535;
    // The bound values of one statement stay below 65,535: 3 values per row gives 65534 / 3 =
    // 21844, clamped to 1000; 100 per row gives 655. A width of 0 is taken as 1.
    return std::clamp<qsizetype>((kValues - 1) / std::max<qsizetype>(valuesPerRow, 1), 1, kRows);
}

QString valueMarks(qsizetype valuesPerRow, qsizetype rows) {
    // valueMarks(2, 3) gives "(?,?),(?,?),(?,?)".
    const QString row = u'(' + QStringList(valuesPerRow, QStringLiteral("?")).join(u',') + u')';
    return QStringList(rows, row).join(u',');
}

void insertRows(CardStore& db, const QString& table, const QStringList& columns, qsizetype rowCount,
                const std::function<void(qsizetype row, QVariantList& values)>& fill) {
    insertEach(db, db.writableTable(table), columns, rowCount, fill);
    db.countBulkInsert(table, rowCount);
}

void copyRows(CardStore& db, const QString& table, const QStringList& columns,
              const QList<QVariantList>& rows) {
    // Each stored row is copied into values as it stands, ids included.
    insertEach(db, db.schema().require(table), columns, rows.size(),
               [&](qsizetype row, QVariantList& values) { values = rows[row]; });
}

qint64 lastId(const CardStore& db, const QString& table) {
    // MAX over an empty table is NULL, which toLongLong reads as 0.
    return db
        .exec(QStringLiteral("SELECT MAX(\"id\") FROM %1")
                  .arg(quotedTable(db.schema().require(table))))
        .value(0)
        .toLongLong();
}

} // namespace corvanta
