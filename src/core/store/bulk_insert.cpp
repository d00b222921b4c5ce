/*
 * Inserts many rows of one table, where a caller's fill function supplies each row's values and
 * one prepared statement is reused. Table and column names are checked against the schema before
 * any text is built.
 */
#include "core/store/bulk_insert.h"

#include "core/store/engine_failure.h"
#include "core/store/schema.h"
#include "core/store/tdm4.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace corvanta {

namespace {

// Wraps the name in double quotes so column names such as Chinese text are read as identifiers.
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// Only the schema's names ever reach the statement text.
void requireColumns(const QString& table, const QStringList& columns) {
    const TableSchema* schema = findTable(table);
    if (!schema)
        throw StoreError(QStringLiteral("未知的数据表：%1").arg(table));
    for (const QString& column : columns)
        if (column != u"id" && !schema->columns.contains(column))
            throw StoreError(QStringLiteral("数据表 %1 没有字段：%2").arg(table, column));
}

} // namespace

void insertRows(TDM4& db, const QString& table, const QStringList& columns, qsizetype rowCount,
                const std::function<void(qsizetype row, QVariantList& values)>& fill) {
    requireColumns(table, columns);
    // Runs after the name check, so an unknown table or column throws even when there is nothing
    // to insert.
    if (rowCount == 0 || columns.isEmpty())
        return;
    QStringList names;
    for (const QString& column : columns)
        names << quoted(column);
    // One list serves every row: each fill call gets it still holding the previous row's values.
    QVariantList values(columns.size());
    // The first row prepares the statement; the others only bind and run it.
    std::optional<QSqlQuery> insert;
    for (qsizetype row = 0; row < rowCount; ++row) {
        fill(row, values);
        // Catches a fill that adds or removes values.
        if (values.size() != columns.size())
            throw StoreError(QStringLiteral("数据表 %1 的一行有 %2 个值，应有 %3 个")
                                 .arg(table)
                                 .arg(values.size())
                                 .arg(columns.size()));
        if (!insert) {
            // The first row's values are passed with the preparing call, so that row is stored
            // here and the loop moves on.
            insert = db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(quoted(table), names.join(u','),
                                      QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                             values);
            continue;
        }
        // Values bind by position, matching the question marks in column order.
        for (qsizetype i = 0; i < values.size(); ++i)
            insert->bindValue(int(i), values[i]);
        if (!insert->exec())
            throw StoreError(engineFailureText(insert->lastError(), db.filePath()));
    }
}

qint64 lastId(const TDM4& db, const QString& table) {
    requireColumns(table, {});
    // MAX over an empty table yields NULL, which toLongLong turns into 0.
    return db.exec(QStringLiteral("SELECT MAX(\"id\") FROM %1").arg(quoted(table)))
        .value(0)
        .toLongLong();
}

} // namespace corvanta
