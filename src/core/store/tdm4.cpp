#include "core/store/tdm4.h"

#include "core/store/default_config.h"
#include "core/store/engine_failure.h"
#include "core/store/engine_files.h"
#include "core/store/file_access.h"
#include "core/store/schema.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>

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

// The engine's primary result codes that mean a damaged file and a refused
// constraint (the only constraints are the unique keys).
constexpr int kEngineCorrupt = 11;
constexpr int kEngineNotADatabase = 26;
constexpr int kEngineConstraint = 19;

bool isDamage(const QSqlError& error) {
    return enginePrimaryCode(error) == kEngineCorrupt ||
           enginePrimaryCode(error) == kEngineNotADatabase;
}

// The schema versions that brought the unique keys and, after the card log,
// the card serial numbers in it.
constexpr int kFirstVersionWithUniqueKeys = 2;
constexpr int kFirstVersionWithCardSerials = 4;

// Every stored value is text: a value never set (a null string) is stored as
// empty text, so an equality with "" finds it.
QString asText(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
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

TDM4::TDM4(const QString& filePath, MissingFile missing)
    : m_filePath(filePath), m_connectionName(nextConnectionName()) {
    try {
        open(missing);
        migrate();
    } catch (const StoreError& error) {
        m_openError = error.message();
        // Nothing may reach a refused file, not even through a caller that
        // ignores the refusal.
        connection().close();
        discardCreatedFile();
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

void TDM4::open(MissingFile missing) {
    const QFileInfo file(m_filePath);
    if (!file.exists() && !file.isSymLink()) {
        if (missing == MissingFile::Refuse)
            throw StoreError(QStringLiteral("数据库文件 %1 不存在。").arg(m_filePath));
        createPrivateFile();
    }

    // A file, or a folder for its journal, that this process may not change
    // is opened for reading only: it can be looked at, and every change is
    // refused before it starts.
    const bool folderFixed = !mayChange(file.absolutePath());
    m_readOnly = !m_created && (folderFixed || !mayChange(m_filePath));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    // Another process (a second desk, the card tool) may hold the file: wait a
    // while for its lock, then report the failure rather than lose a write.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000");
    if (m_readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (m_readOnly && folderFixed && !QFileInfo::exists(m_filePath + QStringLiteral("-wal")) &&
        !QFileInfo::exists(m_filePath + QStringLiteral("-journal"))) {
        // No one can write a file whose folder takes no journal, and the
        // engine could not put the log's shared index beside it to read it
        // either: it is read as unchangeable.
        db.setDatabaseName(
            QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?immutable=1"));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    }
    db.setConnectOptions(options);
    if (!db.open())
        throw StoreError(engineFailureText(db.lastError(), m_filePath));
    if (!m_created)
        refuseUnusableFile();
    // The engine-specific settings live here and nowhere else. They come only
    // after the checks: switching the journal rewrites the file's header.
    if (!m_readOnly)
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
}

// The file holds password hashes and the remembered-login token, so it starts
// private; the engine gives its journal files the same mode.
void TDM4::createPrivateFile() {
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw StoreError(
            QStringLiteral("无法创建数据库文件 %1：%2").arg(m_filePath, file.errorString()));
    m_created = true;
}

void TDM4::discardCreatedFile() {
    if (!m_created)
        return;
    // A file this object made but could not set up would be refused as empty
    // or foreign at the next start; leave nothing behind instead.
    for (const QString& suffix : engineFileSuffixes())
        QFile::remove(m_filePath + suffix);
    m_created = false;
}

// Everything here only reads, so a refused file keeps every byte.
void TDM4::refuseUnusableFile() {
    const auto notCardDatabase = [this](const QString& reason) {
        return StoreError(QStringLiteral("文件 %1 不是卡片数据库（%2），无法打开。")
                              .arg(QDir::toNativeSeparators(m_filePath), reason));
    };
    // The engine reads the file itself: a descriptor of this object's own,
    // once closed, would end the locks another connection of this process
    // holds on it.
    if (QFileInfo(m_filePath).size() == 0)
        throw notCardDatabase(QStringLiteral("文件是空的"));
    {
        QSqlQuery check(connection());
        const bool ran = check.exec(QStringLiteral("PRAGMA quick_check")) && check.next();
        if (!ran && enginePrimaryCode(check.lastError()) == kEngineNotADatabase)
            throw notCardDatabase(QStringLiteral("不是数据库文件"));
        const QString verdict = ran ? check.value(0).toString() : check.lastError().text();
        if (!ran && !isDamage(check.lastError()))
            throw StoreError(verdict);
        if (verdict != QLatin1String("ok"))
            throw StoreError(QStringLiteral("数据库文件 %1 已损坏，无法打开：%2")
                                 .arg(QDir::toNativeSeparators(m_filePath), verdict));
    }

    const int version = schemaVersion();
    // What a file of its version holds; an older file gets the rest when it
    // is upgraded.
    const int held = std::clamp(version, 1, kSchemaVersion);
    const QStringList present = connection().tables();
    QStringList missingTables;
    for (const TableSchema& schema : cardDatabaseTables())
        if (schema.since <= held && !present.contains(schema.name))
            missingTables << schema.name;
    if (!missingTables.isEmpty())
        throw notCardDatabase(
            QStringLiteral("缺少数据表：%1").arg(missingTables.join(QStringLiteral("、"))));

    if (version > kSchemaVersion)
        throw StoreError(
            QStringLiteral("数据库文件的版本（%1）比本程序新，无法打开。").arg(version));

    for (const TableSchema& schema : cardDatabaseTables()) {
        if (schema.since > held)
            continue;
        const QSqlRecord record =
            exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quotedTable(schema))).record();
        QStringList missingColumns;
        for (const QString& column : schema.columnsAt(held))
            if (record.indexOf(column) < 0)
                missingColumns << column;
        if (!missingColumns.isEmpty())
            throw notCardDatabase(QStringLiteral("数据表 %1 缺少字段：%2")
                                      .arg(schema.name, missingColumns.join(QStringLiteral("、"))));
    }

    if (version < kFirstVersionWithUniqueKeys)
        refuseDuplicateKeys();
}

// Windows used to be the only guard of the unique keys, so two desks could
// store a key twice. Such a file is not silently repaired: which row is the
// right one is the operator's call.
void TDM4::refuseDuplicateKeys() {
    QStringList found;
    for (const TableSchema& schema : cardDatabaseTables()) {
        if (schema.uniqueColumn.isEmpty())
            continue;
        const QString key =
            QStringLiteral("COALESCE(%1, '')").arg(quotedColumn(schema, schema.uniqueColumn));
        QStringList values;
        for (QSqlQuery query = exec(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING "
                                                   "COUNT(*) > 1 ORDER BY %1")
                                        .arg(key, quotedTable(schema)));
             query.isValid(); query.next())
            values << QStringLiteral("“%1”").arg(query.value(0).toString());
        if (!values.isEmpty())
            found << QStringLiteral("%1 的 %2 重复：%3")
                         .arg(schema.name, schema.uniqueColumn, values.join(QStringLiteral("、")));
    }
    if (!found.isEmpty())
        throw StoreError(
            QStringLiteral("数据库文件 %1 中有重复的记录，无法打开：%2。请先改正或删除重复的记录。")
                .arg(QDir::toNativeSeparators(m_filePath), found.join(QStringLiteral("；"))));
}

int TDM4::schemaVersion() {
    return exec(QStringLiteral("PRAGMA user_version")).value(0).toInt();
}

void TDM4::migrate() {
    if (schemaVersion() == kSchemaVersion)
        return;
    transaction([&] {
        // Read again under the write lock: another desk may have just done it.
        const int version = schemaVersion();
        if (version < 1) {
            for (const TableSchema& schema : cardDatabaseTables())
                exec(createTableStatement(schema));
            if (m_created)
                append(QStringLiteral("config"), defaultConfigRow());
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
        exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
    });
}

// Tables and columns of later versions; what a file already holds (a file
// made by this version and marked older, say) is left as it is.
void TDM4::addMissingSchema() {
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

QSqlQuery TDM4::exec(const QString& sql, const QVariantList& values) const {
    QSqlDatabase db = connection();
    if (!db.isOpen())
        throw StoreError(m_openError.isEmpty() ? QStringLiteral("数据库未连接") : m_openError);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw StoreError(engineFailureText(query.lastError(), m_filePath));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        if (enginePrimaryCode(query.lastError()) == kEngineConstraint)
            throw DuplicateKeyError(query.lastError().text());
        throw StoreError(engineFailureText(query.lastError(), m_filePath));
    }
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
                           {asText(value)});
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
                {asText(value)})
        .value(0)
        .toInt();
}

// A number's text as the engine compares it: its digits without the leading
// zeros, so "0" and "000" are both empty text; the column's own empty text is
// left out by hand.
QList<Row> TDM4::findNumber(const QString& table, const QString& column,
                            const QString& number) const {
    const TableSchema& schema = requireTable(table);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(number).hasMatch())
        return {};
    const QString key = quotedColumn(schema, column);
    QSqlQuery query = exec(QStringLiteral("SELECT * FROM %1 WHERE %2 <> '' AND ltrim(%2, '0') = "
                                          "ltrim(?, '0') ORDER BY \"id\"")
                               .arg(quotedTable(schema), key),
                           {number});
    QList<Row> result;
    for (; query.isValid(); query.next())
        result << rowFromRecord(query.record());
    return result;
}

QList<QList<Row>> TDM4::rowsSharingNumber(const QString& table, const QString& column) const {
    const TableSchema& schema = requireTable(table);
    const QString key = quotedColumn(schema, column);
    const QString number = QStringLiteral("ltrim(%1, '0')").arg(key);
    const QString isNumber = QStringLiteral("%1 <> '' AND %1 NOT GLOB '*[^0-9]*'").arg(key);
    QSqlQuery query = exec(
        QStringLiteral("SELECT * FROM %1 WHERE %3 AND %2 IN (SELECT %2 FROM %1 WHERE %3 GROUP BY "
                       "%2 HAVING COUNT(*) > 1) ORDER BY length(%2), %2, \"id\"")
            .arg(quotedTable(schema), number, isNumber));
    QList<QList<Row>> groups;
    QString groupNumber;
    for (; query.isValid(); query.next()) {
        const Row row = rowFromRecord(query.record());
        QString rowNumber = row.value(column);
        while (rowNumber.startsWith(u'0'))
            rowNumber.remove(0, 1);
        if (groups.isEmpty() || rowNumber != groupNumber)
            groups.append(QList<Row>());
        groupNumber = rowNumber;
        groups.last() << row;
    }
    return groups;
}

QString TDM4::append(const QString& table, const Row& values) {
    const TableSchema& schema = requireTable(table);
    QStringList columns{QStringLiteral("\"id\"")};
    QStringList placeholders{QStringLiteral("COALESCE(MAX(\"id\"), 0) + 1")};
    QVariantList bound;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() == QLatin1String("id"))
            continue;
        columns << quotedColumn(schema, it.key());
        placeholders << QStringLiteral("?");
        bound << asText(it.value());
    }
    // One statement takes the next id under the write lock, so two desks
    // appending at once cannot take the same place in table order.
    return exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1")
                    .arg(quotedTable(schema), columns.join(QStringLiteral(", ")),
                         placeholders.join(QStringLiteral(", "))),
                bound)
        .lastInsertId()
        .toString();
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
        bound << asText(it.value());
    }
    if (assignments.isEmpty())
        return 0;
    bound << asText(value);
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
                {asText(value)})
        .numRowsAffected();
}

