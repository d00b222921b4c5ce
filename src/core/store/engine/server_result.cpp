#include "core/store/engine/server_result.h"

#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <libpq-fe.h>
#include <vector>

namespace corvanta {

namespace {

PGconn* clientConnection(const QSqlDriver* driver) {
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid())
        return nullptr;
    // Qt 6.4 names the handle's type pg_conn*, the struct behind PGconn.
    return *static_cast<PGconn* const*>(handle.constData());
}

// The statement with its "?" numbered as the server numbers its values; a
// "?" inside quoted text or a quoted name is left as it is.
QByteArray numberedPlaceholders(const QString& sql) {
    QString numbered;
    int next = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            numbered += u'$' + QString::number(++next);
            continue;
        }
        numbered += c;
    }
    return numbered.toUtf8();
}

// The values as the client library takes them: text, or no pointer for a
// null.
struct BoundTexts {
    explicit BoundTexts(const QVariantList& values) {
        texts.reserve(values.size());
        for (const QVariant& value : values)
            texts << value.toString().toUtf8();
        for (qsizetype i = 0; i < values.size(); ++i)
            pointers.push_back(values[i].isNull() ? nullptr : texts[i].constData());
    }
    QList<QByteArray> texts;
    std::vector<const char*> pointers;
};

bool succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
}

// The failure as Qt's driver would have told it: the server's words and its
// SQLSTATE, or the client library's words when no answer came.
QSqlError failureOf(PGconn* connection, const PGresult* result) {
    QString words = result ? QString::fromUtf8(PQresultErrorMessage(result)) : QString();
    if (words.isEmpty() && connection)
        words = QString::fromUtf8(PQerrorMessage(connection));
    // The client library's words for a connection it no longer has, should
    // it have none of its own by now.
    if (words.trimmed().isEmpty() && (!connection || PQstatus(connection) == CONNECTION_BAD))
        words = QStringLiteral("no connection to the server");
    const char* code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return QSqlError(QString(), words, QSqlError::StatementError,
                     code ? QString::fromLatin1(code) : QString());
}

} // namespace

ServerResult::ServerResult(const QSqlDriver* driver) : QSqlResult(driver) {}

ServerResult::~ServerResult() {
    PQclear(m_result);
}

QSqlQuery ServerResult::run(const QSqlDatabase& connection,
                            const QList<ServerStatement>& statements) {
    auto* result = new ServerResult(connection.driver());
    result->m_sql = statements.last().sql;
    result->runAll(statements);
    return QSqlQuery(result);
}

bool ServerResult::runAll(const QList<ServerStatement>& statements) {
    take(nullptr);
    setLastError(QSqlError());
    PGconn* connection = clientConnection(driver());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        setLastError(failureOf(connection, nullptr));
        return false;
    }
    if (statements.size() == 1) {
        const BoundTexts bound(statements.first().values);
        PGresult* result = PQexecParams(
            connection, numberedPlaceholders(statements.first().sql).constData(),
            int(bound.pointers.size()), nullptr, bound.pointers.data(), nullptr, nullptr, 0);
        if (succeeded(result)) {
            take(result);
        } else {
            setLastError(failureOf(connection, result));
            PQclear(result);
        }
    } else {
        // One pipeline: every statement and then a sync go out together, and
        // the answers come back together.
        bool sent = PQenterPipelineMode(connection) == 1;
        for (const ServerStatement& statement : statements) {
            const BoundTexts bound(statement.values);
            sent = sent &&
                   PQsendQueryParams(connection, numberedPlaceholders(statement.sql).constData(),
                                     int(bound.pointers.size()), nullptr, bound.pointers.data(),
                                     nullptr, nullptr, 0) == 1;
        }
        sent = sent && PQpipelineSync(connection) == 1;
        if (!sent)
            setLastError(failureOf(connection, nullptr));
        // Each statement's result is followed by an empty one, the sync's
        // ends them all.
        qsizetype answered = 0;
        int ends = 0;
        while (sent) {
            PGresult* result = PQgetResult(connection);
            if (!result) {
                if (PQstatus(connection) == CONNECTION_BAD || ++ends > statements.size())
                    break;
                continue;
            }
            if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
                PQclear(result);
                break;
            }
            if (!lastError().isValid() && !succeeded(result))
                setLastError(failureOf(connection, result));
            if (++answered == statements.size() && !lastError().isValid())
                take(result);
            else
                PQclear(result);
        }
        PQexitPipelineMode(connection);
        if (!lastError().isValid() && answered < statements.size())
            setLastError(failureOf(connection, nullptr));
    }
    // Qt's driver looks for notifications only when its socket has news, and
    // the client library may have read them already with these answers.
    const QSqlDriver* sqlDriver = driver();
    if (!sqlDriver->subscribedToNotifications().isEmpty())
        QMetaObject::invokeMethod(const_cast<QSqlDriver*>(sqlDriver), "_q_handleNotification",
                                  Qt::QueuedConnection);
    return !lastError().isValid();
}

void ServerResult::take(PGresult* result) {
    PQclear(m_result);
    m_result = result;
    setSelect(result && PQresultStatus(result) == PGRES_TUPLES_OK);
    setActive(result != nullptr);
    setAt(QSql::BeforeFirstRow);
}

QVariant ServerResult::data(int i) {
    if (PQgetisnull(m_result, at(), i))
        return QVariant();
    return QString::fromUtf8(PQgetvalue(m_result, at(), i));
}

bool ServerResult::isNull(int i) {
    return PQgetisnull(m_result, at(), i) != 0;
}

bool ServerResult::reset(const QString& sql) {
    m_sql = sql;
    return runAll({{sql, {}}});
}

bool ServerResult::prepare(const QString& sql) {
    m_sql = sql;
    return true;
}

bool ServerResult::exec() {
    return runAll({{m_sql, boundValues()}});
}

bool ServerResult::fetch(int i) {
    if (!m_result || i < 0 || i >= PQntuples(m_result))
        return false;
    setAt(i);
    return true;
}

bool ServerResult::fetchFirst() {
    return fetch(0);
}

bool ServerResult::fetchLast() {
    return m_result && fetch(PQntuples(m_result) - 1);
}

int ServerResult::size() {
    return m_result ? PQntuples(m_result) : -1;
}

int ServerResult::numRowsAffected() {
    return m_result ? QByteArray(PQcmdTuples(m_result)).toInt() : -1;
}

QSqlRecord ServerResult::record() const {
    QSqlRecord record;
    if (!m_result)
        return record;
    for (int i = 0; i < PQnfields(m_result); ++i)
        record.append(
            QSqlField(QString::fromUtf8(PQfname(m_result, i)), QMetaType::fromType<QString>()));
    return record;
}

} // namespace corvanta
