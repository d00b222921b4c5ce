/*
 * Works out where a database's dated backups go, loads and saves the backup folder and count kept
 * in the config record, and writes one backup before pruning older ones. A file database's backups
 * go beside it; a server database's go under the generic data location, in a folder named by host
 * and backupBaseName. writeDatedBackup makes the folder, copies the database with backupDatabase,
 * and only then prunes. So a copy that throws leaves the older backups in place.
 */
#include "core/transfer/daily_backup.h"

#include "core/store/engine/database_address.h"
#include "core/store/engine/store_error.h"
#include "core/store/tables/config_table.h"
#include "core/store/tables/database_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace corvanta {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A server reached through its socket folder, or libpq's choice, is this
// machine's.
QString serverHostName(const DatabaseAddress& address) {
    // An empty host and a host starting with '/' (a socket folder) both become localhost, so this
    // machine's server gets the same folder name whichever way it is reached.
    if (address.host.isEmpty() || address.host.startsWith(u'/'))
        return QStringLiteral("localhost");
    return address.host;
}

// Removes the oldest dated backups of the database beyond the newest `kept`:
// their stamps sort as their times do.
void removeOldBackups(const QString& folder, const QString& baseName, int kept) {
    // The base name is escaped so its characters match literally; only names of the form
    // base-########-######.db match, so other files in the folder are never removed.
    const QRegularExpression pattern(
        QStringLiteral("^%1-\\d{8}-\\d{6}\\.db$").arg(QRegularExpression::escape(baseName)));
    QStringList dated;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (pattern.match(name).hasMatch())
            dated << name;
    // The stamps have fixed-width digits, so sorting them as text puts them in time order, oldest
    // first.
    dated.sort();
    // Removes from the front while more than kept names remain after the current one. With 7
    // matches and kept 5, old takes 0 and 1. With kept at or above the count, nothing is removed.
    for (qsizetype old = 0; old + kept < dated.size(); ++old) {
        QFile file(QDir(folder).filePath(dated[old]));
        // A failed removal throws at that file; files removed before it stay removed.
        if (!file.remove())
            throw StoreError(QStringLiteral("无法删除旧的备份文件 %1：%2")
                                 .arg(shown(file.fileName()), file.errorString()));
    }
}

} // namespace

QString defaultBackupFolder(const CardStore& db) {
    const DatabaseAddress address = readDatabaseAddress(db.filePath()).address;
    if (address.engine == DatabaseEngine::File)
        return QFileInfo(db.filePath()).absoluteDir().filePath(QStringLiteral("backups"));
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/corvanta/backups/%1-%2")
               .arg(serverHostName(address), backupBaseName(db));
}

QString backupFolderOf(const CardStore& db, const BackupSettings& settings) {
    return settings.folder.isEmpty() ? defaultBackupFolder(db) : settings.folder;
}

BackupSettings loadBackupSettings(const CardStore& db) {
    const std::optional<ConfigRecord> config = loadConfigRecord(db);
    if (!config)
        return {QString(), kDefaultBackupsKept};
    // toInt gives 0 for text that is not a number, so an empty, non-numeric, zero or negative
    // stored count all fall back to kDefaultBackupsKept.
    const int kept = config->backupsKept.toInt();
    return {config->backupFolder, kept > 0 ? kept : kDefaultBackupsKept};
}

QString backupsKeptRefusal(const QString& kept) {
    bool whole = false;
    // The text is trimmed first, so " 3 " is accepted. "0", "-1" and "2.5" are refused, because
    // toInt rejects decimals and the count must be at least 1.
    const int count = kept.trimmed().toInt(&whole);
    return whole && count >= 1 ? QString()
                               : QStringLiteral("保留份数必须是从 1 起的整数：%1").arg(kept);
}

void saveBackupSettings(CardStore& db, const BackupSettings& settings) {
    changeConfigRecord(db, [&](ConfigRecord& config) {
        config.backupFolder = settings.folder;
        config.backupsKept = QString::number(settings.kept);
    });
}

QString writeDatedBackup(CardStore& db, const QString& folder, int kept, const QDateTime& moment) {
    if (!QDir().mkpath(folder))
        throw StoreError(QStringLiteral("无法建立备份文件夹 %1").arg(shown(folder)));
    const QString path = QDir(folder).absoluteFilePath(datedBackupName(db, moment));
    backupDatabase(db, path);
    // The backup just written counts among the kept ones.
    removeOldBackups(folder, backupBaseName(db), kept);
    return path;
}

} // namespace corvanta
