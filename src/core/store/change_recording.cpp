/*
 * Decides which tables get their changes recorded, and turns an added, removed or changed row into
 * per-column changes for the change log. The audited tables are exactly the keys of one fixed map,
 * which also gives each table's key column. Login columns are screened, so a password change shows
 * only as a marker and the token hash never appears. The change log itself is refused as a target
 * of change.
 */
#include "core/store/change_recording.h"

#include "core/store/statement_names.h"

namespace corvanta {

namespace {

// The map is built once, on first call. The config table maps to a null key, so auditKeyColumn
// gives empty text for it, as it does for any unaudited table.
const QMap<QString, QString>& keyColumns() {
    static const QMap<QString, QString> keys{
        {QStringLiteral("controlinfo"), QStringLiteral("ControlName")},
        {QStringLiteral("UserIcinfo"), QStringLiteral("卡号")},
        {QStringLiteral("wuyecard"), QStringLiteral("卡号")},
        {QStringLiteral("hmd"), QStringLiteral("卡号")},
        {QStringLiteral("login"), QStringLiteral("用户名")},
        {QStringLiteral("config"), QString()},
    };
    return keys;
}

enum class Secrecy { Shown, Password, Never };

Secrecy secrecyOf(const TableSchema& schema, const QString& column) {
    if (schema.name != QLatin1String("login"))
        return Secrecy::Shown;
    if (column == u"用户密码")
        return Secrecy::Password;
    if (column == QLatin1String("tokenHash"))
        return Secrecy::Never;
    return Secrecy::Shown;
}

QString asStored(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// The row's own values, when nothing secret: a new record (a column left out
// holds its default) or a removed one.
QList<FieldChange> wholeRow(const TableSchema& schema, const Row& row, bool added) {
    QList<FieldChange> changes;
    for (const QString& column : schema.columns) {
        // An added row that omits a column records that column's default. A removed row's missing
        // column reads as null and is skipped below.
        const QString value =
            row.contains(column) || !added ? row.value(column) : schema.defaultFor(column);
        // Empty values are left out, and so is every login secret, the password included. An added
        // or removed row never records it, not even as a marker.
        if (value.isEmpty() || secrecyOf(schema, column) != Secrecy::Shown)
            continue;
        changes << (added ? FieldChange{column, std::nullopt, value}
                          : FieldChange{column, value, std::nullopt});
    }
    return changes;
}

} // namespace

bool isAudited(const QString& table) {
    return keyColumns().contains(table);
}

const TableSchema& requireChangeable(const QString& table) {
    if (table == kChangeLogTable)
        throw StoreError(QStringLiteral("操作记录只能追加，不能修改或删除。"));
    return requireTable(table);
}

QString auditKeyColumn(const QString& table) {
    return keyColumns().value(table);
}

QString auditOperation(const QString& table, const QString& operation) {
    return table == QLatin1String("config") ? change_operation::kSettings : operation;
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
        if (!values.contains(column))
            continue;
        const QString old = before.value(column);
        const QString now = asStored(values.value(column));
        // A null new value counts as empty text, so a stored "" against a null is no change.
        if (old == now)
            continue;
        switch (secrecyOf(schema, column)) {
        case Secrecy::Shown:
            changes << FieldChange{column, old, now};
            break;
        case Secrecy::Password:
            changes << FieldChange{column, std::nullopt, std::nullopt, kPasswordChanged};
            break;
        case Secrecy::Never:
            break;
        }
    }
    return changes;
}

} // namespace corvanta
