#include "core/store/card_store.h"
#include "core/store/database_acceptance.h"
#include "core/store/default_config.h"
#include "core/store/engine_statements.h"
#include "core/store/schema.h"
#include "core/store/statement_names.h"

#include <QSqlRecord>

namespace corvanta {

namespace {

// The schema versions that brought the unique keys, after the card log the
// card serial numbers in it, and the change log.
constexpr int kFirstVersionWithUniqueKeys = 2;
constexpr int kFirstVersionWithCardSerials = 4;
constexpr int kFirstVersionWithChangeLog = 5;

QString createTableStatement(const TableSchema& schema) {
    QStringList columns{QStringLiteral("\"id\" INTEGER NOT NULL PRIMARY KEY")};
    for (const QString& column : schema.columns)
        columns
            << QStringLiteral("\"%1\" TEXT DEFAULT '%2'").arg(column, schema.defaultFor(column));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(quotedTable(schema), columns.join(QStringLiteral(", ")));
}

} // namespace

int CardStore::schemaVersion() {
    return fileSchemaVersion(connection(), m_filePath);
}

void CardStore::migrate() {
    if (schemaVersion() == kSchemaVersion)
        return;
    transaction([&] {
        // Read again under the write lock: another desk may have just done it.
        const int version = schemaVersion();
        if (version < 1) {
            for (const TableSchema& schema : cardDatabaseTables())
                exec(createTableStatement(schema));
            // The new file's own settings: no one's change to log.
            if (m_created)
                insertRow(QStringLiteral("config"), defaultConfigRow());
        }
        if (version < kFirstVersionWithUniqueKeys) {
            // Earlier versions stored some never-set values as NULL, which an
            // equality with empty text misses. Only what such a file holds:
            // later columns and tables come with the later steps.
            for (const TableSchema& schema : cardDatabaseTables())
                for (const QString& column : schema.columnsAt(kFirstVersionWithUniqueKeys))
                    exec(QStringLiteral("UPDATE %1 SET %2 = '' WHERE %2 IS NULL")
                             .arg(quotedTable(schema), quotedColumn(schema, column)));
            for (const TableSchema& schema : cardDatabaseTables())
                if (!schema.uniqueColumn.isEmpty())
                    exec(
                        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1_unique\" ON %2 (%3)")
                            .arg(schema.name, quotedTable(schema),
                                 quotedColumn(schema, schema.uniqueColumn)));
        }
        if (version < kFirstVersionWithCardSerials) {
            addMissingSchema();
            // A read looks up the last write to its card in a log that only grows.
            exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"cardlog_serial\" ON \"cardlog\" "
                                "(\"卡片序列号\")"));
        }
        if (version < kFirstVersionWithChangeLog) {
            addMissingSchema();
            // A record's history is looked up by its key in a log that only grows.
            exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"changelog_key\" ON \"changelog\" "
                                "(\"记录\")"));
        }
        for (const QString& statement : markSchemaVersionStatements(m_engine, kSchemaVersion))
            exec(statement);
    });
}

// Tables and columns of later versions; what a file already holds (a file
// made by this version and marked older, say) is left as it is.
void CardStore::addMissingSchema() {
    for (const TableSchema& schema : cardDatabaseTables()) {
        exec(createTableStatement(schema));
        const QSqlRecord record =
            exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quotedTable(schema))).record();
        for (const QString& column : schema.columns) {
            if (record.indexOf(column) >= 0)
                continue;
            exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN \"%2\" TEXT DEFAULT '%3'")
                     .arg(quotedTable(schema), column, schema.defaultFor(column)));
            exec(QStringLiteral("UPDATE %1 SET %2 = ?")
                     .arg(quotedTable(schema), quotedColumn(schema, column)),
                 {schema.defaultFor(column)});
        }
    }
}

} // namespace corvanta
