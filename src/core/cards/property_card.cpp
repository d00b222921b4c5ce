/*
 * Encodes and reads back the property card, whose only content is the header with type 03, padded
 * with F to a full block.
 */
#include "core/cards/property_card.h"

#include "core/cards/card_header.h"

namespace corvanta {

CardImage BuildPropertyImage(const CardSettings& info, const QString& cardNo) {
    return ImageWithFillerSlots(
        PadWithF(CardHeader(info, cardNo, QStringLiteral("03")), kBlockDigits));
}

QStringList DescribePropertyCard(const CardImage& image) {
    return {QStringLiteral("读取的IC卡为：物业卡"),
            QStringLiteral("IC卡编号为：") + CardNumberText(image)};
}

} // namespace corvanta
