#pragma once

#include "core/store/engine/table_schema.h"

#include <QString>

namespace corvanta {

// Names reach statement text quoted, so the Chinese column names pass
// unchanged; only names of the schema (or the id key) may reach it at all.
QString quoted(const QString& identifier);

// The column quoted, or StoreError when the table has no such column.
QString quotedColumn(const TableSchema& schema, const QString& column);
QString quotedTable(const TableSchema& schema);

} // namespace corvanta
