#pragma once

#include <QList>
#include <QSqlQuery>
#include <QSqlResult>
#include <QString>
#include <QVariantList>

struct pg_result;

namespace corvanta {

// A statement for the server, its values bound in order to its "?".
struct ServerStatement {
    QString sql;
    QVariantList values;
};

// What a server statement gave, for QSqlQuery to read. Statements go to the
// server through the client library on the connection Qt's driver holds:
// Qt's driver would prepare, run and free a statement with values in three
// round trips, where the client library sends it and its values in one, and
// several statements in one too. Values go as text, never into the
// statement's text; a query run again with new values (a bulk insert) is
// sent again the same way.
class ServerResult : public QSqlResult {
public:
    // Runs the statements in one round trip, in order, and gives the last
    // one's result; the first failure stops the rest, and is the query's
    // error.
    static QSqlQuery run(const QSqlDatabase& connection, const QList<ServerStatement>& statements);

    ~ServerResult() override;
    ServerResult(const ServerResult&) = delete;
    ServerResult& operator=(const ServerResult&) = delete;

protected:
    QVariant data(int i) override;
    bool isNull(int i) override;
    bool reset(const QString& sql) override;
    bool prepare(const QString& sql) override;
    bool exec() override;
    bool fetch(int i) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;

private:
    explicit ServerResult(const QSqlDriver* driver);
    bool runAll(const QList<ServerStatement>& statements);
    void take(pg_result* result);

    QString m_sql;
    pg_result* m_result = nullptr;
};

} // namespace corvanta
