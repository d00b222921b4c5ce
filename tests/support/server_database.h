#pragma once

#include "core/store/database_address.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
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

// The database one test works on, empty: a file at path, not yet there, or
// the test server's database with every table dropped and, since on a server
// the desk keeps some settings of its own, a desk never started.
inline QString emptyDatabase(const QString& path) {
    const QString server = testServer();
    if (server.isEmpty())
        return path;
    freshDeskConfiguration();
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
