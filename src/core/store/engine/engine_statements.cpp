#include "core/store/engine/engine_statements.h"

#include "core/store/engine/statement_names.h"

namespace corvanta {

namespace {

// The server's version is a one-row table; a file keeps it in its header.
const QString kVersionTable = QStringLiteral("schema_version");

// The key of the server's one write lock, taken inside a transaction and
// released by its end; any number will do that no other program on the
// database uses.
constexpr qint64 kWriteLockKey = 0x436f7276616e7461; // "Corvanta"

} // namespace

QString sessionNameText(const QString& name) {
    return QString::fromLatin1(name.toUtf8().toPercentEncoding());
}

DatabaseEngine engineOf(const QSqlDatabase& connection) {
    return connection.driverName() == u"QPSQL" ? DatabaseEngine::Server : DatabaseEngine::File;
}

QStringList sessionStatements(DatabaseEngine engine, bool readOnly) {
    // A server's settings come with its connection's options.
    if (engine == DatabaseEngine::Server)
        return {};
    QStringList statements;
    // Switching the journal rewrites the file's header, so a file only looked
    // at keeps its own.
    if (!readOnly)
        statements << QStringLiteral("PRAGMA journal_mode=WAL");
    statements << QStringLiteral("PRAGMA foreign_keys=ON");
    return statements;
}

QStringList beginWritingStatements(DatabaseEngine engine) {
    if (engine == DatabaseEngine::Server)
        return {QStringLiteral("BEGIN"),
                QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriteLockKey)};
    return {QStringLiteral("BEGIN IMMEDIATE")};
}

QStringList beginSnapshotStatements(DatabaseEngine engine) {
    if (engine == DatabaseEngine::Server)
        return {QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")};
    // The file's log keeps the snapshot a read transaction started on.
    return {QStringLiteral("BEGIN DEFERRED")};
}

// The server's: every table outside its own catalogues, named as Qt's driver
// names them (the schema before a table not in public).
QString tableListQuery(DatabaseEngine engine) {
    if (engine == DatabaseEngine::File)
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
    return QStringLiteral(
        "SELECT CASE WHEN n.nspname = 'public' THEN c.relname "
        "ELSE n.nspname || '.' || c.relname END FROM pg_class c "
        "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p') "
        "AND n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\\_%'");
}

// The version is read by text the server runs only when its table is there:
// one statement for a database with or without it.
QString serverCatalogQuery() {
    return QStringLiteral(
               "SELECT CASE WHEN n.nspname = 'public' THEN c.relname "
               "ELSE n.nspname || '.' || c.relname END, a.attname, "
               "CASE WHEN EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND "
               "i.indisunique "
               "AND i.indnatts = 1 AND i.indkey[0] = a.attnum AND i.indpred IS NULL) THEN 1 ELSE 0 "
               "END, "
               "CASE WHEN to_regclass('%1') IS NOT NULL THEN (xpath('/table/row/version/text()', "
               "query_to_xml('%2', false, false, '')))[1]::text END "
               "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
               "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT "
               "a.attisdropped "
               "WHERE c.relkind IN ('r', 'p') "
               "AND n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\\_%' "
               "ORDER BY 1, a.attnum")
        .arg(quoted(kVersionTable), schemaVersionQuery(DatabaseEngine::Server, {kVersionTable}));
}

QString schemaVersionQuery(DatabaseEngine engine, const QStringList& tables) {
    if (engine == DatabaseEngine::File)
        return QStringLiteral("PRAGMA user_version");
    if (!tables.contains(kVersionTable))
        return QString();
    return QStringLiteral("SELECT \"version\" FROM %1").arg(quoted(kVersionTable));
}

QStringList markSchemaVersionStatements(DatabaseEngine engine, int version) {
    if (engine == DatabaseEngine::File)
        return {QStringLiteral("PRAGMA user_version=%1").arg(version)};
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"version\" INTEGER NOT NULL)")
                .arg(quoted(kVersionTable)),
            QStringLiteral("DELETE FROM %1").arg(quoted(kVersionTable)),
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(kVersionTable)).arg(version)};
}

QString pageCheckQuery(DatabaseEngine engine) {
    return engine == DatabaseEngine::File ? QStringLiteral("PRAGMA quick_check") : QString();
}

} // namespace corvanta
