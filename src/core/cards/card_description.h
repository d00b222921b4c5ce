#pragma once

#include "core/cards/owner_card.h"
#include "core/reader/card_image.h"

#include <QStringList>

namespace corvanta {

// The lines the card-reading tab appends for a read image, by its type code;
// none for the property blacklist card (07) and for unknown codes. An owner
// card names its holder and buildings from ownerRecords.
QStringList DescribeCard(const CardImage& readImage, const OwnerCardRecords& ownerRecords);

// True when the image's type code is that of one of the system's cards, the
// property blacklist card included.
bool IsKnownCardType(const CardImage& image);

} // namespace corvanta
