/*
 * Creates and upgrades the card database's tables. migrate compares the version read at opening
 * with the schema's own and, when they differ, reads it again inside one transaction. It then
 * creates every table when that version is below 1, hands the rest to the schema's upgrade and
 * records the new version. addMissingSchema instead compares each table's live columns with the
 * schema and adds any that are missing.
 */
#include "core/store/engine/database.h"
#include "core/store/engine/database_acceptance.h"
#include "core/store/engine/engine_statements.h"
#include "core/store/engine/statement_names.h"

#include <QSqlRecord>

namespace corvanta {

namespace {

// Every table gets an integer id key and one TEXT column per schema column with the schema's
// default; IF NOT EXISTS lets the statement run against tables that already exist.
QString createTableStatement(const TableSchema& schema) {
    QStringList columns{QStringLiteral("\"id\" INTEGER NOT NULL PRIMARY KEY")};
    for (const QString& column : schema.columns)
        columns
            << QStringLiteral("\"%1\" TEXT DEFAULT '%2'").arg(column, schema.defaultFor(column));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(quotedTable(schema), columns.join(QStringLiteral(", ")));
}

} // namespace

int Database::schemaVersion() {
    return fileSchemaVersion(connection(), m_filePath);
}

// The opening read the version already.
void Database::migrate() {
    if (m_versionAtOpening == m_schema.version)
        return;
    transaction([&] {
        // Read again under the write lock: another desk may have just done it.
        const int version = schemaVersion();
        if (version < 1)
            for (const TableSchema& schema : m_schema.tables)
                exec(createTableStatement(schema));
        m_schema.upgrade(*this, version, m_created);
        for (const QString& statement : markSchemaVersionStatements(m_engine, m_schema.version))
            exec(statement);
    });
}

void Database::addMissingSchema() {
    for (const TableSchema& schema : m_schema.tables) {
        exec(createTableStatement(schema));
        const QSqlRecord record =
            exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quotedTable(schema))).record();
        for (const QString& column : schema.columns) {
            if (record.indexOf(column) >= 0)
                continue;
            exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN \"%2\" TEXT DEFAULT '%3'")
                     .arg(quotedTable(schema), column, schema.defaultFor(column)));
            // Sets the new column on every existing row to the default, passed as a bound value.
            exec(QStringLiteral("UPDATE %1 SET %2 = ?")
                     .arg(quotedTable(schema), quotedColumn(schema, column)),
                 {schema.defaultFor(column)});
        }
    }
}

} // namespace corvanta
