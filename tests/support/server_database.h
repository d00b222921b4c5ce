#pragma once

#include "core/store/engine/database_address.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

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

// The test server's second role, which logs in with a password only, and the
// database it owns (scripts/test-server.sh); empty on the files' run.
inline const QString kServerPassword = QStringLiteral("corvanta-pw-secret");
inline QString passwordServer() {
    QString address = testServer();
    if (address.isEmpty())
        return address;
    return address.replace(QStringLiteral("//corvanta@"), QStringLiteral("//corvanta_pw@")) +
           QStringLiteral("_pw");
}

// Points this process, and the programs it starts, at a configuration folder
// of its own, empty: a desk never started here.
inline QString freshDeskConfiguration() {
    static QTemporaryDir root;
    static int serial = 0;
    const QString folder = root.filePath(QStringLiteral("desk-%1").arg(++serial));
    QDir().mkpath(folder);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    return folder;
}

namespace detail {

// Hands work a query on the server's database that address names, as its owner.
inline void onServer(const QString& address, const std::function<void(QSqlQuery&)>& work) {
    const DatabaseAddress server = readDatabaseAddress(address).address;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("test-server"));
        db.setHostName(server.host);
        db.setUserName(server.user);
        db.setDatabaseName(server.database);
        if (!db.open())
            qFatal("test server: %s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        work(query);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-server"));
}

inline void exec(QSqlQuery& query, const QString& statement) {
    if (!query.exec(statement))
        qFatal("test server: %s", qPrintable(query.lastError().text()));
}

} // namespace detail

// The database one test works on, empty: a file at path, not yet there, or
// the test server's database with every table dropped and, since on a server
// the desk keeps some settings of its own, a desk never started. A test that works on
// several databases at once names each (letters, digits and _): on the
// server's run each name is a database of its own, made on first use.
inline QString emptyDatabase(const QString& path, const QString& serverName = QString()) {
    const QString server = testServer();
    if (server.isEmpty())
        return path;
    freshDeskConfiguration();
    QString address = server;
    if (!serverName.isEmpty()) {
        address = server.left(server.lastIndexOf(u'/') + 1) + serverName;
        detail::onServer(server, [&](QSqlQuery& query) {
            query.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
            query.addBindValue(serverName);
            if (query.exec() && !query.next())
                detail::exec(query, QStringLiteral("CREATE DATABASE \"%1\"").arg(serverName));
        });
    }
    detail::onServer(address, [](QSqlQuery& query) {
        detail::exec(query, QStringLiteral("DROP SCHEMA public CASCADE"));
        detail::exec(query, QStringLiteral("CREATE SCHEMA public"));
    });
    return address;
}

} // namespace corvanta::test
