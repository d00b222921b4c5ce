#pragma once

#include "core/store/tables/card_store.h"

#include <QString>
#include <functional>
#include <optional>

namespace corvanta {

// The stored names of the settings table.
namespace config_columns {
inline const QString kTable = QStringLiteral("config");
inline const QString kCommunityNo = QStringLiteral("xqno");
inline const QString kPort = QStringLiteral("ComPort");
inline const QString kFirstSector = QStringLiteral("sSec");
inline const QString kLastSector = QStringLiteral("eSec");
inline const QString kKeyCode = QStringLiteral("sysp");
inline const QString kVerifyAfterWrite = QStringLiteral("xkjy");
// Where the daily backup goes (empty: the default place) and how many of
// them are kept.
inline const QString kBackupFolder = QStringLiteral("备份文件夹");
inline const QString kBackupsKept = QStringLiteral("备份保留份数");
} // namespace config_columns

inline constexpr int kDefaultBackupsKept = 30;

// The settings: the first row of the settings table, as stored; on a database
// server, whose settings row every desk shares, the port is this desk's own
// (desk_settings).
struct ConfigRecord {
    QString id; // the row's insertion-order key; empty for a row not stored yet
    QString communityNo;
    QString port;             // "COM" and the port number; this desk's
    QString firstSector;      // first card sector
    QString lastSector;       // last card sector, inclusive
    QString keyCode;          // card key code, hexadecimal digits
    QString verifyAfterWrite; // "0" when a written card is not read back
    QString backupFolder;     // where the daily backup goes; empty for the default place
    QString backupsKept;      // how many daily backups are kept
};

// The configuration a new database file starts with: community 1, card
// sectors 1 to 4, the key code of blank cards, the first serial port.
Row defaultConfigRow();

// The record of a settings row as the table stores it ("id" included), and
// its columns but "id".
ConfigRecord configOf(const Row& row);
Row configRow(const ConfigRecord& config);

// The settings row; none in a database without one.
std::optional<ConfigRecord> loadConfigRecord(const CardStore& db);
// Changes the settings row in one transaction: change gets the row as stored,
// or a new one holding the columns' defaults when there is none, and what it
// leaves is stored.
void changeConfigRecord(CardStore& db, const std::function<void(ConfigRecord&)>& change);

} // namespace corvanta
