#pragma once

#include "core/base/card_settings.h"
#include "core/reader/card_image.h"

#include <QString>
#include <QStringList>

namespace corvanta {

inline const QString kDamagedCardWarning =
    QStringLiteral("注意：卡片数据不完整或已损坏，请重新制卡");

// The warning lines for a read image (first two bytes in card order) that
// breaks what every correctly written card of its type holds: check bytes,
// fixed filler bytes, the card numbers its type may carry and, for a range of
// five sectors, the write's own fifth sector, whose check bytes must be those
// of the card's serial number when the read got it (SerialText). Only the
// slots of the range are judged; a slot of the range that the read could not
// fill counts as torn.
// Layouts older desks wrote (an empty blacklist as zero bytes, a timed card
// without a mode) are correct cards. Empty for a correct card and for an image
// whose type code is not one of the system's cards.
QStringList CheckCardIntegrity(const CardImage& readImage, int sectorCount,
                               const QString& serial = QString());

// The same for the sector range of the configuration.
QStringList CheckCardIntegrity(const CardImage& readImage, const CardSettings& config,
                               const QString& serial = QString());

// The number of sectors of the configured range; a range the configuration
// cannot mean counts as four sectors, the range the formats are laid out for.
int RangeSectorCount(const CardSettings& config);

} // namespace corvanta
