#include "core/records/device_rules.h"

#include "core/records/suggested_number.h"
#include "core/records/whole_numbers.h"
#include "core/store/tdm4.h"

namespace corvanta {

namespace {

const QString kTable = QStringLiteral("controlinfo");
const QString kName = QStringLiteral("ControlName");
const QString kNumber = QStringLiteral("ControlNo");

DeviceSave checkNumber(const QString& number) {
    if (number.isEmpty())
        return DeviceSave::NumberEmpty;
    if (!isDeviceNumber(number))
        return DeviceSave::NumberInvalid;
    return DeviceSave::Saved;
}

} // namespace

Row deviceColumns(const DeviceFields& device) {
    return {{kNumber, device.ControlNo},
            {kName, device.ControlName},
            {QStringLiteral("sxtime"), QString::number(device.sxtime)},
            {QStringLiteral("dxtime"), QString::number(device.dxtime)},
            {QStringLiteral("kzqtime"), QString::number(device.kzqtime)},
            {QStringLiteral("fkldtime"), QString::number(device.fkldtime)}};
}

QString deviceSaveWarning(DeviceSave outcome) {
    switch (outcome) {
    case DeviceSave::NameEmpty:
        return QStringLiteral("楼宇名称不能为空，请添加!");
    case DeviceSave::NumberEmpty:
        return QStringLiteral("设备编号不能为空值，请添加!");
    case DeviceSave::NumberInvalid:
        return QStringLiteral("设备编号只能是%1到%2之间的整数，请修改!")
            .arg(kFirstDeviceNo)
            .arg(kLastDeviceNo);
    case DeviceSave::NameTaken:
        return QStringLiteral("楼宇名称不能重名，请修改!");
    case DeviceSave::Saved:
    case DeviceSave::NotFound:
        break;
    }
    return QString();
}

QString suggestDeviceNo(const TDM4& db) {
    return suggestNumber(db, kTable, kNumber, kDeviceSuggestionLimit);
}

bool isDeviceNumber(QStringView text) {
    return isDigits(text, 1, kDeviceNoDigits) && text.toInt() >= kFirstDeviceNo &&
           text.toInt() <= kLastDeviceNo;
}

bool isDeviceSeconds(QStringView text, int last) {
    return isDigits(text, 1, 3) && text.toInt() >= kFirstDeviceSeconds && text.toInt() <= last;
}

DeviceSave addDevice(TDM4& db, const DeviceFields& device) {
    if (device.ControlName.isEmpty())
        return DeviceSave::NameEmpty;
    DeviceSave outcome = DeviceSave::Saved;
    try {
        db.transaction([&] {
            // A repeated name is told before the number, whatever the number holds.
            if (db.count(kTable, kName, device.ControlName) > 0) {
                outcome = DeviceSave::NameTaken;
                return;
            }
            outcome = checkNumber(device.ControlNo);
            if (outcome == DeviceSave::Saved)
                db.append(kTable, deviceColumns(device));
        });
    } catch (const DuplicateKeyError&) {
        // The unique key caught a name that landed after the check.
        return DeviceSave::NameTaken;
    }
    return outcome;
}

DeviceSave modifyDevice(TDM4& db, const DeviceFields& device) {
    if (const DeviceSave check = checkNumber(device.ControlNo); check != DeviceSave::Saved)
        return check;
    DeviceSave outcome = DeviceSave::Saved;
    db.transaction([&] {
        if (db.update(kTable, kName, device.ControlName, deviceColumns(device)) == 0)
            outcome = DeviceSave::NotFound;
    });
    return outcome;
}

std::optional<DeviceFields> loadDevice(const TDM4& db, const QString& buildingName) {
    const std::optional<Row> row = db.findFirst(kTable, kName, buildingName);
    if (!row)
        return std::nullopt;
    return DeviceFields{row->value(kNumber),
                        row->value(kName),
                        row->value(QStringLiteral("sxtime")).toInt(),
                        row->value(QStringLiteral("dxtime")).toInt(),
                        row->value(QStringLiteral("kzqtime")).toInt(),
                        row->value(QStringLiteral("fkldtime")).toInt()};
}

bool deleteDevice(TDM4& db, const QString& buildingName) {
    return db.remove(kTable, kName, buildingName) > 0;
}

std::optional<QString> searchDevice(const TDM4& db, DeviceSearch condition, const QString& text) {
    const QString column = condition == DeviceSearch::ByBuildingName ? kName : kNumber;
    const std::optional<Row> row = db.findFirst(kTable, column, text);
    if (!row)
        return std::nullopt;
    return row->value(kName);
}

} // namespace corvanta
