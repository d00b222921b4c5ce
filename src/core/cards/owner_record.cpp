/*
 * Reads an owner's row by card number into the shape the owner card is encoded from, then resolves
 * each building slot's name to a device number. LoadOwnerCardInputs calls LoadOwnerRecord first,
 * so any refusal happens before a device is looked up.
 */
#include "core/cards/owner_record.h"

#include "core/cards/card_refusal.h"
#include "core/store/device_table.h"

namespace corvanta {

Tuserinfo LoadOwnerRecord(const TDM4& db, const QString& cardNo) {
    // The number is trimmed here, so a card number typed with spaces still finds its owner; a row
    // whose card number is empty is refused just as a missing row is.
    const std::optional<OwnerRecord> record = findOwner(db, cardNo.trimmed());
    if (!record || record->cardNo.isEmpty())
        throw CardRefusal(QStringLiteral("业主信息出现异常！错误:卡号为空值"));

    Tuserinfo owner;
    owner.CardNo = record->cardNo;
    owner.username = record->name;
    owner.phone = record->tel;
    owner.address = record->address;
    owner.sfflag = record->chargeFlag;
    owner.sftype = record->limitType;
    owner.sfstd = record->chargeStandard;
    owner.cishu = record->uses;
    owner.sdflag = record->windowFlag;
    owner.Edate = record->expiry;
    owner.cweek = record->weekMask;
    owner.Stime = record->startTime;
    owner.Etime = record->endTime;
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        // A free slot has no floors, whatever its floor column still holds.
        if (record->buildings[slot].isEmpty())
            continue;
        owner.Ucname[slot] = record->buildings[slot];
        owner.Ufloor[slot] = record->floors[slot];
    }
    return owner;
}

OwnerCardInputs LoadOwnerCardInputs(const TDM4& db, const QString& cardNo) {
    OwnerCardInputs inputs{LoadOwnerRecord(db, cardNo), {}};
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        const QString& building = inputs.owner.Ucname[slot];
        if (building.isEmpty())
            continue;
        // A building that no device of that name has keeps its entry empty, the same as a free
        // slot.
        if (const auto device = findDevice(db, DeviceKey::Name, building))
            inputs.devices[slot] = device->number;
    }
    return inputs;
}

} // namespace corvanta
