/*
 * Reads the main window's lists afresh from their tables, each entry the texts of its columns, and
 * puts a property card's cancel state in words. Owner entries come whole from ownerListRows.
 * Property entries are built one per card by propertyListEntry. Each device list comes from its
 * own allDevices read.
 */
#include "core/records/list_entries.h"

#include "core/records/property_rules.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/owner_table.h"

namespace corvanta {

QString cancelledInWords(const QString& state) {
    if (state == u"0")
        return QStringLiteral("否");
    if (state == u"1")
        return QStringLiteral("是");
    return QString();
}

QList<QStringList> ownerListEntries(const CardStore& db) {
    return ownerListRows(db);
}

QList<QStringList> propertyListEntries(const CardStore& db) {
    QList<QStringList> entries;
    for (const PropertyCardRecord& card : allPropertyCards(db))
        entries << propertyListEntry(card);
    return entries;
}

QStringList deviceNames(const CardStore& db) {
    QStringList names;
    for (const DeviceRecord& device : allDevices(db))
        names << device.name;
    return names;
}

QList<QStringList> deviceEntries(const CardStore& db) {
    QList<QStringList> entries;
    for (const DeviceRecord& device : allDevices(db))
        entries << QStringList{device.number, device.name};
    return entries;
}

} // namespace corvanta
