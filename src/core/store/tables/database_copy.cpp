#include "core/store/tables/database_copy.h"

#include "core/base/clock.h"
#include "core/store/engine/database_acceptance.h"
#include "core/store/engine/database_address.h"
#include "core/store/engine/engine_files.h"
#include "core/store/engine/statement_names.h"
#include "core/store/tables/bulk_insert.h"
#include "core/store/tables/card_database_schema.h"
#include "core/store/tables/card_store.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <filesystem>
#include <optional>

// A file's copies are made by the engine's own statements: a copy of the bytes
// of the file would miss what still sits in its write-ahead log, or catch a
// write half done. Like the connection's own settings, these are the only
// statements of this kind, and they stay in this file. A server's database is
// copied row by row from one snapshot into a new file, so an estate has one
// backup format, which either engine restores.

namespace corvanta {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A read-only connection of its own, closed and dropped when it goes.
class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(const QString& path) {
        static QAtomicInteger<int> counter;
        m_name = QStringLiteral("corvanta-check-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // A file without its log or journal beside it holds all its rows
        // itself: reading it as unchangeable leaves no log or index files
        // beside the chosen file. With its log there, the log is read.
        if (holdsAllItsRows(path)) {
            db.setDatabaseName(unchangeableFileName(path));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        } else {
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        }
        if (!db.open())
            m_error = db.lastError().text();
    }
    ~ReadOnlyConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    ReadOnlyConnection(const ReadOnlyConnection&) = delete;
    ReadOnlyConnection& operator=(const ReadOnlyConnection&) = delete;

    QString error() const { return m_error; }
    QSqlDatabase connection() const { return QSqlDatabase::database(m_name, false); }
    // The first row of the statement; nullopt with `failure` set when it fails.
    std::optional<QSqlQuery> run(const QString& sql, QString& failure) const {
        QSqlQuery query(connection());
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            failure = query.lastError().text();
            return std::nullopt;
        }
        query.next();
        return query;
    }

private:
    QString m_name;
    QString m_error;
};

QString stampOf(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// The path itself when nothing is there yet, else the first of -2, -3, ...
// before its ending that is free: a second copy in the same second keeps the
// first.
QString freePath(const QString& wanted) {
    const QFileInfo file(wanted);
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    QString path = wanted;
    for (int again = 2; QFileInfo::exists(path); ++again)
        path = file.dir().filePath(
            QStringLiteral("%1-%2%3").arg(file.completeBaseName(), QString::number(again), suffix));
    return path;
}

StoreError cannotWrite(const QString& target, const QString& why) {
    return StoreError(QStringLiteral("无法写入备份文件 %1：%2").arg(shown(target), why));
}

// The rows of one table: its id, then every column in the schema's order.
struct TableRows {
    const TableSchema* schema;
    QStringList columns;
    QList<QVariantList> rows;
};

// Every table of a server's database as it stood at one moment, however many
// desks write meanwhile.
std::vector<TableRows> snapshotOf(CardStore& db) {
    std::vector<TableRows> tables;
    db.snapshot([&] {
        for (const TableSchema& schema : cardDatabaseSchema().tables) {
            TableRows table{&schema, QStringList{QStringLiteral("id")} + schema.columns, {}};
            QStringList selected;
            for (const QString& column : table.columns)
                selected << quoted(column);
            for (QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"id\"")
                                               .arg(selected.join(u','), quoted(schema.name)));
                 query.isValid(); query.next()) {
                QVariantList row;
                for (int i = 0; i < table.columns.size(); ++i)
                    row << query.value(i);
                table.rows << row;
            }
            tables.push_back(std::move(table));
        }
    });
    return tables;
}

// A new card database file at path, of this program's schema version, made
// the way the desk makes one, holding the server's rows as they stand, ids
// and both logs included.
void writeServerCopy(CardStore& db, const QString& path) {
    const std::vector<TableRows> tables = snapshotOf(db);
    CardStore copy(path);
    if (!copy.isOpen())
        throw StoreError(copy.openError());
    copy.transaction([&] {
        for (const TableRows& table : tables) {
            // The new file's own settings row gives way to the server's.
            copy.exec(QStringLiteral("DELETE FROM %1").arg(quoted(table.schema->name)));
            copyRows(copy, table.schema->name, table.columns, table.rows);
        }
    });
}

// The engine's own copy of a file, made in one read transaction.
void writeFileCopy(CardStore& db, const QString& target, const QString& path) {
    // The engine writes into an empty file, which starts private.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw cannotWrite(target, file.errorString());
    file.close();
    db.exec(QStringLiteral("VACUUM INTO ?"), {path});
}

// The rows of a table of the file open on `file`, which holds the schema of
// version `held`: a column the older file lacks comes in with its default,
// and every value is text, an older file's never-set NULL as empty text.
TableRows rowsOfFile(const ReadOnlyConnection& file, const TableSchema& schema, int held) {
    TableRows table{&schema, QStringList{QStringLiteral("id")} + schema.columns, {}};
    QStringList selected;
    for (const QString& column : table.columns)
        selected << (column == u"id" || schema.columnsAt(held).contains(column)
                         ? quoted(column)
                         : QStringLiteral("'%1'").arg(schema.defaultFor(column)));
    QString failure;
    std::optional<QSqlQuery> rows = file.run(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"id\"")
                                                 .arg(selected.join(u','), quoted(schema.name)),
                                             failure);
    if (!rows)
        throw StoreError(failure);
    for (; rows->isValid(); rows->next()) {
        QVariantList row{rows->value(0)};
        for (int i = 1; i < table.columns.size(); ++i) {
            const QString value = rows->value(i).toString();
            row << (value.isNull() ? QStringLiteral("") : value);
        }
        table.rows << row;
    }
    return table;
}

} // namespace

