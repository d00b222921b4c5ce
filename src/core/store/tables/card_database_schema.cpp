#include "core/store/tables/card_database_schema.h"

#include "core/store/engine/statement_names.h"
#include "core/store/tables/card_log_table.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/change_log_table.h"
#include "core/store/tables/config_table.h"
#include "core/store/tables/daily_backup_table.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/login_guard.h"
#include "core/store/tables/owner_table.h"
#include "core/store/tables/property_card_table.h"

namespace corvanta {

namespace {

// The schema versions that brought the unique keys, after the card log the
// card serial numbers in it, the change log, and the desks in the card log.
constexpr int kFirstVersionWithUniqueKeys = 2;
constexpr int kFirstVersionWithCardSerials = 4;
constexpr int kFirstVersionWithChangeLog = 5;
constexpr int kFirstVersionWithGuards = 6;

void createUniqueIndex(Database& db, const TableSchema& schema) {
    db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1_unique\" ON %2 (%3)")
                .arg(schema.name, quotedTable(schema), quotedColumn(schema, schema.uniqueColumn)));
}

void upgrade(Database& db, int version, bool created) {
    const std::vector<TableSchema>& tables = cardDatabaseSchema().tables;
    // The new file's own settings: no one's change to log.
    if (version < 1 && created)
        db.append(config_columns::kTable, defaultConfigRow());
    if (version < kFirstVersionWithUniqueKeys) {
        // Earlier versions stored some never-set values as NULL, which an
        // equality with empty text misses. Only what such a file holds:
        // later columns and tables come with the later steps.
        for (const TableSchema& schema : tables)
            for (const QString& column : schema.columnsAt(kFirstVersionWithUniqueKeys))
                db.exec(QStringLiteral("UPDATE %1 SET %2 = '' WHERE %2 IS NULL")
                            .arg(quotedTable(schema), quotedColumn(schema, column)));
        // Only the tables such a file holds; later ones get theirs with their step.
        for (const TableSchema& schema : tables)
            if (!schema.uniqueColumn.isEmpty() && schema.since < kFirstVersionWithUniqueKeys)
                createUniqueIndex(db, schema);
    }
    if (version < kFirstVersionWithCardSerials) {
        db.addMissingSchema();
        // A read looks up the last write to its card in a log that only grows.
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"cardlog_serial\" ON \"cardlog\" "
                               "(\"卡片序列号\")"));
    }
    if (version < kFirstVersionWithChangeLog) {
        db.addMissingSchema();
        // A record's history is looked up by its key in a log that only grows.
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"changelog_key\" ON \"changelog\" "
                               "(\"记录\")"));
    }
    // The login guard, the days of the daily backup and where it goes, and
    // the desk in the card log, whose rows of before name none: they stay
    // empty.
    if (version < kFirstVersionWithGuards) {
        db.addMissingSchema();
        for (const TableSchema& schema : tables)
            if (schema.since == kFirstVersionWithGuards)
                createUniqueIndex(db, schema);
    }
}

} // namespace

const DatabaseSchema& cardDatabaseSchema() {
    static const DatabaseSchema schema{
        kSchemaVersion,
        {
            // Owners name their buildings by ControlName, so it must stay unique.
            {device_columns::kTable, device_columns::all(), device_columns::kName},
            // xkjy: "1" when every written card is read back and compared.
            // A written card is read back unless the operator turns it off.
            {config_columns::kTable,
             {config_columns::kCommunityNo, config_columns::kPort, config_columns::kFirstSector,
              config_columns::kLastSector, config_columns::kKeyCode,
              config_columns::kVerifyAfterWrite, config_columns::kBackupFolder,
              config_columns::kBackupsKept},
             {},
             1,
             {{config_columns::kVerifyAfterWrite, 3},
              {config_columns::kBackupFolder, kFirstVersionWithGuards},
              {config_columns::kBackupsKept, kFirstVersionWithGuards}},
             false,
             {{config_columns::kVerifyAfterWrite, QStringLiteral("1")},
              {config_columns::kBackupsKept, QString::number(kDefaultBackupsKept)}}},
            {"SaveUser", {"用户名", "密码", "用户权限", "记住标志"}, {}},
            // tokenHash: the hash of the remembered-login token; the token itself
            // lives only in SaveUser, so a changed or deleted account drops it.
            {"login", {"用户名", "用户密码", "用户权限", "tokenHash"}, "用户名"},
            {owner_columns::kTable, owner_columns::all(), owner_columns::kCardNo},
            // A new property card is in service until someone cancels it.
            {property_card_columns::kTable,
             property_card_columns::all(),
             property_card_columns::kCardNo,
             1,
             {},
             false,
             {{property_card_columns::kCancelled, kPropertyCardInService}}},
            {"hmd", {"卡号", "备注"}, {}},
            {"charge", {"卡号", "收费日期", "收费金额", "备注"}, {}},
            // One row per card command that reached the reader, only ever appended,
            // but that a write's row, added when it finds the card, is completed
            // once when it ends. 卡片序列号: the serial number of the card that answered;
            // 工作站: the desk that wrote the row.
            {card_log_columns::kTable,
             {card_log_columns::kTime, card_log_columns::kOperator, card_log_columns::kCommand,
              card_log_columns::kCardType, card_log_columns::kCardNo, card_log_columns::kDevice,
              card_log_columns::kResult, card_log_columns::kCheck, card_log_columns::kSerial,
              card_log_columns::kDesk},
             {},
             3,
             {{card_log_columns::kSerial, 4}, {card_log_columns::kDesk, 6}},
             true},
            // One row per change of an audited record, written by the store in the
            // change's own transaction and only ever appended. 变更: the changed
            // fields with their values before and after, as compact JSON.
            {kChangeLogTable,
             {change_log_column::kTime, change_log_column::kOperator, change_log_column::kDesk,
              change_log_column::kTable, change_log_column::kKey, change_log_column::kOperation,
              change_log_column::kChanges},
             {},
             5,
             {},
             true,
             {},
             QStringLiteral("操作记录只能追加，不能修改或删除。")},
            // Wrong passwords in a row per typed name, and the end of its lock;
            // a name without a row has none. Kept on a restore: no earlier copy
            // may lift a lock.
            {login_guard_columns::kTable,
             {login_guard_columns::kUserName, login_guard_columns::kFailures,
              login_guard_columns::kLockedUntil},
             login_guard_columns::kUserName,
             kFirstVersionWithGuards,
             {},
             true,
             {{login_guard_columns::kFailures, QStringLiteral("0")}}},
            // One row per day of the estate's daily backup, claimed by the first
            // desk to log in that day; 完成时间 stays empty until it is written.
            {backup_day_columns::kTable,
             {backup_day_columns::kDay, backup_day_columns::kDesk, backup_day_columns::kFinished,
              backup_day_columns::kFile},
             backup_day_columns::kDay,
             kFirstVersionWithGuards,
             {},
             true},
        },
        config_columns::kTable,
        upgrade};
    return schema;
}

} // namespace corvanta
