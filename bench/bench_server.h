#pragma once

#include "core/store/engine/database_address.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace corvanta::bench {

// The server database CORVANTA_BENCH_SERVER names (bench/run-all.sh starts a
// throw-away one), emptied of every table so that each benchmark fills its
// own rows; empty text without one.
inline QString emptiedBenchServer() {
    const QString server = qEnvironmentVariable("CORVANTA_BENCH_SERVER");
    if (server.isEmpty())
        return server;
    const DatabaseAddress address = readDatabaseAddress(server).address;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench emptying"));
        db.setHostName(address.host);
        db.setUserName(address.user);
        db.setDatabaseName(address.database);
        QSqlQuery query(db);
        if (!db.open() || !query.exec(QStringLiteral("DROP SCHEMA public CASCADE")) ||
            !query.exec(QStringLiteral("CREATE SCHEMA public")))
            qFatal("bench server %s: %s", qPrintable(server), qPrintable(db.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench emptying"));
    return server;
}

} // namespace corvanta::bench
