#pragma once

#include "core/reader/card_image.h"
#include "core/store/tdm4.h"

#include <QStringList>

namespace corvanta {

// The lines the card-reading tab appends for a read image, by its type code;
// none for the property blacklist card (07) and for unknown codes.
QStringList DescribeCard(const TDM4& db, const CardImage& readImage);

// True when the image's type code is that of one of the system's cards, the
// property blacklist card included.
bool IsKnownCardType(const CardImage& image);

} // namespace corvanta
