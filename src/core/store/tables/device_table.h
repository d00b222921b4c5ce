#pragma once

#include "core/base/device_record.h"
#include "core/store/tables/card_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvanta {

// The stored names of the device table; nothing outside the store spells them.
namespace device_columns {
inline const QString kTable = QStringLiteral("controlinfo");
inline const QString kNumber = QStringLiteral("ControlNo");
inline const QString kName = QStringLiteral("ControlName"); // the building, unique
inline const QString kManualResponse = QStringLiteral("sxtime");
inline const QString kAutomaticResponse = QStringLiteral("dxtime");
inline const QString kActionResponse = QStringLiteral("kzqtime");
inline const QString kVisitorWait = QStringLiteral("fkldtime");
// Every column in stored order.
QStringList all();
} // namespace device_columns

// The field a device search compares with its text.
enum class DeviceKey { Name, Number };

// The first device whose field equals text exactly.
std::optional<DeviceRecord> findDevice(const CardStore& db, DeviceKey key, const QString& text);
bool deviceNameStored(const CardStore& db, const QString& name);
int deviceCount(const CardStore& db);
// Every device in table order; the numbers as stored, for a suggestion.
QList<DeviceRecord> allDevices(const CardStore& db);
QStringList deviceNumbers(const CardStore& db);
// The devices whose number is the whole number `number` stands for, with
// whatever leading zeros (CardStore::findNumber).
QList<DeviceRecord> devicesWithNumber(const CardStore& db, const QString& number);
// Every group of devices whose numbers are one number, written alike or apart.
QList<QList<DeviceRecord>> devicesSharingNumbers(const CardStore& db);

// Appends the device (its id is ignored) and returns the new row's id.
QString appendDevice(CardStore& db, const DeviceRecord& device);
// Rewrites every column of the devices named device.name; returns how many.
int updateDevice(CardStore& db, const DeviceRecord& device);
int removeDevice(CardStore& db, const QString& name);

// The device as a row by column name, and back: for the import and export,
// whose files hold the stored columns.
Row deviceRow(const DeviceRecord& device);
DeviceRecord deviceFromRow(const Row& row);

} // namespace corvanta
