#pragma once

#include "core/cards/card_image.h"
#include "core/store/tdm4.h"

#include <QStringList>

namespace corvanta {

// The lines the card-reading tab appends for a read image, by its type code;
// none for the property blacklist card (07) and for unknown codes.
QStringList DescribeCard(const TDM4& db, const CardImage& readImage);

} // namespace corvanta
