/*
 * Answers questions about a table schema and the database schema. It covers which columns exist at
 * a schema version, finding tables by name, and clamping a file's version into range.
 */
#include "core/store/engine/table_schema.h"

#include "core/store/engine/store_error.h"

#include <algorithm>

namespace corvanta {

QString TableSchema::defaultFor(const QString& column) const {
    return defaults.value(column);
}

QStringList TableSchema::columnsAt(int schemaVersion) const {
    QStringList present;
    for (const QString& column : columns)
        if (columnsSince.value(column, since) <= schemaVersion)
            present << column;
    return present;
}

const TableSchema* DatabaseSchema::find(const QString& name) const {
    const auto it = std::find_if(tables.begin(), tables.end(),
                                 [&](const TableSchema& table) { return table.name == name; });
    return it == tables.end() ? nullptr : &*it;
}

const TableSchema& DatabaseSchema::require(const QString& name) const {
    const TableSchema* table = find(name);
    // Unknown names throw, where find would return null.
    if (!table)
        throw StoreError(QStringLiteral("未知的数据表：%1").arg(name));
    return *table;
}

int DatabaseSchema::heldVersion(int fileVersion) const {
    // Needs version at least 1. A file version of 0 reads as 1, and one above version reads as
    // version.
    return std::clamp(fileVersion, 1, version);
}

} // namespace corvanta
