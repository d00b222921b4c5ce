/*
 * Builds and reads the immediate floor control card. Its slot 0 is the header, a relay byte and a
 * floor bitmap.
 */
#include "core/cards/immediate_control_card.h"

#include "core/cards/card_header.h"

namespace corvanta {

CardImage BuildImmediateControlImage(const CardSettings& info, const ImmediateControlState& state) {
    return ImageWithFillerSlots(CardHeader(info, kImmediateControlCardNo, QStringLiteral("04")) +
                                (state.mainRelay ? QStringLiteral("00") : QStringLiteral("01")) +
                                FloorBitmap(FloorFlags(state.openFloors, u'0')));
}

QStringList DescribeImmediateControlCard(const CardImage& image) {
    // The header takes bytes 0 to 4 and the relay byte is byte 5, so the floor bitmap starts at
    // byte 6, where this reading begins.
    return QStringList{QStringLiteral("读取的IC卡为：立即管控卡")} +
           ControlledFloorLines(image[0], 6);
}

} // namespace corvanta
