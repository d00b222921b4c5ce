#include "core/store/database_copy.h"

#include "core/store/bulk_insert.h"
#include "core/store/clock.h"
#include "core/store/database_acceptance.h"
#include "core/store/engine_files.h"
#include "core/store/schema.h"
#include "core/store/statement_names.h"
#include "core/store/tdm4.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <filesystem>
#include <optional>

// The copies are made by the engine's own statements: a copy of the bytes of
// the file would miss what still sits in its write-ahead log, or catch a write
// half done. Like the connection's own settings, these are the only statements
// of this kind, and they stay in this file.

namespace corvanta {

namespace {

// Copies are made into and read from files by the file engine; a server's
// database is backed up and restored with the server's own tools for now.
QString serverCopyRefusal() {
    return QStringLiteral(
        "数据库服务器上的数据库尚不能在本程序中备份或恢复，请用数据库服务器的工具");
}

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

} // namespace

QString datedCopyPath(const QString& databasePath, const QDateTime& moment) {
    const QFileInfo file(databasePath);
    const QString stamp = moment.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    return file.absoluteDir().filePath(file.completeBaseName() + QLatin1Char('-') + stamp + suffix);
}

void backupDatabase(TDM4& db, const QString& targetPath) {
    if (db.engine() == DatabaseEngine::Server)
        throw StoreError(serverCopyRefusal());
    const QString target = QFileInfo(targetPath).absoluteFilePath();
    if (isEngineFile(db.filePath(), target))
        throw StoreError(
            QStringLiteral("不能把数据库备份到它自己的文件 %1 上。").arg(shown(target)));

    // The copy grows under a temporary name beside the target and takes the
    // target's name only when whole, so a failed backup leaves an earlier one
    // of that name intact. The file starts private: it holds password hashes.
    QTemporaryFile partial(QFileInfo(target).absoluteDir().filePath(
        QStringLiteral(".%1.XXXXXX").arg(QFileInfo(target).fileName())));
    if (!partial.open())
        throw StoreError(
            QStringLiteral("无法写入备份文件 %1：%2").arg(shown(target), partial.errorString()));
    partial.close();
    // The engine copies inside one read transaction: a consistent snapshot,
    // while other connections go on writing.
    db.exec(QStringLiteral("VACUUM INTO ?"), {partial.fileName()});
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(partial.fileName().toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), failed);
    if (failed)
        throw StoreError(QStringLiteral("无法写入备份文件 %1：%2")
                             .arg(shown(target), QString::fromStdString(failed.message())));
    partial.setAutoRemove(false);
}

QString restoreRefusal(const TDM4& db, const QString& candidatePath) {
    if (db.engine() == DatabaseEngine::Server)
        return serverCopyRefusal();
    // Told before anything else: the database's own files may not be opened
    // behind the engine's back.
    if (isEngineFile(db.filePath(), candidatePath))
        return QStringLiteral("所选文件就是正在使用的数据库");
    if (const QString refusal = refusalBeforeOpening(candidatePath); !refusal.isEmpty())
        return refusal;
    const ReadOnlyConnection file(candidatePath);
    if (!file.error().isEmpty())
        return QStringLiteral("无法打开文件（%1）").arg(file.error());
    if (const QString refusal = refusalOfOpenFile(file.connection(), candidatePath);
        !refusal.isEmpty())
        return refusal;
    return missingSettingsRefusal(file.connection(), candidatePath);
}

QString restoreDatabase(TDM4& db, const QString& candidatePath) {
    if (const QString refusal = restoreRefusal(db, candidatePath); !refusal.isEmpty())
        throw StoreError(refusal);

    const QString stamped = datedCopyPath(db.filePath(), Clock::now());
    QString kept = stamped;
    for (int again = 2; QFileInfo::exists(kept); ++again) {
        const QFileInfo file(stamped);
        kept = file.dir().filePath(QStringLiteral("%1-%2%3").arg(
            file.completeBaseName(), QString::number(again),
            file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix()));
    }
    backupDatabase(db, kept);

    // The file is read through a connection of its own that cannot write, so
    // restoring never changes the chosen file.
    const ReadOnlyConnection file(candidatePath);
    const int held = heldSchemaVersion(fileSchemaVersion(file.connection(), candidatePath));
    QString failure;
    db.bulkChange(BulkChange::Restore, candidatePath, [&] {
        for (const TableSchema& schema : cardDatabaseTables()) {
            if (schema.keptOnRestore)
                continue;
            const QStringList columns = QStringList{QStringLiteral("id")} + schema.columns;
            // A column the older file lacks comes in with its default.
            QStringList selected;
            for (const QString& column : columns)
                selected << (column == u"id" || schema.columnsAt(held).contains(column)
                                 ? quoted(column)
                                 : QStringLiteral("'%1'").arg(schema.defaultFor(column)));
            std::optional<QSqlQuery> rows =
                file.run(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"id\"")
                             .arg(selected.join(u','), quoted(schema.name)),
                         failure);
            if (!rows)
                throw StoreError(failure);
            QList<QVariantList> values;
            for (; rows->isValid(); rows->next()) {
                QVariantList row{rows->value(0)};
                // Every value is text: an older file's never-set NULL comes in
                // as empty text.
                for (int i = 1; i < columns.size(); ++i) {
                    const QString value = rows->value(i).toString();
                    row << (value.isNull() ? QStringLiteral("") : value);
                }
                values << row;
            }
            db.removeAll(schema.name);
            insertRows(db, schema.name, columns, values.size(),
                       [&](qsizetype row, QVariantList& rowValues) { rowValues = values[row]; });
        }
    });
    return kept;
}

} // namespace corvanta
