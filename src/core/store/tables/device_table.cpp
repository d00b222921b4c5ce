/*
 * Converts device records to rows of the device table and back through one field list, and wraps
 * CardStore queries on that table. Lookups return records built by deviceFromRow, and writes build
 * their row with deviceRow. Update and remove match on the name column, so the name acts as the
 * device's key.
 */
#include "core/store/tables/device_table.h"

namespace corvanta {

namespace columns = device_columns;

QStringList device_columns::all() {
    return {kNumber, kName, kManualResponse, kAutomaticResponse, kActionResponse, kVisitorWait};
}

namespace {

// The device's fields beside their columns: the one place a row becomes a
// record and a record a row.
template <typename Device, typename Visit> void eachField(Device& device, Visit&& visit) {
    // This list and device_columns::all() name the same columns in the same order; a new field
    // reaches rows and records only through here.
    visit(columns::kNumber, device.number);
    visit(columns::kName, device.name);
    visit(columns::kManualResponse, device.manualResponse);
    visit(columns::kAutomaticResponse, device.automaticResponse);
    visit(columns::kActionResponse, device.actionResponse);
    visit(columns::kVisitorWait, device.visitorWait);
}

} // namespace

Row deviceRow(const DeviceRecord& device) {
    Row row;
    eachField(device,
              [&](const QString& column, const QString& value) { row.insert(column, value); });
    return row;
}

DeviceRecord deviceFromRow(const Row& row) {
    DeviceRecord device;
    // The id is not among the visited columns and deviceRow never writes it, so appending leaves
    // the id to the store.
    device.id = row.value(QStringLiteral("id"));
    // A column missing from the row yields an empty string.
    eachField(device, [&](const QString& column, QString& value) { value = row.value(column); });
    return device;
}

namespace {

QList<DeviceRecord> devicesOf(const QList<Row>& rows) {
    QList<DeviceRecord> devices;
    for (const Row& row : rows)
        devices << deviceFromRow(row);
    return devices;
}

} // namespace

std::optional<DeviceRecord> findDevice(const CardStore& db, DeviceKey key, const QString& text) {
    // Any key other than Name searches the number column.
    const QString& column = key == DeviceKey::Name ? columns::kName : columns::kNumber;
    const std::optional<Row> row = db.findFirst(columns::kTable, column, text);
    if (!row)
        return std::nullopt;
    return deviceFromRow(*row);
}

bool deviceNameStored(const CardStore& db, const QString& name) {
    return db.count(columns::kTable, columns::kName, name) > 0;
}

int deviceCount(const CardStore& db) {
    return db.count(columns::kTable);
}

QList<DeviceRecord> allDevices(const CardStore& db) {
    return devicesOf(db.rows(columns::kTable));
}

QStringList deviceNumbers(const CardStore& db) {
    return db.columnValues(columns::kTable, columns::kNumber);
}

QList<DeviceRecord> devicesWithNumber(const CardStore& db, const QString& number) {
    return devicesOf(db.findNumber(columns::kTable, columns::kNumber, number));
}

QList<QList<DeviceRecord>> devicesSharingNumbers(const CardStore& db) {
    QList<QList<DeviceRecord>> groups;
    // Each group of rows becomes a list of records in the same order as the store returns them.
    for (const QList<Row>& group : db.rowsSharingNumber(columns::kTable, columns::kNumber))
        groups << devicesOf(group);
    return groups;
}

QString appendDevice(CardStore& db, const DeviceRecord& device) {
    return db.append(columns::kTable, deviceRow(device));
}

int updateDevice(CardStore& db, const DeviceRecord& device) {
    // The new record's name selects the rows, so this call can change every column but the name
    // itself.
    return db.update(columns::kTable, columns::kName, device.name, deviceRow(device));
}

int removeDevice(CardStore& db, const QString& name) {
    return db.remove(columns::kTable, columns::kName, name);
}

} // namespace corvanta