int TDM4::removeAll(const QString& table) {
    const TableSchema& schema = requireTable(table);
    return exec(QStringLiteral("DELETE FROM %1").arg(quotedTable(schema))).numRowsAffected();
}

// Transactions take the write lock at their start, so a check made inside one
// (is this key free?) still holds when its write lands, even with a second
// desk on the file.
void TDM4::begin() {
    if (m_transactionDepth++ > 0)
        return;
    try {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const StoreError&) {
        m_transactionDepth = 0;
        throw;
    }
}

void TDM4::commit() {
    if (--m_transactionDepth > 0)
        return;
    if (m_rollbackOnly) {
        // An inner step failed and someone caught it: its half must not land.
        m_rollbackOnly = false;
        endTransaction(QStringLiteral("ROLLBACK"));
        throw StoreError(QStringLiteral("事务中的一步失败，全部修改已撤销。"));
    }
    try {
        exec(QStringLiteral("COMMIT"));
    } catch (const StoreError&) {
        endTransaction(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void TDM4::rollback() {
    if (--m_transactionDepth > 0) {
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    endTransaction(QStringLiteral("ROLLBACK"));
}

// Ends the transaction on the way out of a failure; the failure being
// reported matters more than this statement's own.
void TDM4::endTransaction(const QString& statement) {
    try {
        exec(statement);
    } catch (const StoreError&) {
    }
}

} // namespace corvanta
