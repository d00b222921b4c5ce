#include "core/store/engine/database.h"

#include "core/store/engine/engine_failure.h"
#include "core/store/engine/engine_statements.h"
#include "core/store/engine/statement_names.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace corvanta {

namespace {

Row rowFromRecord(const QSqlRecord& record) {
    Row row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i).toString());
    return row;
}

// Every stored value is text: a value never set (a null string) is stored as
// empty text, so an equality with "" finds it.
QString asText(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// "column = ?" for each value but the id, the values appended to bound in
// that order; empty when there is nothing to set.
QString assignmentsOf(const TableSchema& schema, const Row& values, QVariantList& bound) {
    QStringList assignments;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() == QLatin1String("id"))
            continue;
        assignments << quotedColumn(schema, it.key()) + QStringLiteral(" = ?");
        bound << asText(it.value());
    }
    return assignments.join(QStringLiteral(", "));
}

// A read, or the start of a transaction, that meets a dead connection has
// done nothing, whatever became of the server meanwhile: it may be sent once
// more on a new connection.
bool repeatable(const QString& sql) {
    return sql.startsWith(QLatin1String("SELECT")) || sql.startsWith(QLatin1String("BEGIN"));
}

} // namespace

QSqlQuery Database::exec(const QString& sql, const QVariantList& values) const {
    // A new connection only ever between transactions: within one, the work
    // done so far went with the old connection. Nor while opening: a database
    // read partly on one connection and partly on another was read by none.
    // A transaction whose start waits to go with this statement has done
    // nothing yet, and may start on a new one.
    const bool between = (m_transactionDepth == 0 || startUnsent()) && m_opened;
    const bool lost =
        m_connectionLost || (m_engine == DatabaseEngine::Server && !connection().isOpen());
    try {
        if (between && lost)
            reopenConnection();
        try {
            return run(sql, values);
        } catch (const ServerUnreachableError&) {
            if (!between || lost || !(startUnsent() || repeatable(sql)))
                throw;
        }
        reopenConnection();
        return run(sql, values);
    } catch (const StoreError&) {
        m_sendWithNext.clear();
        throw;
    }
}

void Database::execWithNext(const QString& sql, const QVariantList& values) {
    if (m_engine == DatabaseEngine::Server && m_transactionDepth > 0)
        m_sendWithNext << ServerStatement{sql, values};
    else
        exec(sql, values);
}

QSqlQuery Database::run(const QString& sql, const QVariantList& values) const {
    QSqlDatabase db = connection();
    if (!m_openError.isEmpty())
        throw StoreError(m_openError);
    if (m_engine == DatabaseEngine::Server && (m_connectionLost || !db.isOpen())) {
        m_connectionLost = true;
        throw ServerUnreachableError(lostConnectionText(m_filePath));
    }
    if (!db.isOpen())
        throw StoreError(QStringLiteral("数据库未连接"));
    QSqlQuery query(db);
    bool done = false;
    if (m_engine == DatabaseEngine::Server) {
        // What waits goes first, in the same round trip; it is sent again
        // with the statement should the connection be found lost.
        QList<ServerStatement> statements = m_sendWithNext;
        statements << ServerStatement{sql, values};
        query = ServerResult::run(db, statements);
        done = !query.lastError().isValid();
    } else if (values.isEmpty()) {
        query.setForwardOnly(true);
        done = query.exec(sql);
    } else {
        query.setForwardOnly(true);
        done = query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        done = done && query.exec();
    }
    if (!done) {
        if (isLostConnection(query.lastError()))
            m_connectionLost = true;
        throwEngineFailure(query.lastError(), m_filePath);
    }
    m_sendWithNext.clear();
    if (query.isSelect())
        query.next();
    return query;
}

QList<Row> Database::rows(const QString& table) const {
    const TableSchema& schema = m_schema.require(table);
    QSqlQuery query =
        exec(QStringLiteral("SELECT * FROM %1 ORDER BY \"id\"").arg(quotedTable(schema)));
    QList<Row> result;
    for (; query.isValid(); query.next())
        result << rowFromRecord(query.record());
    return result;
}

QList<Row> Database::find(const QString& table, const QString& column, const QString& value) const {
    const TableSchema& schema = m_schema.require(table);
    QSqlQuery query = exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY \"id\"")
                               .arg(quotedTable(schema), quotedColumn(schema, column)),
                           {asText(value)});
    QList<Row> result;
    for (; query.isValid(); query.next())
        result << rowFromRecord(query.record());
    return result;
}

std::optional<Row> Database::findFirst(const QString& table, const QString& column,
                                       const QString& value) const {
    const QList<Row> matches = find(table, column, value);
    if (matches.isEmpty())
        return std::nullopt;
    return matches.first();
}