QString datedCopyPath(const QString& databasePath, const QDateTime& moment) {
    const QFileInfo file(databasePath);
    const QString stamp = stampOf(moment);
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    return file.absoluteDir().filePath(file.completeBaseName() + QLatin1Char('-') + stamp + suffix);
}

QString backupBaseName(const CardStore& db) {
    const DatabaseAddress address = readDatabaseAddress(db.filePath()).address;
    if (address.engine == DatabaseEngine::File)
        return QFileInfo(db.filePath()).completeBaseName();
    return address.database.isEmpty() ? address.service : address.database;
}

QString datedBackupName(const CardStore& db, const QDateTime& moment) {
    return QStringLiteral("%1-%2.db").arg(backupBaseName(db), stampOf(moment));
}

QString suggestedBackupPath(const CardStore& db, const QDateTime& moment) {
    if (db.engine() == DatabaseEngine::File)
        return datedCopyPath(db.filePath(), moment);
    return QDir::current().filePath(datedBackupName(db, moment));
}

void backupDatabase(CardStore& db, const QString& targetPath) {
    const QString target = QFileInfo(targetPath).absoluteFilePath();
    if (db.engine() == DatabaseEngine::File && isEngineFile(db.filePath(), target))
        throw StoreError(
            QStringLiteral("不能把数据库备份到它自己的文件 %1 上。").arg(shown(target)));

    // The copy grows in a private folder beside the target and takes the
    // target's name only when whole, so a failed backup leaves an earlier one
    // of that name intact. It holds password hashes: it is private too.
    QTemporaryDir partial(QFileInfo(target).absoluteDir().filePath(
        QStringLiteral(".%1.XXXXXX").arg(QFileInfo(target).fileName())));
    if (!partial.isValid())
        throw cannotWrite(target, partial.errorString());
    const QString copy = partial.filePath(QStringLiteral("copy.db"));
    if (db.engine() == DatabaseEngine::File)
        writeFileCopy(db, target, copy);
    else
        writeServerCopy(db, copy);
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(copy.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), failed);
    if (failed)
        throw cannotWrite(target, QString::fromStdString(failed.message()));
}

QString restoreFileRefusal(const QString& candidatePath) {
    if (const QString refusal = refusalBeforeOpening(candidatePath); !refusal.isEmpty())
        return refusal;
    const ReadOnlyConnection file(candidatePath);
    if (!file.error().isEmpty())
        return QStringLiteral("无法打开文件（%1）").arg(file.error());
    if (const QString refusal =
            refusalOfOpenFile(cardDatabaseSchema(), file.connection(), candidatePath);
        !refusal.isEmpty())
        return refusal;
    return missingSettingsRefusal(cardDatabaseSchema(), file.connection(), candidatePath);
}

QString restoreRefusal(const CardStore& db, const QString& candidatePath) {
    // Told before anything else: the database's own files may not be opened
    // behind the engine's back.
    if (db.engine() == DatabaseEngine::File && isEngineFile(db.filePath(), candidatePath))
        return QStringLiteral("所选文件就是正在使用的数据库");
    return restoreFileRefusal(candidatePath);
}

QString beforeRestorePath(const CardStore& db, const QString& candidatePath,
                          const QDateTime& moment) {
    return QFileInfo(candidatePath)
        .absoluteDir()
        .filePath(
            QStringLiteral("%1-before-restore-%2.db").arg(backupBaseName(db), stampOf(moment)));
}

QString restoreDatabase(CardStore& db, const QString& candidatePath) {
    const QDateTime now = Clock::now();
    return restoreDatabase(db, candidatePath,
                           db.engine() == DatabaseEngine::File
                               ? datedCopyPath(db.filePath(), now)
                               : beforeRestorePath(db, candidatePath, now));
}

QString restoreDatabase(CardStore& db, const QString& candidatePath, const QString& keptPath) {
    if (const QString refusal = restoreRefusal(db, candidatePath); !refusal.isEmpty())
        throw StoreError(refusal);
    const QString kept = freePath(keptPath);
    backupDatabase(db, kept);

    // The file is read through a connection of its own that cannot write, so
    // restoring never changes the chosen file.
    const ReadOnlyConnection file(candidatePath);
    const int held =
        cardDatabaseSchema().heldVersion(fileSchemaVersion(file.connection(), candidatePath));
    db.bulkChange(BulkChange::Restore, candidatePath, [&] {
        for (const TableSchema& schema : cardDatabaseSchema().tables) {
            // A log tells what happened, which no earlier copy can undo: it
            // stays, but for one that holds nothing yet (a database the
            // estate moves into), which takes the file's history.
            if (schema.keptOnRestore) {
                if (schema.since <= held && db.count(schema.name) == 0) {
                    const TableRows table = rowsOfFile(file, schema, held);
                    copyRows(db, schema.name, table.columns, table.rows);
                }
                continue;
            }
            const TableRows table = rowsOfFile(file, schema, held);
            db.removeAll(schema.name);
            insertRows(db, schema.name, table.columns, table.rows.size(),
                       [&](qsizetype row, QVariantList& values) { values = table.rows[row]; });
        }
    });
    return kept;
}

} // namespace corvanta
