#pragma once

#include "core/base/card_settings.h"
#include "core/reader/card_image.h"

#include <QStringList>
#include <array>

namespace corvanta {

// The five boxes of the clear-card tab in their order: timed control card 1,
// timed control card 2, owner blacklist, property blacklist, all floors.
using ClearCardItems = std::array<bool, 5>;

// The clear card (type 08): bytes 8 to 12 are 11 for a ticked item, FF not.
CardImage BuildClearImage(const CardSettings& info, const ClearCardItems& items);

// The card line and one line per item marked 11.
QStringList DescribeClearCard(const CardImage& image);

} // namespace corvanta