std::optional<Row> Database::firstRow(const QString& table) const {
    const TableSchema& schema = m_schema.require(table);
    QSqlQuery query =
        exec(QStringLiteral("SELECT * FROM %1 ORDER BY \"id\" LIMIT 1").arg(quotedTable(schema)));
    if (!query.isValid())
        return std::nullopt;
    return rowFromRecord(query.record());
}

int Database::count(const QString& table) const {
    const TableSchema& schema = m_schema.require(table);
    return exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedTable(schema)))
        .value(0)
        .toInt();
}

QList<QStringList> Database::columnsOf(const QString& table, const QStringList& columns) const {
    const TableSchema& schema = m_schema.require(table);
    QStringList selected;
    for (const QString& column : columns)
        selected << quotedColumn(schema, column);
    QSqlQuery query = exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"id\"")
                               .arg(selected.join(QStringLiteral(", ")), quotedTable(schema)));
    QList<QStringList> result;
    for (; query.isValid(); query.next()) {
        QStringList values;
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values << query.value(i).toString();
        result << values;
    }
    return result;
}

QStringList Database::columnValues(const QString& table, const QString& column) const {
    QStringList values;
    for (const QStringList& row : columnsOf(table, {column}))
        values << row.first();
    return values;
}

int Database::count(const QString& table, const QString& column, const QString& value) const {
    const TableSchema& schema = m_schema.require(table);
    return exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                    .arg(quotedTable(schema), quotedColumn(schema, column)),
                {asText(value)})
        .value(0)
        .toInt();
}

