#include "core/transfer/table_shape.h"

#include "core/records/building_slots.h"
#include "core/records/device_rules.h"
#include "core/records/owner_rules.h"
#include "core/records/property_rules.h"
#include "core/records/shared_card_numbers.h"
#include "core/transfer/row_checks.h"

namespace corvanta {

namespace {

const QString kCardNo = QStringLiteral("卡号");

QStringList ownerFileColumns() {
    QStringList columns{"卡号",     "姓名",     "住址",     "电话",     "注销",     "限制类型",
                        "有效次数", "有效日期", "收费标准", "收费标志", "星期限制", "起始时间",
                        "截止时间", "时段标志", "创建日期", "创建时间", "备注信息"};
    for (int slot = 1; slot <= kBuildingSlots; ++slot)
        columns << QStringLiteral("kzqname%1").arg(slot) << QStringLiteral("lc%1").arg(slot);
    return columns;
}

} // namespace

TableShape::TableShape(QString tableName, QString keyColumn, QStringList fileColumns,
                       QStringList requiredColumns, NewRow newRow, RowCheck rowCheck)
    : table(std::move(tableName)), key(std::move(keyColumn)), columns(std::move(fileColumns)),
      required(std::move(requiredColumns)), fresh(newRow), check(rowCheck) {
    for (qsizetype i = 0; i < columns.size(); ++i)
        positions.insert(columns[i], i);
}

const TableShape& shapeOf(TransferTable table) {
    static const TableShape devices{
        QStringLiteral("controlinfo"),
        QStringLiteral("ControlName"),
        {"ControlNo", "ControlName", "sxtime", "dxtime", "kzqtime", "fkldtime"},
        {"ControlNo", "ControlName"},
        [] { return deviceColumns(DeviceFields{}); },
        checkDeviceRow};
    static const TableShape owners{QStringLiteral("UserIcinfo"),
                                   kCardNo,
                                   ownerFileColumns(),
                                   {"卡号", "姓名"},
                                   [] { return ownerColumns(OwnerFields{}); },
                                   checkOwnerRow};
    static const TableShape property{
        QStringLiteral("wuyecard"),
        kCardNo,
        {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "注销状态", "备注"},
        {"卡号", "持卡人姓名"},
        [] { return propertyCardRow(newPropertyCard(PropertyFields{})); },
        checkPropertyRow};
    switch (table) {
    case TransferTable::Devices:
        return devices;
    case TransferTable::Owners:
        return owners;
    case TransferTable::PropertyCards:
        break;
    }
    return property;
}

QString keyLabel(const TableShape& shape) {
    return shape.key == u"ControlName" ? QStringLiteral("楼宇名称") : kCardNo;
}

QString sameKey(const TableShape& shape, const QString& key) {
    return shape.key == kCardNo ? cardNumberKey(key) : key;
}

} // namespace corvanta
