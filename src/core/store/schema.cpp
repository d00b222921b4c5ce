#include "core/store/schema.h"

#include "core/store/card_log_table.h"
#include "core/store/config_table.h"
#include "core/store/device_table.h"
#include "core/store/owner_table.h"
#include "core/store/property_card_table.h"

#include <algorithm>

namespace corvanta {

QString TableSchema::defaultFor(const QString& column) const {
    // A new property card is in service until someone cancels it.
    if (name == property_card_columns::kTable && column == property_card_columns::kCancelled)
        return kPropertyCardInService;
    // A written card is read back unless the operator turns it off.
    if (name == config_columns::kTable && column == config_columns::kVerifyAfterWrite)
        return QStringLiteral("1");
    return QString();
}

QStringList TableSchema::columnsAt(int version) const {
    QStringList present;
    for (const QString& column : columns)
        if (columnsSince.value(column, since) <= version)
            present << column;
    return present;
}

const std::vector<TableSchema>& cardDatabaseTables() {
    static const std::vector<TableSchema> tables{
        // Owners name their buildings by ControlName, so it must stay unique.
        {device_columns::kTable, device_columns::all(), device_columns::kName},
        // xkjy: "1" when every written card is read back and compared.
        {config_columns::kTable,
         {config_columns::kCommunityNo, config_columns::kPort, config_columns::kFirstSector,
          config_columns::kLastSector, config_columns::kKeyCode, config_columns::kVerifyAfterWrite},
         {},
         1,
         {{config_columns::kVerifyAfterWrite, 3}}},
        {"SaveUser", {"用户名", "密码", "用户权限", "记住标志"}, {}},
        // tokenHash: the hash of the remembered-login token; the token itself
        // lives only in SaveUser, so a changed or deleted account drops it.
        {"login", {"用户名", "用户密码", "用户权限", "tokenHash"}, "用户名"},
        {owner_columns::kTable, owner_columns::all(), owner_columns::kCardNo},
        {property_card_columns::kTable, property_card_columns::all(),
         property_card_columns::kCardNo},
        {"hmd", {"卡号", "备注"}, {}},
        {"charge", {"卡号", "收费日期", "收费金额", "备注"}, {}},
        // One row per card command that reached the reader, only ever appended,
        // but that a write's row, added when it finds the card, is completed
        // once when it ends. 卡片序列号: the serial number of the card that answered.
        {card_log_columns::kTable,
         {card_log_columns::kTime, card_log_columns::kOperator, card_log_columns::kCommand,
          card_log_columns::kCardType, card_log_columns::kCardNo, card_log_columns::kDevice,
          card_log_columns::kResult, card_log_columns::kCheck, card_log_columns::kSerial},
         {},
         3,
         {{card_log_columns::kSerial, 4}},
         true},
        // One row per change of an audited record, written by the store in the
        // change's own transaction and only ever appended. 变更: the changed
        // fields with their values before and after, as compact JSON.
        {"changelog",
         {"时间", "操作员", "工作站", "表名", "记录", "操作", "变更"},
         {},
         5,
         {},
         true},
    };
    return tables;
}

const TableSchema* findTable(const QString& name) {
    const auto& tables = cardDatabaseTables();
    const auto it = std::find_if(tables.begin(), tables.end(),
                                 [&](const TableSchema& table) { return table.name == name; });
    return it == tables.end() ? nullptr : &*it;
}

} // namespace corvanta
