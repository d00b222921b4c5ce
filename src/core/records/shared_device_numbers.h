#pragma once

#include "core/store/tables/card_store.h"

#include <QString>
#include <optional>

namespace corvanta {

// A device number names one elevator controller, and a card names its
// buildings by that number: two buildings with one number would let a card
// for one open the other's floors, and a read card would name either. Like a
// card number, it is a number, not the text it was typed as: 7, 07 and 007
// are one controller.

// The first building in table order, other than buildingName, whose device
// number is the same number as number.
std::optional<QString> otherBuildingOfNumber(const CardStore& db, const QString& number,
                                             const QString& buildingName);

// The warning the desk gives once at start-up for a file whose buildings
// already share a device number; empty when none do.
QString sharedDeviceNumbersWarning(const CardStore& db);

} // namespace corvanta
