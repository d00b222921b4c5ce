#pragma once

#include "core/base/card_settings.h"
#include "core/reader/card_image.h"

#include <QStringList>

namespace corvanta {

// The property card (type 03): the header and nothing else.
CardImage BuildPropertyImage(const CardSettings& info, const QString& cardNo);

// Two lines; nothing but the card number is shown.
QStringList DescribePropertyCard(const CardImage& image);

} // namespace corvanta
