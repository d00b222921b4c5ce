/*
 * Quotes names for statement text and lets a column through only when the table schema lists it;
 * anything else throws StoreError.
 */
#include "core/store/engine/statement_names.h"

#include "core/store/engine/store_error.h"

namespace corvanta {

QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QString quotedColumn(const TableSchema& schema, const QString& column) {
    // "id" is accepted for every table, although it is not among the schema's columns.
    if (column != QLatin1String("id") && !schema.columns.contains(column))
        throw StoreError(QStringLiteral("数据表 %1 没有字段：%2").arg(schema.name, column));
    return quoted(column);
}

QString quotedTable(const TableSchema& schema) {
    return quoted(schema.name);
}

} // namespace corvanta
