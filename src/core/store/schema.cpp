#include "core/store/schema.h"

#include <algorithm>

namespace corvanta {

namespace {

QStringList ownerColumns() {
    QStringList columns{"卡号",     "姓名",     "住址",     "电话",     "注销",     "限制类型",
                        "有效次数", "有效日期", "收费标准", "收费标志", "星期限制", "起始时间",
                        "截止时间", "时段标志", "创建日期", "创建时间", "备注信息"};
    for (int slot = 1; slot <= 8; ++slot)
        columns << QStringLiteral("kzqname%1").arg(slot);
    for (int slot = 1; slot <= 8; ++slot)
        columns << QStringLiteral("lc%1").arg(slot);
    return columns;
}

} // namespace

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
        {"controlinfo",
         {"ControlNo", "ControlName", "sxtime", "dxtime", "kzqtime", "fkldtime"},
         "ControlName"},
        // xkjy: "1" when every written card is read back and compared.
        {"config", {"xqno", "ComPort", "sSec", "eSec", "sysp", "xkjy"}, {}, 1, {{"xkjy", 3}}},
        {"SaveUser", {"用户名", "密码", "用户权限", "记住标志"}, {}},
        // tokenHash: the hash of the remembered-login token; the token itself
        // lives only in SaveUser, so a changed or deleted account drops it.
        {"login", {"用户名", "用户密码", "用户权限", "tokenHash"}, "用户名"},
        {"UserIcinfo", ownerColumns(), "卡号"},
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