// A number's text as the engine compares it: its digits without the leading
// zeros, so "0" and "000" are both empty text; the column's own empty text is
// left out by hand.
QList<Row> Database::findNumber(const QString& table, const QString& column,
                                const QString& number) const {
    const TableSchema& schema = m_schema.require(table);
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

QList<QList<Row>> Database::rowsSharingNumber(const QString& table, const QString& column) const {
    const TableSchema& schema = m_schema.require(table);
    const QString key = quotedColumn(schema, column);
    const QString number = QStringLiteral("ltrim(%1, '0')").arg(key);
    // Nothing left once its digits are trimmed: all digits, on both engines.
    const QString isNumber = QStringLiteral("%1 <> '' AND ltrim(%1, '0123456789') = ''").arg(key);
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

bool Database::watched(const QString& table) const {
    return m_observer && m_observer->watches(table);
}

const TableSchema& Database::writableTable(const QString& table) const {
    const TableSchema& schema = m_schema.require(table);
    if (!schema.writeRefusal.isEmpty())
        throw StoreError(schema.writeRefusal);
    m_writtenTables.insert(table);
    return schema;
}

QString Database::changeChannel() {
    return QStringLiteral("corvanta_changes");
}

void Database::setSessionName(const QString& name) {
    m_sessionName = name;
    // Without a connection now, the name goes with the next one, whose
    // options carry it.
    try {
        nameSession();
    } catch (const StoreError&) {
    }
}

// The connection's options named it already; only a new name is sent.
void Database::nameSession() const {
    if (m_engine != DatabaseEngine::Server || m_sessionName.isEmpty() || !isOpen() ||
        m_sessionName == m_namedSession)
        return;
    run(QStringLiteral("SELECT set_config('application_name', ?, false)"),
        {sessionNameText(m_sessionName)});
    m_namedSession = m_sessionName;
}

QStringList Database::otherSessionNames() const {
    if (m_engine != DatabaseEngine::Server)
        return {};
    QStringList names;
    for (QSqlQuery query = exec(QStringLiteral(
             "SELECT DISTINCT application_name FROM pg_stat_activity WHERE datname = "
             "current_database() AND pid <> pg_backend_pid() AND backend_type = 'client backend' "
             "ORDER BY application_name"));
         query.isValid(); query.next())
        names << QString::fromUtf8(QByteArray::fromPercentEncoding(query.value(0).toByteArray()));
    return names;
}

qint64 Database::dataVersion() const {
    return exec(QStringLiteral("PRAGMA data_version")).value(0).toLongLong();
}

QString Database::append(const QString& table, const Row& values) {
    if (!watched(table))
        return insertRow(table, values);
    QString id;
    transaction([&] {
        id = insertRow(table, values);
        m_observer->added(m_schema.require(table), values);
    });
    return id;
}

int Database::update(const QString& table, const QString& column, const QString& value,
                     const Row& values) {
    int changed = 0;
    if (!watched(table)) {
        transaction([&] { changed = updateRows(table, column, value, values); });
        return changed;
    }
    transaction([&] {
        const QList<Row> before = find(table, column, value);
        changed = updateRows(table, column, value, values);
        m_observer->changed(m_schema.require(table), before, values);
    });
    return changed;
}

int Database::updateEach(const QString& table, const QString& column, const QStringList& matches,
                         const Row& values) {
    const TableSchema& schema = writableTable(table);
    QVariantList assigned;
    const QString assignments = assignmentsOf(schema, values, assigned);
    if (assignments.isEmpty())
        return 0;
    // The engine takes only so many bound values in one statement.
    constexpr qsizetype kPerStatement = 400;
    int changed = 0;
    transaction([&] {
        for (qsizetype first = 0; first < matches.size(); first += kPerStatement) {
            QVariantList keys;
            for (const QString& match : matches.mid(first, kPerStatement))
                keys << asText(match);
            const QString where =
                QStringLiteral("%1 IN (%2)")
                    .arg(quotedColumn(schema, column),
                         QStringList(keys.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            QList<Row> before;
            if (watched(table))
                for (QSqlQuery query = exec(QStringLiteral("SELECT * FROM %1 WHERE %2")
                                                .arg(quotedTable(schema), where),
                                            keys);
                     query.isValid(); query.next())
                    before << rowFromRecord(query.record());
            changed += exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(quotedTable(schema), assignments, where),
                            assigned + keys)
                           .numRowsAffected();
            if (watched(table))
                m_observer->changed(schema, before, values);
        }
    });
    return changed;
}

int Database::remove(const QString& table, const QString& column, const QString& value) {
    int removed = 0;
    if (!watched(table)) {
        transaction([&] { removed = deleteRows(table, std::pair(column, value)); });
        return removed;
    }
    transaction([&] {
        const QList<Row> before =
            m_observer->wantsRemovedRows() ? find(table, column, value) : QList<Row>();
        removed = deleteRows(table, std::pair(column, value));
        m_observer->removed(m_schema.require(table), before, removed);
    });
    return removed;
}

int Database::removeAll(const QString& table) {
    int removed = 0;
    if (!watched(table)) {
        transaction([&] { removed = deleteRows(table, std::nullopt); });
        return removed;
    }
    transaction([&] {
        const QList<Row> before = m_observer->wantsRemovedRows() ? rows(table) : QList<Row>();
        removed = deleteRows(table, std::nullopt);
        m_observer->removed(m_schema.require(table), before, removed);
    });
    return removed;
}

QString Database::insertRow(const QString& table, const Row& values) {
    const TableSchema& schema = writableTable(table);
    QStringList columns{QStringLiteral("\"id\"")};
    QVariantList bound;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() == QLatin1String("id"))
            continue;
        columns << quotedColumn(schema, it.key());
        bound << asText(it.value());
    }
    // The next id is taken under the write lock, so two desks appending at
    // once cannot take the same place in table order; the statement takes it
    // and gives it back, in one round trip.
    QString id;
    const auto insert = [&] {
        QStringList selected{QStringLiteral("COALESCE(MAX(\"id\"), 0) + 1")};
        selected << QStringList(bound.size(), QStringLiteral("?"));
        id = exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 RETURNING \"id\"")
                      .arg(quotedTable(schema), columns.join(QStringLiteral(", ")),
                           selected.join(QStringLiteral(", "))),
                  bound)
                 .value(0)
                 .toString();
        if (!m_firstAppend) {
            Row appended = values;
            appended.insert(QStringLiteral("id"), id);
            m_firstAppend.emplace(table, appended);
        }
    };
    // Inside a caller's transaction the lock is held already, and a refused
    // key is the caller's to handle, not a failed inner step.
    if (m_transactionDepth > 0)
        insert();
    else
        transaction(insert);
    return id;
}

int Database::updateRows(const QString& table, const QString& column, const QString& value,
                         const Row& values) {
    const TableSchema& schema = writableTable(table);
    QVariantList bound;
    const QString assignments = assignmentsOf(schema, values, bound);
    if (assignments.isEmpty())
        return 0;
    bound << asText(value);
    return exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(quotedTable(schema), assignments, quotedColumn(schema, column)),
                bound)
        .numRowsAffected();
}

// Every row, or those whose column equals the value.
int Database::deleteRows(const QString& table,
                         const std::optional<std::pair<QString, QString>>& match) {
    const TableSchema& schema = writableTable(table);
    if (!match)
        return exec(QStringLiteral("DELETE FROM %1").arg(quotedTable(schema))).numRowsAffected();
    return exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(quotedTable(schema), quotedColumn(schema, match->first)),
                {asText(match->second)})
        .numRowsAffected();
}

