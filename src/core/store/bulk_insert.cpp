#include "core/store/bulk_insert.h"

#include "core/store/schema.h"
#include "core/store/tdm4.h"

#include <algorithm>

namespace corvanta {

namespace {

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

void insertRows(TDM4& db, const QString& table, const QStringList& columns,
                const QList<QVariantList>& rows,
                const std::function<void(qsizetype stored)>& afterStatement) {
    requireColumns(table, columns);
    if (rows.isEmpty() || columns.isEmpty())
        return;
    QStringList names;
    for (const QString& column : columns)
        names << quoted(column);
    const QString oneRow = QLatin1Char('(') +
                           QStringList(columns.size(), QStringLiteral("?")).join(u',') +
                           QLatin1Char(')');
    // Within the smallest limit of bound values per statement the engine has had.
    const qsizetype perStatement = std::max<qsizetype>(1, 999 / columns.size());
    for (qsizetype first = 0; first < rows.size(); first += perStatement) {
        const qsizetype count = std::min(perStatement, rows.size() - first);
        QVariantList values;
        values.reserve(count * columns.size());
        for (qsizetype i = first; i < first + count; ++i) {
            if (rows[i].size() != columns.size())
                throw StoreError(QStringLiteral("数据表 %1 的一行有 %2 个值，应有 %3 个")
                                     .arg(table)
                                     .arg(rows[i].size())
                                     .arg(columns.size()));
            values += rows[i];
        }
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                    .arg(quoted(table), names.join(u','), QStringList(count, oneRow).join(u',')),
                values);
        if (afterStatement)
            afterStatement(count);
    }
}

qint64 lastId(const TDM4& db, const QString& table) {
    requireColumns(table, {});
    return db.exec(QStringLiteral("SELECT MAX(\"id\") FROM %1").arg(quoted(table)))
        .value(0)
        .toLongLong();
}

} // namespace corvanta
