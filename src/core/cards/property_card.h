#pragma once

#include "core/reader/card_image.h"
#include "core/store/tiniinfo.h"

#include <QStringList>

namespace corvanta {

// The property card (type 03): the header and nothing else.
CardImage BuildPropertyImage(const Tiniinfo& info, const QString& cardNo);

// Two lines; nothing but the card number is shown.
QStringList DescribePropertyCard(const CardImage& image);

} // namespace corvanta
