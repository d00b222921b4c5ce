#pragma once

#include "core/base/card_settings.h"
#include "core/reader/card_image.h"
#include "core/records/record_check_texts.h"
#include "core/store/tables/card_store.h"

#include <QString>
#include <QStringList>

namespace corvanta {

// The lines that compare a read card (first two bytes in card order) with the
// database as it stands. An owner card is compared with the card the owner's
// current row would give now; a property card with its row's cancellation
// state. Other card types, and a card whose first block was not read, give no
// line. Throws StoreError when the database cannot be read.
QStringList CompareCardWithRecord(const CardStore& db, const CardSettings& config,
                                  const CardImage& readImage);

inline const QString kUnfinishedWriteWarning =
    QStringLiteral("注意：该卡上次写卡未完成，卡片数据可能不完整，请重新制卡");

// What the card-reading tab and the card tool show under a read card's
// description: the unfinished-write warning when the last write logged for
// the card's serial number did not end in success (LastWriteUnfinished),
// whatever its blocks hold; the damaged-card warning when the card is not
// whole (CheckCardIntegrity, with the serial number); then the lines of
// CompareCardWithRecord.
QStringList ReadCardCheckLines(const CardStore& db, const CardSettings& config,
                               const CardImage& readImage, const QString& serial);

} // namespace corvanta
