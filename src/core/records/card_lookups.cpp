/*
 * Loads the owner and device rows that card building and card description need, turning a missing
 * owner or device into a CardRefusal. LoadOwnerCardInputs starts from LoadOwnerRecord and adds the
 * device number of each filled building slot. The database-bound DescribeCard looks up an owner
 * card's holder and matches its slots against a single read of all devices, then hands these
 * records to the DescribeCard that takes no database.
 */
#include "core/records/card_lookups.h"

#include "core/cards/card_description.h"
#include "core/cards/card_header.h"
#include "core/cards/card_refusal.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/owner_table.h"

#include <algorithm>

namespace corvanta {

OwnerRecord LoadOwnerRecord(const CardStore& db, const QString& cardNo) {
    std::optional<OwnerRecord> owner = findOwner(db, cardNo.trimmed());
    // An owner row whose card number is empty is refused just as a missing one is.
    if (!owner || owner->cardNo.isEmpty())
        throw CardRefusal(QStringLiteral("业主信息出现异常！错误:卡号为空值"));
    // A slot without a building has its floors dropped, so a floor column left behind never
    // reaches a card.
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        if (owner->buildings[slot].isEmpty())
            owner->floors[slot].clear();
    }
    return *owner;
}

OwnerCardInputs LoadOwnerCardInputs(const CardStore& db, const QString& cardNo) {
    OwnerCardInputs inputs{LoadOwnerRecord(db, cardNo), {}};
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        const QString& building = inputs.owner.buildings[slot];
        if (building.isEmpty())
            continue;
        // A building with no device row leaves that slot's device empty rather than refusing the
        // card.
        if (const auto device = findDevice(db, DeviceKey::Name, building))
            inputs.devices[slot] = device->number;
    }
    return inputs;
}

DeviceRecord LoadDeviceRecord(const CardStore& db, const QString& buildingName) {
    const std::optional<DeviceRecord> device = findDevice(db, DeviceKey::Name, buildingName);
    if (!device)
        throw CardRefusal(QStringLiteral("未找到楼宇“%1”的设备信息，未制卡！").arg(buildingName));
    return *device;
}

QStringList DescribeCard(const CardStore& db, const CardImage& readImage) {
    OwnerCardRecords records;
    if (TypeCode(readImage) == u"02") {
        records.holder = findOwner(db, CardNumberText(readImage));
        const BuildingDevices devices = OwnerCardDevices(readImage);
        // One read of the devices serves every slot: on a server each read
        // is a round trip. A slot's device is the first with its number.
        const bool anyDevice = std::any_of(devices.begin(), devices.end(),
                                           [](const QString& number) { return !number.isEmpty(); });
        // A card naming no device needs no device read at all, and every slot then stays without a
        // record.
        const QList<DeviceRecord> stored = anyDevice ? allDevices(db) : QList<DeviceRecord>();
        for (int slot = 0; slot < kBuildingSlots; ++slot) {
            const auto device =
                std::find_if(stored.begin(), stored.end(), [&](const DeviceRecord& record) {
                    return !devices[slot].isEmpty() && record.number == devices[slot];
                });
            if (device != stored.end())
                records.devices[slot] = *device;
        }
    }
    return DescribeCard(readImage, records);
}

} // namespace corvanta
