#pragma once

#include <QList>
#include <QStringList>

namespace corvanta {

class CardStore;

// A property card's `注销状态` as the list shows it: "0" in service is "否",
// "1" cancelled is "是", anything else blank.
QString cancelledInWords(const QString& state);

// The rows the main window's lists show, read afresh from their tables in
// table order; each entry holds the texts of the list's columns.

// Owner list: 卡号, 姓名, 住址 of every `UserIcinfo` row.
QList<QStringList> ownerListEntries(const CardStore& db);
// Property-card list: 卡号, 持卡人姓名, 持卡人电话, 所属部门, cancelled in words, 备注.
QList<QStringList> propertyListEntries(const CardStore& db);
// Device names (`ControlName`) of every `controlinfo` row.
QStringList deviceNames(const CardStore& db);
// Blacklist building list: `ControlNo`, `ControlName` of every `controlinfo` row.
QList<QStringList> deviceEntries(const CardStore& db);

} // namespace corvanta
