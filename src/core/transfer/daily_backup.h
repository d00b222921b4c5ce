#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace corvanta {

class CardStore;

// Where the daily backup goes and how many are kept, as the settings hold
// them: an empty folder is the default place.
struct BackupSettings {
    QString folder;
    int kept = 0;
};

// Beside a database file, its folder `backups`; for a server's database, one
// folder per server and database in the operator's data folder.
QString defaultBackupFolder(const CardStore& db);
// The folder the settings name, or the default one.
QString backupFolderOf(const CardStore& db, const BackupSettings& settings);

BackupSettings loadBackupSettings(const CardStore& db);
// Why the count typed cannot be kept (a whole number from 1 on); empty when
// it can.
QString backupsKeptRefusal(const QString& kept);
void saveBackupSettings(CardStore& db, const BackupSettings& settings);

// Writes the dated backup <database name>-YYYYMMDD-HHMMSS.db of that moment
// into the folder, made when missing, readable by its owner alone; then
// removes the oldest files of that name pattern beyond the newest `kept`.
// Nothing else in the folder is touched. Returns the backup's path. Throws
// StoreError naming what failed; a failed backup removes nothing.
QString writeDatedBackup(CardStore& db, const QString& folder, int kept, const QDateTime& moment);

} // namespace corvanta
