#include "core/store/database_copy.h"

#include "core/store/bulk_insert.h"
#include "core/store/clock.h"
#include "core/store/engine_files.h"
#include "core/store/schema.h"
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
#include <QUrl>
#include <filesystem>
#include <optional>

// The copies are made by the engine's own statements: a copy of the bytes of
// the file would miss what still sits in its write-ahead log, or catch a write
// half done. Like the connection's own settings, these are the only statements
// of this kind, and they stay in this file.

namespace corvanta {

namespace {

QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Whether the file's header says it keeps a write-ahead log.
bool inLogMode(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20);
    return head.size() == 20 && head[18] == 2 && head[19] == 2;
}

// A read-only connection of its own, closed and dropped when it goes.
class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(const QString& path) {
        static QAtomicInteger<int> counter;
        m_name = QStringLiteral("corvanta-check-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // A file in write-ahead-log mode whose log is not beside it holds all
        // its rows itself: reading it as unchangeable leaves no log or index
        // files beside the chosen file. With its log there, the log is read.
        if (inLogMode(path) && !QFileInfo::exists(path + QStringLiteral("-wal"))) {
            db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())
                                   .toString(QUrl::FullyEncoded) +
                               QStringLiteral("?immutable=1"));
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
    // The first row of the statement; nullopt with `failure` set when it fails.
    std::optional<QSqlQuery> run(const QString& sql, QString& failure) const {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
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

// The schema a file of that version holds: files from before versions were
// counted hold the first one.
int heldVersion(int version) {
    return std::max(version, 1);
}

QString checkCandidate(const ReadOnlyConnection& file) {
    QString failure;
    const std::optional<QSqlQuery> check = file.run(QStringLiteral("PRAGMA quick_check"), failure);
    if (!check)
        return QStringLiteral("文件已损坏或不是数据库文件（%1）").arg(failure);
    if (const QString verdict = check->value(0).toString(); verdict != u"ok")
        return QStringLiteral("文件已损坏（完整性检查：%1）").arg(verdict);

    const std::optional<QSqlQuery> version =
        file.run(QStringLiteral("PRAGMA user_version"), failure);
    if (!version)
        return failure;
    const int found = version->value(0).toInt();
    if (found > kSchemaVersion)
        return QStringLiteral("文件的数据库版本（%1）比本程序的（%2）新")
            .arg(found)
            .arg(kSchemaVersion);

    const int held = heldVersion(found);
    for (const TableSchema& schema : cardDatabaseTables()) {
        if (schema.since > held)
            continue;
        const std::optional<QSqlQuery> columns = file.run(
            QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quoted(schema.name)), failure);
        if (!columns)
            return QStringLiteral("文件不是卡片数据库（缺少数据表 %1）").arg(schema.name);
        const QSqlRecord record = columns->record();
        QStringList missing;
        for (const QString& column : QStringList{QStringLiteral("id")} + schema.columnsAt(held))
            if (record.indexOf(column) < 0)
                missing << column;
        if (!missing.isEmpty())
            return QStringLiteral("文件不是卡片数据库（数据表 %1 缺少字段 %2）")
                .arg(schema.name, missing.join(QStringLiteral("、")));
    }
    const std::optional<QSqlQuery> config =
        file.run(QStringLiteral("SELECT COUNT(*) FROM \"config\""), failure);
    if (!config)
        return failure;
    if (config->value(0).toInt() == 0)
        return QStringLiteral("文件不是卡片数据库（没有系统配置）");

    QStringList repeated;
    // An older file may hold a key twice; the unique keys would refuse it
    // halfway through, so it is told before anything changes.
    for (const TableSchema& schema : cardDatabaseTables()) {
        if (schema.uniqueColumn.isEmpty())
            continue;
        const std::optional<QSqlQuery> keys =
            file.run(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT COALESCE(%1, '')) FROM %2")
                         .arg(quoted(schema.uniqueColumn), quoted(schema.name)),
                     failure);
        if (!keys)
            return failure;
        if (keys->value(0).toInt() > 0)
            repeated << QStringLiteral("%1 的 %2").arg(schema.name, schema.uniqueColumn);
    }
    if (!repeated.isEmpty())
        return QStringLiteral("文件中有重复的记录（%1）").arg(repeated.join(QStringLiteral("、")));
    return QString();
}

} // namespace

QString datedCopyPath(const QString& databasePath, const QDateTime& moment) {
    const QFileInfo file(databasePath);
    const QString stamp = moment.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    return file.absoluteDir().filePath(file.completeBaseName() + QLatin1Char('-') + stamp + suffix);
}

void backupDatabase(TDM4& db, const QString& targetPath) {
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
    const QFileInfo info(candidatePath);
    if (!info.isFile())
        return QStringLiteral("文件 %1 不存在").arg(shown(candidatePath));
    // Read before anything else, the database's own files would lose the
    // engine its locks.
    if (isEngineFile(db.filePath(), candidatePath))
        return QStringLiteral("所选文件就是正在使用的数据库");
    {
        QFile file(candidatePath);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("无法读取文件 %1：%2")
                .arg(shown(candidatePath), file.errorString());
        const QByteArray head = file.read(16);
        if (head.isEmpty())
            return QStringLiteral("文件是空的");
        if (head != QByteArray("SQLite format 3\0", 16))
            return QStringLiteral("文件不是数据库文件");
    }
    const ReadOnlyConnection file(candidatePath);
    if (!file.error().isEmpty())
        return QStringLiteral("无法打开文件（%1）").arg(file.error());
    return checkCandidate(file);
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
    QString failure;
    const std::optional<QSqlQuery> version =
        file.run(QStringLiteral("PRAGMA user_version"), failure);
    if (!version)
        throw StoreError(failure);
    const int held = heldVersion(version->value(0).toInt());
    db.transaction([&] {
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
            db.exec(QStringLiteral("DELETE FROM %1").arg(quoted(schema.name)));
            insertRows(db, schema.name, columns, values.size(),
                       [&](qsizetype row, QVariantList& rowValues) { rowValues = values[row]; });
        }
    });
    return kept;
}

} // namespace corvanta