// Transactions take the write lock at their start, so a check made inside one
// (is this key free?) still holds when its write lands, even with a second
// desk on the database. Their first statement is sent between transactions,
// where a lost connection is opened afresh; the depth counts from there on,
// up to the last statement of the end.
void Database::begin() {
    start(beginWritingStatements(m_engine));
}

void Database::beginSnapshot() {
    start(beginSnapshotStatements(m_engine));
}

void Database::start(const QStringList& statements) {
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        return;
    }
    // On a server the start goes with the transaction's first statement.
    if (m_engine == DatabaseEngine::Server && m_opened) {
        for (const QString& statement : statements)
            m_sendWithNext << ServerStatement{statement, {}};
        m_transactionDepth = 1;
        m_firstAppend.reset();
        return;
    }
    exec(statements.first());
    m_transactionDepth = 1;
    m_firstAppend.reset();
    try {
        for (const QString& statement : statements.mid(1))
            exec(statement);
    } catch (const StoreError&) {
        endTransaction(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void Database::commit() {
    if (m_transactionDepth > 1) {
        --m_transactionDepth;
        return;
    }
    if (m_rollbackOnly) {
        // An inner step failed and someone caught it: its half must not land.
        endTransaction(QStringLiteral("ROLLBACK"));
        throw StoreError(QStringLiteral("事务中的一步失败，全部修改已撤销。"));
    }
    try {
        announceWrittenTables();
        exec(QStringLiteral("COMMIT"));
    } catch (const ServerUnreachableError& lost) {
        // The server may have stored the work before the connection went, or
        // not: a row it appended tells, once a connection is back.
        endTransaction(QStringLiteral("ROLLBACK"));
        const std::optional<bool> landed = lostCommitLanded();
        if (landed == true)
            return;
        throw ServerUnreachableError(
            lost.message() +
            (landed == false
                 ? QStringLiteral("\n连接在提交修改时断开：这次修改没有保存，请重做。")
                 : QStringLiteral("\n连接在提交修改时断开：这次修改可能已保存，也可能没有，"
                                  "请在服务器恢复后查看。")));
    } catch (const StoreError&) {
        endTransaction(QStringLiteral("ROLLBACK"));
        throw;
    }
    m_transactionDepth = 0;
}

// Whether the first row the cut transaction appended is stored as it was
// sent: its id alone could since have gone to another desk's row. Unknown
// when it appended nothing, or the server is still away.
std::optional<bool> Database::lostCommitLanded() {
    const std::optional<std::pair<QString, Row>> appended = std::exchange(m_firstAppend, {});
    if (!appended)
        return std::nullopt;
    const auto& [table, sent] = *appended;
    try {
        const std::optional<Row> stored = findFirst(table, QStringLiteral("id"), sent.value("id"));
        if (!stored)
            return false;
        for (auto it = sent.begin(); it != sent.end(); ++it)
            if (stored->value(it.key()) != it.value())
                return false;
        return true;
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

// The server holds a notification back until its transaction commits, and
// drops it with a rollback: the other desks hear of committed work only, once
// for the whole of it however many rows it wrote. It goes with the commit.
void Database::announceWrittenTables() {
    const QStringList tables(m_writtenTables.begin(), m_writtenTables.end());
    m_writtenTables.clear();
    if (m_engine != DatabaseEngine::Server || tables.isEmpty())
        return;
    m_sendWithNext << ServerStatement{QStringLiteral("SELECT pg_notify(?, ?)"),
                                      {changeChannel(), tables.join(u',')}};
}

void Database::rollback() {
    if (m_transactionDepth > 1) {
        --m_transactionDepth;
        m_rollbackOnly = true;
        return;
    }
    endTransaction(QStringLiteral("ROLLBACK"));
}

// Ends the transaction on the way out of a failure; the failure being
// reported matters more than this statement's own. On a lost connection it
// fails at once: the transaction went with the connection.
void Database::endTransaction(const QString& statement) {
    // What waits goes nowhere: a transaction that sent nothing has nothing
    // to end, and the rest would be undone.
    const bool started = !startUnsent();
    m_sendWithNext.clear();
    try {
        if (started)
            exec(statement);
    } catch (const StoreError&) {
    }
    m_transactionDepth = 0;
    m_rollbackOnly = false;
    m_writtenTables.clear();
}

// Whether the transaction under way has sent nothing yet: its start waits.
bool Database::startUnsent() const {
    return !m_sendWithNext.isEmpty() && m_sendWithNext.first().sql.startsWith(u"BEGIN");
}

} // namespace corvanta
