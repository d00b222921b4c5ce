#include "core/store/schema.h"

#include "core/store/device_table.h"
#include "core/store/owner_table.h"

#include <algorithm>

namespace corvanta {

QString TableSchema::defaultFor(const QString& column) const {
    // A new property card is in service until someone cancels it.
    if (name == QLatin1String("wuyecard") && column == u"注销状态")
        return QStringLiteral("0");
    // A written card is read back unless the operator turns it off.
    if (name == QLatin1String("config") && column == QLatin1String("xkjy"))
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
        {"config", {"xqno", "ComPort", "sSec", "eSec", "sysp", "xkjy"}, {}, 1, {{"xkjy", 3}}},
        {"SaveUser", {"用户名", "密码", "用户权限", "记住标志"}, {}},
        // tokenHash: the hash of the remembered-login token; the token itself
        // lives only in SaveUser, so a changed or deleted account drops it.
        {"login", {"用户名", "用户密码", "用户权限", "tokenHash"}, "用户名"},
        {owner_columns::kTable, owner_columns::all(), owner_columns::kCardNo},
        {"wuyecard", {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "注销状态", "备注"}, "卡号"},
        {"hmd", {"卡号", "备注"}, {}},
        {"charge", {"卡号", "收费日期", "收费金额", "备注"}, {}},
        // One row per card command that reached the reader, only ever appended,
        // but that a write's row, added when it finds the card, is completed
        // once when it ends. 卡片序列号: the serial number of the card that answered.
        {"cardlog",
         {"时间", "操作员", "命令", "卡片类型", "卡号", "设备", "结果", "校验", "卡片序列号"},
         {},
         3,
         {{"卡片序列号", 4}},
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
