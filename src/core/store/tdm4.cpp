#include "core/store/tdm4.h"

#include "core/store/default_config.h"
#include "core/store/schema.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlRecord>

namespace corvanta {

namespace {

const TableSchema& requireTable(const QString& table) {
    const TableSchema* schema = findTable(table);
    if (!schema)
        throw StoreError(QStringLiteral("未知的数据表：%1").arg(table));
    return *schema;
}

// Identifiers are quoted so the Chinese column names pass unchanged; only names
// of the schema (or the id key) ever reach SQL text.
QString quotedColumn(const TableSchema& schema, const QString& column) {
    if (column != QLatin1String("id") && !schema.columns.contains(column))
        throw StoreError(QStringLiteral("数据表 %1 没有字段：%2").arg(schema.name, column));
    return QLatin1Char('"') + column + QLatin1Char('"');
}

QString quotedTable(const TableSchema& schema) {
    return QLatin1Char('"') + schema.name + QLatin1Char('"');
}

Row rowFromRecord(const QSqlRecord& record) {
    Row row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i).toString());
    return row;
}

QString nextConnectionName() {
    static QAtomicInteger<int> counter;
    return QStringLiteral("corvanta-store-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString createTableStatement(const TableSchema& schema) {
    QStringList columns{QStringLiteral("\"id\" INTEGER NOT NULL PRIMARY KEY")};
    for (const QString& column : schema.columns)
        columns
            << QStringLiteral("\"%1\" TEXT DEFAULT '%2'").arg(column, schema.defaultFor(column));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(quotedTable(schema), columns.join(QStringLiteral(", ")));
}

} // namespace

TDM4::TDM4(const QString& filePath) : m_filePath(filePath), m_connectionName(nextConnectionName()) {
    try {
        open();
        migrate();
    } catch (const StoreError& error) {
        m_openError = error.message();
    }
}

TDM4::~TDM4() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TDM4::connection() const {
    return QSqlDatabase::database(m_connectionName, false);
}

void TDM4::open() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    // Another process (a second desk, the card tool) may hold the file: wait a
    // while for its lock, then report the failure rather than lose a write.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open())
        throw StoreError(db.lastError().text());
    // The engine-specific settings live here and nowhere else.
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
}

void TDM4::migrate() {
    const int version = exec(QStringLiteral("PRAGMA user_version")).value(0).toInt();
    if (version > kSchemaVersion)
        throw StoreError(
            QStringLiteral("数据库文件的版本（%1）比本程序新，无法打开。").arg(version));
    if (version == kSchemaVersion)
        return;
    transaction([&] {
        for (const TableSchema& schema : cardDatabaseTables())
            exec(createTableStatement(schema));
        if (count(QStringLiteral("config")) == 0)
            append(QStringLiteral("config"), defaultConfigRow());
        exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
    });
}

QSqlQuery TDM4::exec(const QString& sql, const QVariantList& values) const {
    QSqlDatabase db = connection();
    if (!db.isOpen())
        throw StoreError(m_openError.isEmpty() ? QStringLiteral("数据库未连接") : m_openError);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw StoreError(query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw StoreError(query.lastError().text());
    if (query.isSelect())
        query.next();
    return query;
}

QList<Row> TDM4::rows(const QString& table) const {
    const TableSchema& schema = requireTable(table);
    QSqlQuery query =
        exec(QStringLiteral("SELECT * FROM %1 ORDER BY \"id\"").arg(quotedTable(schema)));
    QList<Row> result;
    for (; query.isValid(); query.next())
        result << rowFromRecord(query.record());
    return result;
}

QList<Row> TDM4::find(const QString& table, const QString& column, const QString& value) const {
    const TableSchema& schema = requireTable(table);
    QSqlQuery query = exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY \"id\"")
                               .arg(quotedTable(schema), quotedColumn(schema, column)),
                           {value});
    QList<Row> result;
    for (; query.isValid(); query.next())
        result << rowFromRecord(query.record());
    return result;
}

std::optional<Row> TDM4::findFirst(const QString& table, const QString& column,
                                   const QString& value) const {
    const QList<Row> matches = find(table, column, value);
    if (matches.isEmpty())
        return std::nullopt;
    return matches.first();
}

std::optional<Row> TDM4::firstRow(const QString& table) const {
    const TableSchema& schema = requireTable(table);
    QSqlQuery query =
        exec(QStringLiteral("SELECT * FROM %1 ORDER BY \"id\" LIMIT 1").arg(quotedTable(schema)));
    if (!query.isValid())
        return std::nullopt;
    return rowFromRecord(query.record());
}

int TDM4::count(const QString& table) const {
    const TableSchema& schema = requireTable(table);
    return exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedTable(schema)))
        .value(0)
        .toInt();
}

int TDM4::count(const QString& table, const QString& column, const QString& value) const {
    const TableSchema& schema = requireTable(table);
    return exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                    .arg(quotedTable(schema), quotedColumn(schema, column)),
                {value})
        .value(0)
        .toInt();
}

void TDM4::append(const QString& table, const Row& values) {
    const TableSchema& schema = requireTable(table);
    QStringList columns{QStringLiteral("\"id\"")};
    QStringList placeholders{QStringLiteral("COALESCE(MAX(\"id\"), 0) + 1")};
    QVariantList bound;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() == QLatin1String("id"))
            continue;
        columns << quotedColumn(schema, it.key());
        placeholders << QStringLiteral("?");
        bound << it.value();
    }
    // One statement takes the next id under the write lock, so two desks
    // appending at once cannot take the same place in table order.
    exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1")
             .arg(quotedTable(schema), columns.join(QStringLiteral(", ")),
                  placeholders.join(QStringLiteral(", "))),
         bound);
}

int TDM4::update(const QString& table, const QString& column, const QString& value,
                 const Row& values) {
    const TableSchema& schema = requireTable(table);
    QStringList assignments;
    QVariantList bound;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() == QLatin1String("id"))
            continue;
        assignments << quotedColumn(schema, it.key()) + QStringLiteral(" = ?");
        bound << it.value();
    }
    if (assignments.isEmpty())
        return 0;
    bound << value;
    return exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(quotedTable(schema), assignments.join(QStringLiteral(", ")),
                         quotedColumn(schema, column)),
                bound)
        .numRowsAffected();
}

int TDM4::remove(const QString& table, const QString& column, const QString& value) {
    const TableSchema& schema = requireTable(table);
    return exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(quotedTable(schema), quotedColumn(schema, column)),
                {value})
        .numRowsAffected();
}

int TDM4::removeAll(const QString& table) {
    const TableSchema& schema = requireTable(table);
    return exec(QStringLiteral("DELETE FROM %1").arg(quotedTable(schema))).numRowsAffected();
}

void TDM4::begin() {
    if (m_transactionDepth++ > 0)
        return;
    QSqlDatabase db = connection();
    if (!db.transaction()) {
        m_transactionDepth = 0;
        throw StoreError(db.lastError().text());
    }
}

void TDM4::commit() {
    if (--m_transactionDepth > 0)
        return;
    QSqlDatabase db = connection();
    if (m_rollbackOnly) {
        // An inner step failed and someone caught it: its half must not land.
        m_rollbackOnly = false;
        db.rollback();
        throw StoreError(QStringLiteral("事务中的一步失败，全部修改已撤销。"));
    }
    if (!db.commit()) {
        const QString error = db.lastError().text();
        db.rollback();
        throw StoreError(error);
    }
}

void TDM4::rollback() {
    if (--m_transactionDepth > 0) {
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    connection().rollback();
}

} // namespace corvanta
