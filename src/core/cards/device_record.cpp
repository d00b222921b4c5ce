#include "core/cards/device_record.h"

#include "core/cards/card_refusal.h"
#include "core/store/device_table.h"

namespace corvanta {

// Looks up a device row by its name and copies the six fields the setting card uses. When the name
// matches no row, the card is refused.
TDeviceinfo LoadDeviceRecord(const TDM4& db, const QString& buildingName) {
    const std::optional<DeviceRecord> device = findDevice(db, DeviceKey::Name, buildingName);
    if (!device)
        throw CardRefusal(QStringLiteral("未找到楼宇“%1”的设备信息，未制卡！").arg(buildingName));
    return {device->number,         device->name,
            device->manualResponse, device->automaticResponse,
            device->actionResponse, device->visitorWait};
}

} // namespace corvanta
