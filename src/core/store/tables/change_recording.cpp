/*
 * Decides which tables the change log covers and turns a row's insert, removal or update into a
 * list of FieldChange values. auditedTables is the one list that isAudited, auditKeyColumn and
 * auditedTableWords search by table name. addedFields and removedFields both go through wholeRow,
 * while changedFields compares the old and new values column by column. secrecyOf applies only to
 * the account table: its password column is logged as a note without values, and its token hash
 * column is not logged at all.
 */
#include "core/store/tables/change_recording.h"

#include "core/store/engine/statement_names.h"
#include "core/store/tables/config_table.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/owner_table.h"
#include "core/store/tables/property_card_table.h"

namespace corvanta {

const QList<AuditedTable>& auditedTables() {
    // Built once, on the first call. The settings table has an empty key column because its single
    // row needs no name in the log.
    static const QList<AuditedTable> tables{
        {device_columns::kTable, device_columns::kName, QStringLiteral("楼宇")},
        {owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("业主")},
        {property_card_columns::kTable, property_card_columns::kCardNo, QStringLiteral("物业卡")},
        {audited_column::kBlacklistTable, audited_column::kBlacklistCardNo,
         QStringLiteral("黑名单")},
        {audited_column::kAccountTable, audited_column::kUserName, QStringLiteral("帐户")},
        {config_columns::kTable, QString(), QStringLiteral("设置")},
    };
    return tables;
}

// A table outside the list, such as the card log, is shown under its own stored name.
QString auditedTableWords(const QString& table) {
    for (const AuditedTable& audited : auditedTables())
        if (audited.name == table)
            return audited.words;
    return table;
}

namespace {

// Returns a pointer into the static list, so it stays valid for the program's whole run. Returns
// null for a table that is not audited.
const AuditedTable* audited(const QString& table) {
    for (const AuditedTable& candidate : auditedTables())
        if (candidate.name == table)
            return &candidate;
    return nullptr;
}

// Shown logs the values, Password logs only a note, and Never logs nothing.
enum class Secrecy { Shown, Password, Never };

// A column counts as secret only in the account table. A column of the same name in any other
// table is shown.
Secrecy secrecyOf(const TableSchema& schema, const QString& column) {
    if (schema.name != audited_column::kAccountTable)
        return Secrecy::Shown;
    if (column == audited_column::kPassword)
        return Secrecy::Password;
    if (column == audited_column::kTokenHash)
        return Secrecy::Never;
    return Secrecy::Shown;
}

// A null value becomes empty, non-null text, so the logged after value is text even when the
// update passed a null.
QString asStored(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// The row's own values, when nothing secret: a new record (a column left out
// holds its default) or a removed one.
QList<FieldChange> wholeRow(const TableSchema& schema, const Row& row, bool added) {
    QList<FieldChange> changes;
    for (const QString& column : schema.columns) {
        // A new row that leaves a column out is logged with that column's schema default, since
        // the stored row will hold that default. A removed row uses its own value.
        const QString value =
            row.contains(column) || !added ? row.value(column) : schema.defaultFor(column);
        // Empty values are skipped, and so is any secret column, so a new account's password does
        // not appear even as a note.
        if (value.isEmpty() || secrecyOf(schema, column) != Secrecy::Shown)
            continue;
        // A new row has only after values and a removed row only before values.
        changes << (added ? FieldChange{column, std::nullopt, value}
                          : FieldChange{column, value, std::nullopt});
    }
    return changes;
}

} // namespace

bool isAudited(const QString& table) {
    return audited(table) != nullptr;
}

QString auditKeyColumn(const QString& table) {
    const AuditedTable* entry = audited(table);
    return entry ? entry->keyColumn : QString();
}

// Any change to the settings is logged as the settings operation, whether the row was added or
// modified.
QString auditOperation(const QString& table, const QString& operation) {
    return table == config_columns::kTable ? change_operation::kSettings : operation;
}

QList<FieldChange> addedFields(const TableSchema& schema, const Row& values) {
    return wholeRow(schema, values, true);
}

QList<FieldChange> removedFields(const TableSchema& schema, const Row& row) {
    return wholeRow(schema, row, false);
}

QList<FieldChange> changedFields(const TableSchema& schema, const Row& before, const Row& values) {
    QList<FieldChange> changes;
    for (const QString& column : schema.columns) {
        // A column missing from the update's values is not touched by the update, so it is not
        // compared.
        if (!values.contains(column))
            continue;
        const QString old = before.value(column);
        const QString now = asStored(values.value(column));
        // Rewriting a column with its current value logs nothing for that column.
        if (old == now)
            continue;
        switch (secrecyOf(schema, column)) {
        case Secrecy::Shown:
            changes << FieldChange{column, old, now};
            break;
        case Secrecy::Password:
            // Only the note is recorded. Neither value is kept, so the log never holds a password.
            changes << FieldChange{column, std::nullopt, std::nullopt, kPasswordChanged};
            break;
        // A change to the token hash is dropped entirely, leaving no entry for that column.
        case Secrecy::Never:
            break;
        }
    }
    return changes;
}

} // namespace corvanta
