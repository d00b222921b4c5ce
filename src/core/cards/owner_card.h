#pragma once

#include "core/cards/owner_record.h"
#include "core/reader/card_image.h"
#include "core/store/tdm4.h"
#include "core/store/tiniinfo.h"

#include <QStringList>

namespace corvanta {

// The owner card (type 02): device numbers of the eight building slots, use
// count, expiry date, weekday-and-time window and one floor block per slot.
// A slot without a device number is left free (FF). Throws ConversionError for
// a number, date or time that does not parse.
CardImage BuildOwnerImage(const Tiniinfo& info, const OwnerCardInputs& inputs);

// The lines of the card-reading tab for a read owner card; the holder and the
// buildings are looked up in the database.
QStringList DescribeOwnerCard(const TDM4& db, const CardImage& image);

} // namespace corvanta
