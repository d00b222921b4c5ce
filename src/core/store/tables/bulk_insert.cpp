#include "core/store/tables/bulk_insert.h"

#include "core/store/engine/engine_failure.h"
#include "core/store/engine/statement_names.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/change_recording.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace corvanta {

namespace {

void insertEach(CardStore& db, const TableSchema& schema, const QStringList& columns,
                qsizetype rowCount,
                const std::function<void(qsizetype row, QVariantList& values)>& fill) {
    const QString& table = schema.name;
    // Only the schema's names ever reach the statement text.
    QStringList names;
    for (const QString& column : columns)
        names << quotedColumn(schema, column);
    if (rowCount == 0 || columns.isEmpty())
        return;
    QVariantList values(columns.size());
    // The first row prepares the statement; the others only bind and run it.
    std::optional<QSqlQuery> insert;
    for (qsizetype row = 0; row < rowCount; ++row) {
        fill(row, values);
        if (values.size() != columns.size())
            throw StoreError(QStringLiteral("数据表 %1 的一行有 %2 个值，应有 %3 个")
                                 .arg(table)
                                 .arg(values.size())
                                 .arg(columns.size()));
        if (!insert) {
            insert = db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(quotedTable(schema), names.join(u','),
                                      QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                             values);
            continue;
        }
        for (qsizetype i = 0; i < values.size(); ++i)
            insert->bindValue(int(i), values[i]);
        if (!insert->exec())
            throwEngineFailure(insert->lastError(), db.filePath());
    }
}

} // namespace

void insertRows(CardStore& db, const QString& table, const QStringList& columns, qsizetype rowCount,
                const std::function<void(qsizetype row, QVariantList& values)>& fill) {
    insertEach(db, db.writableTable(table), columns, rowCount, fill);
    db.countBulkInsert(table, rowCount);
}

void copyRows(CardStore& db, const QString& table, const QStringList& columns,
              const QList<QVariantList>& rows) {
    insertEach(db, db.schema().require(table), columns, rows.size(),
               [&](qsizetype row, QVariantList& values) { values = rows[row]; });
}

qint64 lastId(const CardStore& db, const QString& table) {
    return db
        .exec(QStringLiteral("SELECT MAX(\"id\") FROM %1")
                  .arg(quotedTable(db.schema().require(table))))
        .value(0)
        .toLongLong();
}

} // namespace corvanta
