#include "core/records/device_rules.h"

#include "core/records/suggested_number.h"
#include "core/records/whole_numbers.h"
#include "core/store/tables/device_table.h"

namespace corvanta {

namespace {

DeviceSave checkNumber(const QString& number) {
    if (number.isEmpty())
        return DeviceSave::NumberEmpty;
    if (!isDeviceNumber(number))
        return DeviceSave::NumberInvalid;
    return DeviceSave::Saved;
}

} // namespace

DeviceRecord deviceRecord(const DeviceFields& device) {
    return {QString(),
            device.ControlNo,
            device.ControlName,
            QString::number(device.manualResponse),
            QString::number(device.automaticResponse),
            QString::number(device.actionResponse),
            QString::number(device.visitorWait)};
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

QString suggestDeviceNo(const CardStore& db) {
    return suggestNumber(deviceCount(db), kDeviceSuggestionLimit,
                         [&] { return deviceNumbers(db); });
}

bool isDeviceNumber(QStringView text) {
    return isDigits(text, 1, kDeviceNoDigits) && text.toInt() >= kFirstDeviceNo &&
           text.toInt() <= kLastDeviceNo;
}

bool isDeviceSeconds(QStringView text, int last) {
    return isDigits(text, 1, 3) && text.toInt() >= kFirstDeviceSeconds && text.toInt() <= last;
}

DeviceSave addDevice(CardStore& db, const DeviceFields& device) {
    if (device.ControlName.isEmpty())
        return DeviceSave::NameEmpty;
    DeviceSave outcome = DeviceSave::Saved;
    try {
        db.transaction([&] {
            // A repeated name is told before the number, whatever the number holds.
            if (deviceNameStored(db, device.ControlName)) {
                outcome = DeviceSave::NameTaken;
                return;
            }
            outcome = checkNumber(device.ControlNo);
            if (outcome == DeviceSave::Saved)
                appendDevice(db, deviceRecord(device));
        });
    } catch (const DuplicateKeyError&) {
        // The unique key caught a name that landed after the check.
        return DeviceSave::NameTaken;
    }
    return outcome;
}

DeviceSave modifyDevice(CardStore& db, const DeviceFields& device) {
    if (const DeviceSave check = checkNumber(device.ControlNo); check != DeviceSave::Saved)
        return check;
    DeviceSave outcome = DeviceSave::Saved;
    db.transaction([&] {
        if (updateDevice(db, deviceRecord(device)) == 0)
            outcome = DeviceSave::NotFound;
    });
    return outcome;
}

std::optional<DeviceFields> loadDevice(const CardStore& db, const QString& buildingName) {
    const std::optional<DeviceRecord> device = findDevice(db, DeviceKey::Name, buildingName);
    if (!device)
        return std::nullopt;
    return DeviceFields{device->number,
                        device->name,
                        device->manualResponse.toInt(),
                        device->automaticResponse.toInt(),
                        device->actionResponse.toInt(),
                        device->visitorWait.toInt()};
}

bool deleteDevice(CardStore& db, const QString& buildingName) {
    return removeDevice(db, buildingName) > 0;
}

std::optional<QString> searchDevice(const CardStore& db, DeviceSearch condition,
                                    const QString& text) {
    const std::optional<DeviceRecord> device = findDevice(
        db, condition == DeviceSearch::ByBuildingName ? DeviceKey::Name : DeviceKey::Number, text);
    if (!device)
        return std::nullopt;
    return device->name;
}

} // namespace corvanta
