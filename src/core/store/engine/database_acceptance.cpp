#include "core/store/engine/database_acceptance.h"

#include "core/store/engine/engine_failure.h"
#include "core/store/engine/engine_statements.h"
#include "core/store/engine/statement_names.h"
#include "core/store/engine/store_error.h"
#include "core/store/engine/table_schema.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace corvanta {

namespace {

// The engine's primary result codes that mean a damaged file, and a file that
// is no database at all.
constexpr int kEngineCorrupt = 11;
constexpr int kEngineNotADatabase = 26;

QString notCardDatabase(const QString& reason) {
    return QStringLiteral("文件不是卡片数据库（%1）").arg(reason);
}

// Runs a statement that only reads and stands on its first row.
QSqlQuery read(const QSqlDatabase& connection, const QString& path, const QString& sql) {
    if (engineOf(connection) == DatabaseEngine::Server && !connection.isOpen())
        throw ServerUnreachableError(lostConnectionText(path));
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throwEngineFailure(query.lastError(), path);
    query.next();
    return query;
}

// The engine reads the whole file, header included: a file that is no
// database and one with damaged pages are told apart by its codes.
QString damageRefusal(const QSqlDatabase& connection, const QString& path) {
    const QString pageCheck = pageCheckQuery(engineOf(connection));
    if (pageCheck.isEmpty())
        return QString();
    QSqlQuery check(connection);
    check.setForwardOnly(true);
    if (check.exec(pageCheck) && check.next()) {
        const QString verdict = check.value(0).toString();
        return verdict == u"ok" ? QString() : QStringLiteral("文件已损坏（%1）").arg(verdict);
    }
    const int code = enginePrimaryCode(check.lastError());
    if (code == kEngineNotADatabase)
        return QStringLiteral("文件不是数据库文件");
    if (code == kEngineCorrupt)
        return QStringLiteral("文件已损坏（%1）").arg(check.lastError().text());
    throwEngineFailure(check.lastError(), path);
}

QString missingTablesRefusal(const DatabaseSchema& databaseSchema, const QStringList& present,
                             int held) {
    QStringList missing;
    for (const TableSchema& schema : databaseSchema.tables)
        if (schema.since <= held && !present.contains(schema.name))
            missing << schema.name;
    if (missing.isEmpty())
        return QString();
    return notCardDatabase(
        QStringLiteral("缺少数据表：%1").arg(missing.join(QStringLiteral("、"))));
}

// The tables a database holds. A server tells each one's columns, and which
// of them a unique index of its own keeps, in the same statement; a file's
// columns are read table by table, and its indexes are not trusted.
struct StoredTables {
    QStringList names;
    bool withColumns = false;
    QHash<QString, QStringList> columns;
    QSet<QString> uniqueKeys; // table.column
    std::optional<int> version;
};

StoredTables readStoredTables(const QSqlDatabase& connection, const QString& path) {
    StoredTables stored;
    if (engineOf(connection) == DatabaseEngine::File) {
        stored.names = storedTables(connection, path);
        return stored;
    }
    stored.withColumns = true;
    for (QSqlQuery query = read(connection, path, serverCatalogQuery()); query.isValid();
         query.next()) {
        const QString table = query.value(0).toString();
        stored.version = query.value(3).toInt();
        if (!stored.names.contains(table))
            stored.names << table;
        if (query.isNull(1))
            continue;
        const QString column = query.value(1).toString();
        stored.columns[table] << column;
        if (query.value(2).toInt() == 1)
            stored.uniqueKeys.insert(table + u'.' + column);
    }
    return stored;
}

QStringList columnsOf(const StoredTables& stored, const QSqlDatabase& connection,
                      const QString& path, const TableSchema& schema) {
    if (stored.withColumns)
        return stored.columns.value(schema.name);
    const QSqlRecord record =
        read(connection, path,
             QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quotedTable(schema)))
            .record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    return columns;
}

QString missingColumnsRefusal(const DatabaseSchema& databaseSchema, const StoredTables& stored,
                              const QSqlDatabase& connection, const QString& path, int held) {
    for (const TableSchema& schema : databaseSchema.tables) {
        if (schema.since > held)
            continue;
        const QStringList present = columnsOf(stored, connection, path, schema);
        QStringList missing;
        for (const QString& column : QStringList{QStringLiteral("id")} + schema.columnsAt(held))
            if (!present.contains(column))
                missing << column;
        if (!missing.isEmpty())
            return notCardDatabase(QStringLiteral("数据表 %1 缺少字段：%2")
                                       .arg(schema.name, missing.join(QStringLiteral("、"))));
    }
    return QString();
}

