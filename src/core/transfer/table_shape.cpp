/*
 * Describes each transferable table as its files hold it, and reads a whole table back in that
 * form. shapeOf builds each table's shape once, on first call, from that table's column lists and
 * row rules. The TableShape constructor maps every column name to its file position so that rows
 * can be looked up by name. fileRowsOf reads the stored columns in file order and rewrites owner
 * floor flags as floor lists, while keyLabel and sameKey give the wording and the matching form of
 * a shape's key.
 */
#include "core/transfer/table_shape.h"

#include "core/base/floor_list.h"
#include "core/records/device_rules.h"
#include "core/records/owner_rules.h"
#include "core/records/property_rules.h"
#include "core/records/shared_card_numbers.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/owner_table.h"
#include "core/store/tables/property_card_table.h"
#include "core/transfer/row_checks.h"

namespace corvanta {

namespace {

// The file spells an owner's slots name and floors side by side.
QStringList ownerFileColumns() {
    // Drops the last 2 * kBuildingSlots names of owner_columns::all(); with 20 names and 4 slots,
    // mid(0, 12) keeps the first 12, and the loop adds the eight slot columns back.
    QStringList columns =
        owner_columns::all().mid(0, owner_columns::all().size() - 2 * kBuildingSlots);
    // The slots return pairwise, so each building's name column is directly followed by its floors
    // column; fileRowsOf steps through the fields relying on this pairing.
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        columns << owner_columns::building(slot) << owner_columns::floors(slot);
    return columns;
}

} // namespace

TableShape::TableShape(QString tableName, QString keyColumn, QStringList fileColumns,
                       QStringList requiredColumns, NewRow newRow, RowCheck rowCheck)
    : table(std::move(tableName)), key(std::move(keyColumn)), columns(std::move(fileColumns)),
      required(std::move(requiredColumns)), fresh(newRow), check(rowCheck) {
    // A column named twice keeps its later index, since QHash::insert replaces the earlier one.
    for (qsizetype i = 0; i < columns.size(); ++i)
        positions.insert(columns[i], i);
}

// The shapes are function-local statics, built on first use and kept for the program's run, so the
// returned references stay valid.
const TableShape& shapeOf(TransferTable table) {
    // A device row is keyed by its name, and a file must hold both its number and its name.
    static const TableShape devices{device_columns::kTable,
                                    device_columns::kName,
                                    device_columns::all(),
                                    {device_columns::kNumber, device_columns::kName},
                                    [] { return deviceRow(deviceRecord(DeviceFields{})); },
                                    checkDeviceRow};
    static const TableShape owners{owner_columns::kTable,
                                   owner_columns::kCardNo,
                                   ownerFileColumns(),
                                   {owner_columns::kCardNo, owner_columns::kName},
                                   [] { return ownerRow(ownerRecord(OwnerFields{})); },
                                   checkOwnerRow};
    static const TableShape property{
        property_card_columns::kTable,
        property_card_columns::kCardNo,
        property_card_columns::all(),
        {property_card_columns::kCardNo, property_card_columns::kHolderName},
        [] { return propertyCardRow(newPropertyCard(PropertyFields{})); },
        checkPropertyRow};
    // Any value other than Devices or Owners falls through to the property-card shape, so a shape
    // is always returned.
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

QList<QStringList> fileRowsOf(const CardStore& db, TransferTable table) {
    const TableShape& shape = shapeOf(table);
    // The store is asked for exactly the file's columns, in file order, which is the order
    // fileRowsOf promises.
    QList<QStringList> rows = db.columnsOf(shape.table, shape.columns);
    if (table == TransferTable::Owners) {
        // From this index on, the fields run name, floors, name, floors, so stepping by two visits
        // each name, and name + 1 is its floors.
        const qsizetype firstSlot = shape.columns.indexOf(owner_columns::building(0));
        // A free slot has no floors, whatever its floor column holds.
        for (QStringList& fields : rows)
            for (qsizetype name = firstSlot; name < fields.size(); name += 2)
                fields[name + 1] =
                    fields[name].isEmpty() ? QString() : floorListFromFlags(fields[name + 1]);
    }
    return rows;
}

QString keyLabel(const TableShape& shape) {
    // A card number is named as the file's column names it.
    return shape.key == device_columns::kName ? QStringLiteral("楼宇名称") : shape.key;
}

// Device names are compared exactly as typed; only card keys pass through cardNumberKey.
QString sameKey(const TableShape& shape, const QString& key) {
    return shape.key == device_columns::kName ? key : cardNumberKey(key);
}

} // namespace corvanta
