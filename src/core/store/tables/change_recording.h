#pragma once

#include "core/store/engine/table_schema.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/change_log_table.h"

namespace corvanta {

// What the change log records of the tables' rows. The card log and the
// change log are logs themselves, the remembered login belongs to this desk
// alone and the charges are never written: their rows are not audited.

bool isAudited(const QString& table);
// The column whose value names a record of the table in the log; empty for the
// settings.
QString auditKeyColumn(const QString& table);
// "设置" for the settings; the operation itself for the records.
QString auditOperation(const QString& table, const QString& operation);

// The fields of a new row, of a removed one, and those an update changes: in
// the table's column order, only values that say something (empty ones left
// out of a new or removed row). A password is "密码已更改" without its values;
// the remembered-login token's hash never appears.
QList<FieldChange> addedFields(const TableSchema& schema, const Row& values);
QList<FieldChange> removedFields(const TableSchema& schema, const Row& row);
QList<FieldChange> changedFields(const TableSchema& schema, const Row& before, const Row& values);

} // namespace corvanta