// Windows used to be the only guard of the unique keys, so two desks could
// store a key twice, and a file may have lost its unique index. Such a file is
// not silently repaired: which row is the right one is the operator's call.
// A table a later version brings is not there to look at yet, and a key a
// server's unique index keeps cannot be repeated.
QString repeatedKeysRefusal(const DatabaseSchema& databaseSchema, const StoredTables& stored,
                            const QSqlDatabase& connection, const QString& path, int held) {
    QStringList found;
    for (const TableSchema& schema : databaseSchema.tables) {
        if (schema.uniqueColumn.isEmpty() || schema.since > held ||
            stored.uniqueKeys.contains(schema.name + u'.' + schema.uniqueColumn))
            continue;
        const QString key =
            QStringLiteral("COALESCE(%1, '')").arg(quotedColumn(schema, schema.uniqueColumn));
        QStringList values;
        for (QSqlQuery query = read(connection, path,
                                    QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING "
                                                   "COUNT(*) > 1 ORDER BY %1")
                                        .arg(key, quotedTable(schema)));
             query.isValid(); query.next())
            values << QStringLiteral("“%1”").arg(query.value(0).toString());
        if (!values.isEmpty())
            found << QStringLiteral("%1 的 %2 重复：%3")
                         .arg(schema.name, schema.uniqueColumn, values.join(QStringLiteral("、")));
    }
    if (found.isEmpty())
        return QString();
    return QStringLiteral("文件中有重复的记录（%1），请先改正或删除重复的记录")
        .arg(found.join(QStringLiteral("；")));
}

int markedVersion(const QSqlDatabase& connection, const QString& path, const QStringList& tables) {
    const QString query = schemaVersionQuery(engineOf(connection), tables);
    return query.isEmpty() ? 0 : read(connection, path, query).value(0).toInt();
}

} // namespace

QString refusalBeforeOpening(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return QStringLiteral("文件不存在");
    if (file.size() == 0)
        return QStringLiteral("文件是空的");
    return QString();
}

QString refusalOfOpenFile(const DatabaseSchema& schema, const QSqlDatabase& connection,
                          const QString& path) {
    DatabaseReading reading;
    return refusalOfOpenDatabase(schema, connection, path, reading);
}

QString refusalOfOpenDatabase(const DatabaseSchema& schema, const QSqlDatabase& connection,
                              const QString& path, DatabaseReading& reading) {
    if (const QString damage = damageRefusal(connection, path); !damage.isEmpty())
        return damage;
    const StoredTables stored = readStoredTables(connection, path);
    reading.empty = stored.names.isEmpty();
    const int version = stored.withColumns ? stored.version.value_or(0)
                                           : markedVersion(connection, path, stored.names);
    reading.version = version;
    const int held = schema.heldVersion(version);
    // Tables first: a foreign file marked with a high version of its own is
    // told as foreign, not as newer.
    if (const QString tables = missingTablesRefusal(schema, stored.names, held); !tables.isEmpty())
        return tables;
    if (version > schema.version)
        return QStringLiteral("文件的数据库版本（%1）比本程序的（%2）新")
            .arg(version)
            .arg(schema.version);
    if (const QString columns = missingColumnsRefusal(schema, stored, connection, path, held);
        !columns.isEmpty())
        return columns;
    return repeatedKeysRefusal(schema, stored, connection, path, held);
}

QString missingSettingsRefusal(const DatabaseSchema& schema, const QSqlDatabase& connection,
                               const QString& path) {
    const int rows =
        read(connection, path,
             QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(schema.settingsTable)))
            .value(0)
            .toInt();
    return rows == 0 ? notCardDatabase(QStringLiteral("没有系统配置")) : QString();
}

QStringList storedTables(const QSqlDatabase& connection, const QString& path) {
    QStringList tables;
    for (QSqlQuery query = read(connection, path, tableListQuery(engineOf(connection)));
         query.isValid(); query.next())
        tables << query.value(0).toString();
    return tables;
}

int fileSchemaVersion(const QSqlDatabase& connection, const QString& path) {
    return markedVersion(connection, path, storedTables(connection, path));
}

} // namespace corvanta
