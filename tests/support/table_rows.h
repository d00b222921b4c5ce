#pragma once

#include "core/store/tables/card_store.h"

#include <QString>

namespace corvanta {

// The rows of the desk's tables as the tests put them in a database: each
// table's rows are built here alone, so a test names only what it cares about.

inline Row withChanges(Row row, const Row& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// A device with its number and building name; the other columns take the
// table's defaults.
inline Row deviceRow(const QString& number, const QString& name) {
    return {{QStringLiteral("ControlNo"), number}, {QStringLiteral("ControlName"), name}};
}

// A device as the add window stores a new one: its times at the window's
// defaults.
inline Row addedDeviceRow(const QString& number, const QString& name) {
    return withChanges(deviceRow(number, name),
                       {{"sxtime", "5"}, {"dxtime", "1"}, {"kzqtime", "5"}, {"fkldtime", "120"}});
}

// An owner with a card number and the given columns only.
inline Row ownerRow(const QString& cardNo, const Row& columns = {}) {
    return withChanges(columns, {{QStringLiteral("卡号"), cardNo}});
}

// An owner with every plain column set, as the add window stores one, then
// the changes; no building slot unless a change names one.
inline Row fullOwnerRow(const QString& cardNo, const Row& changes = {}) {
    const Row owner{{"卡号", cardNo},
                    {"姓名", "李四"},
                    {"住址", "1-101"},
                    {"电话", "555"},
                    {"注销", "1"},
                    {"限制类型", "00"},
                    {"有效次数", "0"},
                    {"有效日期", "2099/01/01"},
                    {"收费标准", ""},
                    {"收费标志", "0"},
                    {"星期限制", "0000000"},
                    {"起始时间", "01:00:00"},
                    {"截止时间", "23:59:59"},
                    {"时段标志", "0"},
                    {"创建日期", "2026/01/02"},
                    {"创建时间", "03:04:05"},
                    {"备注信息", ""}};
    return withChanges(owner, changes);
}

// One building slot of an owner row (1..8): the building and its floor flags.
inline void setSlot(Row& owner, int slot, const QString& building, const QString& flags) {
    owner.insert(QStringLiteral("kzqname%1").arg(slot), building);
    owner.insert(QStringLiteral("lc%1").arg(slot), flags);
}

// Every building slot an owner row does not name yet, set empty, as the
// windows store them.
inline Row withEmptySlots(Row owner) {
    for (int slot = 1; slot <= 8; ++slot) {
        const QString building = QStringLiteral("kzqname%1").arg(slot);
        const QString flags = QStringLiteral("lc%1").arg(slot);
        if (!owner.contains(building))
            owner.insert(building, QString(""));
        if (!owner.contains(flags))
            owner.insert(flags, QString(""));
    }
    return owner;
}

// A property card with a card number and the given columns only.
inline Row propertyCardRow(const QString& cardNo, const Row& columns = {}) {
    return withChanges(columns, {{QStringLiteral("卡号"), cardNo}});
}

inline QString addDevice(CardStore& db, const QString& number, const QString& name) {
    return db.append(QStringLiteral("controlinfo"), deviceRow(number, name));
}
inline QString addDevice(CardStore& db, const Row& device) {
    return db.append(QStringLiteral("controlinfo"), device);
}
inline QString addOwner(CardStore& db, const QString& cardNo, const Row& columns = {}) {
    return db.append(QStringLiteral("UserIcinfo"), ownerRow(cardNo, columns));
}
inline QString addOwner(CardStore& db, const Row& owner) {
    return db.append(QStringLiteral("UserIcinfo"), owner);
}
inline QString addPropertyCard(CardStore& db, const QString& cardNo, const Row& columns = {}) {
    return db.append(QStringLiteral("wuyecard"), propertyCardRow(cardNo, columns));
}

} // namespace corvanta
