#pragma once

#include "core/base/record_limits.h"
#include "core/records/other_desk_edits.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/device_table.h"

#include <QString>
#include <optional>

namespace corvanta {

class CardStore;

// One row of `controlinfo` as the device windows edit it.
struct DeviceFields {
    QString ControlNo;
    QString ControlName;
    int manualResponse = 5;
    int automaticResponse = 1;
    int actionResponse = 5;
    int visitorWait = 120;
    // The row as loadDevice read it: a modify stores only what was changed
    // since, beside what other desks changed. Without it a modify writes over
    // the stored row.
    std::optional<DeviceRecord> opened = {};
};

enum class DeviceSave {
    Saved,
    NameEmpty,     // "楼宇名称不能为空，请添加!"
    NumberEmpty,   // "设备编号不能为空值，请添加!"
    NumberInvalid, // not a whole number kFirstDeviceNo..kLastDeviceNo
    NameTaken,     // "楼宇名称不能重名，请修改!"
    NumberTaken,   // another building's device number is the same number
    NotFound,      // modify: no device of that name
    Conflict,      // modify: a field changed here was changed by another desk too
};

// What a save came to, and for NumberTaken the building holding the number.
// A modify tells what it found of the other desks' changes.
struct DeviceSaveResult {
    DeviceSave outcome = DeviceSave::Saved;
    QString numberHolder;
    OtherDeskEdits otherDesks = {};
};

enum class DeviceSearch { ByBuildingName, ByDeviceNo };

// The warning a window shows for a refused save of device; empty for Saved,
// NotFound and Conflict, which show nothing.
QString deviceSaveWarning(const DeviceSaveResult& result, const DeviceFields& device);
// The refusal of a device number, as typed, that holder's device number is too.
QString deviceNumberTakenWarning(const QString& number, const QString& holder);

QString suggestDeviceNo(const CardStore& db);

// The row a save stores for the device; a new device of the add window, whose
// times start at the defaults above, is deviceRecord(DeviceFields{}).
DeviceRecord deviceRecord(const DeviceFields& device);

// A whole number kFirstDeviceNo..kLastDeviceNo of at most kDeviceNoDigits digits.
bool isDeviceNumber(QStringView text);
// A response time of the device, whole seconds kFirstDeviceSeconds..last.
bool isDeviceSeconds(QStringView text, int last);

// Checks and appends in one transaction, so a name or number taken meanwhile
// is refused rather than stored twice. Throws StoreError on a database failure.
DeviceSaveResult addDevice(CardStore& db, const DeviceFields& device);
// Changes the number and the times of the device named device.ControlName;
// its own number is no other building's. Fields another desk changed since
// device.opened keep that desk's values; one changed on both refuses the save.
DeviceSaveResult modifyDevice(CardStore& db, const DeviceFields& device);
std::optional<DeviceFields> loadDevice(const CardStore& db, const QString& buildingName);
// False when no device has that name. Owners naming the building keep it.
bool deleteDevice(CardStore& db, const QString& buildingName);
// What the desks changed of the device since a list that took the mark showed
// it with this number, or that it is gone.
OtherDeskEdits deviceChangedSinceShown(const CardStore& db, qint64 mark,
                                       const QString& buildingName, const QString& deviceNo);
// The building name of the first device in table order whose column equals text.
std::optional<QString> searchDevice(const CardStore& db, DeviceSearch condition,
                                    const QString& text);

} // namespace corvanta
