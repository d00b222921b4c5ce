#pragma once

#include "core/base/card_settings.h"
#include "core/base/device_record.h"
#include "core/base/owner_record.h"
#include "core/reader/card_image.h"

#include <QStringList>
#include <array>
#include <optional>

namespace corvanta {

// The device number of each building slot: the number of the device the
// slot's building names, empty for a free slot or a building no device has.
using BuildingDevices = std::array<QString, kBuildingSlots>;

// Everything the owner card is made of, looked up before it is encoded. A free
// slot's floors are empty.
struct OwnerCardInputs {
    OwnerRecord owner;
    BuildingDevices devices;
};

// What the records say of a read owner card, looked up before it is
// described: the owner of its card number and the device of each slot's
// device number, none where there is no such record.
struct OwnerCardRecords {
    std::optional<OwnerRecord> holder;
    std::array<std::optional<DeviceRecord>, kBuildingSlots> devices;
};

// The device numbers a read owner card's slots name, empty for a free slot.
BuildingDevices OwnerCardDevices(const CardImage& image);

// The owner card (type 02): device numbers of the eight building slots, use
// count, expiry date, weekday-and-time window and one floor block per slot.
// A slot without a device number is left free (FF). Throws ConversionError for
// a number, date or time that does not parse.
CardImage BuildOwnerImage(const CardSettings& info, const OwnerCardInputs& inputs);

// The lines of the card-reading tab for a read owner card, naming its holder
// and its buildings from their records.
QStringList DescribeOwnerCard(const CardImage& image, const OwnerCardRecords& records);

} // namespace corvanta
