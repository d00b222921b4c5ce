#pragma once

#include "core/base/card_settings.h"
#include "core/reader/card_image.h"

#include <QStringList>

namespace corvanta {

// Slots 1 to 11 hold eight two-byte card numbers each.
inline constexpr int kBlacklistCapacity = 88;

// The owner blacklist card (type 06) for one controller, and the property
// blacklist card (type 07) for every controller. Entries after the last number
// are FF FF, the controllers' "no card number", also when the list is empty.
// Throws CardRefusal for more numbers than the card holds, since dropping some
// would leave cancelled cards working; ConversionError for a non-decimal number.
CardImage BuildOwnerBlacklistImage(const CardSettings& info, const QString& deviceNo,
                                   const QStringList& cardNos);
CardImage BuildPropertyBlacklistImage(const CardSettings& info, const QStringList& cardNos);

// Twelve lines: the card line and one line of cancelled numbers per slot.
QStringList DescribeOwnerBlacklistCard(const CardImage& image);

} // namespace corvanta
