#pragma once

#include "core/store/tables/card_database_schema.h"
#include "core/store/tables/card_store.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace corvanta {

// The files a desk or the card tool may be pointed at instead of a usable card
// database, and the words that must appear in the refusal of each.
enum class DatabaseFile {
    Missing,
    ZeroLength,
    TextFile,
    ForeignDatabase,
    WithoutConfig,
    NewerSchema,
    DuplicateKeys,
    Damaged,
};

// Columns "file" (DatabaseFile) and "refusal" (words of the message; empty for
// the missing file, which only the desk creates).
inline void addDatabaseFileRows() {
    QTest::addColumn<int>("file");
    QTest::addColumn<QStringList>("refusal");
    QTest::newRow("missing") << int(DatabaseFile::Missing) << QStringList{};
    QTest::newRow("zero-length") << int(DatabaseFile::ZeroLength) << QStringList{"文件是空的"};
    QTest::newRow("text file") << int(DatabaseFile::TextFile) << QStringList{"不是数据库文件"};
    QTest::newRow("another program's database")
        << int(DatabaseFile::ForeignDatabase) << QStringList{"不是卡片数据库", "config"};
    QTest::newRow("card database without config")
        << int(DatabaseFile::WithoutConfig) << QStringList{"缺少数据表：config"};
    QTest::newRow("newer schema") << int(DatabaseFile::NewerSchema)
                                  << QStringList{
                                         QStringLiteral("文件的数据库版本（%1）比本程序的（%2）新")
                                             .arg(kSchemaVersion + 1)
                                             .arg(kSchemaVersion)};
    QTest::newRow("duplicate keys")
        << int(DatabaseFile::DuplicateKeys)
        << QStringList{"重复", "login 的 用户名 重复：“admin”", "UserIcinfo 的 卡号 重复：“12”"};
    QTest::newRow("damaged pages") << int(DatabaseFile::Damaged) << QStringList{"已损坏"};
}

// Runs statements on a file with a connection of its own, as another program
// (or an older version of this one) would.
inline bool runOnFile(const QString& path, const QStringList& statements) {
    const QString name = QStringLiteral("database-files-fixture");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            if (ok && !query.exec(statement)) {
                qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

inline int pragmaOf(const QString& path, const QString& pragma) {
    const QString name = QStringLiteral("database-files-pragma");
    int value = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(pragma) && query.next())
                value = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// A card database of the fifth schema version: no login guard, no days of
// the daily backup, neither its folder nor its count in the settings, and a
// card log that names no desk.
inline bool makeFifthVersionDatabase(const QString& path) {
    return CardStore(path).isOpen() &&
           runOnFile(path, {"DROP TABLE loginguard", "DROP TABLE backupday",
                            "ALTER TABLE config DROP COLUMN \"备份文件夹\"",
                            "ALTER TABLE config DROP COLUMN \"备份保留份数\"",
                            "ALTER TABLE cardlog DROP COLUMN \"工作站\"", "PRAGMA user_version=5"});
}

// A card database of the fourth schema version: no change log.
inline bool makeFourthVersionDatabase(const QString& path) {
    return makeFifthVersionDatabase(path) &&
           runOnFile(path, {"DROP TABLE changelog", "PRAGMA user_version=4"});
}

// A card database of the third schema version: a card log without the card
// serial numbers.
inline bool makeThirdVersionDatabase(const QString& path) {
    return makeFourthVersionDatabase(path) &&
           runOnFile(path,
                     {"DROP INDEX cardlog_serial", "ALTER TABLE cardlog DROP COLUMN \"卡片序列号\"",
                      "PRAGMA user_version=3"});
}

// A card database of the second schema version: no card log, and no
// write-check switch in its configuration.
inline bool makeSecondVersionDatabase(const QString& path) {
    return makeFourthVersionDatabase(path) &&
           runOnFile(path, {"DROP TABLE cardlog", "ALTER TABLE config DROP COLUMN xkjy",
                            "PRAGMA user_version=2"});
}

// A card database of the first schema version, or with none (0), as the
// earliest desks left it: the second version's tables without unique keys.
inline bool makeFirstVersionDatabase(const QString& path, int version = 1) {
    if (!makeSecondVersionDatabase(path))
        return false;
    QStringList statements;
    for (const TableSchema& table : cardDatabaseSchema().tables)
        if (!table.uniqueColumn.isEmpty() && table.since == 1)
            statements << QStringLiteral("DROP INDEX \"%1_unique\"").arg(table.name);
    statements << QStringLiteral("PRAGMA user_version=%1").arg(version);
    return runOnFile(path, statements);
}

inline bool makeDatabaseFile(DatabaseFile kind, const QString& path) {
    switch (kind) {
    case DatabaseFile::Missing:
        return !QFile::exists(path);
    case DatabaseFile::ZeroLength: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    case DatabaseFile::TextFile: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("xqno=1\nsSec=1\n") > 0;
    }
    case DatabaseFile::ForeignDatabase:
        return runOnFile(path,
                         {"CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)",
                          "INSERT INTO notes (body) VALUES ('keep me')", "PRAGMA user_version=7"});
    case DatabaseFile::WithoutConfig:
        return CardStore(path).isOpen() && runOnFile(path, {"DROP TABLE config"});
    case DatabaseFile::NewerSchema:
        return CardStore(path).isOpen() &&
               runOnFile(path, {QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion + 1)});
    case DatabaseFile::DuplicateKeys:
        return makeFirstVersionDatabase(path) &&
               runOnFile(path, {"INSERT INTO login (id, 用户名, 用户权限) VALUES (1, 'admin', '1')",
                                "INSERT INTO login (id, 用户名, 用户权限) VALUES (2, 'admin', '0')",
                                "INSERT INTO UserIcinfo (id, 卡号) VALUES (1, '12')",
                                "INSERT INTO UserIcinfo (id, 卡号) VALUES (2, '13')",
                                "INSERT INTO UserIcinfo (id, 卡号) VALUES (3, '12')"});
    case DatabaseFile::Damaged: {
        // Enough owners for their table to span pages, then its root page
        // overwritten, as a failing disk would.
        {
            CardStore db(path);
            if (!db.isOpen())
                return false;
            db.transaction([&] {
                for (int card = 1; card <= 400; ++card)
                    db.append(QStringLiteral("UserIcinfo"),
                              {{"卡号", QString::number(card)}, {"lc1", QString(80, u'1')}});
            });
        }
        if (!runOnFile(path, {"PRAGMA journal_mode=DELETE"}))
            return false;
        const int pageSize = pragmaOf(path, QStringLiteral("PRAGMA page_size"));
        const int rootPage = pragmaOf(
            path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'UserIcinfo'"));
        QFile file(path);
        if (pageSize <= 0 || rootPage <= 1 || !file.open(QIODevice::ReadWrite) ||
            !file.seek(qint64(rootPage - 1) * pageSize))
            return false;
        return file.write(QByteArray(16, '\xFF')) == 16;
    }
    }
    return false;
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in a folder, so a test sees a journal or lock file left behind.
inline QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

} // namespace corvanta
