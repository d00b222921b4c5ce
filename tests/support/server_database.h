#pragma once

#include "core/store/database_address.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTest>

namespace corvanta::test {

// The store's tests run twice: on files, and once more on the throw-away
// database server whose address CORVANTA_TEST_SERVER holds (the CTest fixture
// test_server). Empty on the files' run.
inline QString testServer() {
    return qEnvironmentVariable("CORVANTA_TEST_SERVER");
}

// Skips a test of what only a file has (its modes, its journal files, older
// files made by hand) on the server's run.
#define SKIP_ON_SERVER()                                                                           \
    do {                                                                                           \
        if (!corvanta::test::testServer().isEmpty())                                               \
            QSKIP("a database file's own behaviour");                                              \
    } while (false)

// The database one test works on, empty: a file at path, not yet there, or
// the test server's database with every table dropped.
inline QString emptyDatabase(const QString& path) {
    const QString server = testServer();
    if (server.isEmpty())
        return path;
    const DatabaseAddress address = readDatabaseAddress(server).address;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("test-emptying"));
        db.setHostName(address.host);
        db.setUserName(address.user);
        db.setDatabaseName(address.database);
        if (!db.open())
            qFatal("test server: %s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        for (const char* statement : {"DROP SCHEMA public CASCADE", "CREATE SCHEMA public"})
            if (!query.exec(QString::fromLatin1(statement)))
                qFatal("test server: %s", qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-emptying"));
    return server;
}

} // namespace corvanta::test
