/*
 * Encodes the clear card's five ticked items into slot 0, and lists the ticked items when such a
 * card is read.
 */
#include "core/cards/clear_card.h"

#include "core/cards/card_header.h"

namespace corvanta {

CardImage BuildClearImage(const CardSettings& info, const ClearCardItems& items) {
    // The header plus six F digits fills bytes 0 to 7, so item 1 lands in byte 8, where the
    // describer looks. Ticking only the first box gives 11FFFFFFFF in bytes 8 to 12.
    QString slot0 = CardHeader(info, kClearCardNo, QStringLiteral("08")) + QStringLiteral("FFFFFF");
    for (bool ticked : items)
        slot0 += ticked ? QStringLiteral("11") : QStringLiteral("FF");
    return ImageWithFillerSlots(PadWithF(slot0, kBlockDigits));
}

QStringList DescribeClearCard(const CardImage& image) {
    static const char16_t* const kItemLines[] = {
        u"功能项：清除定时开放卡1信息", u"功能项：清除定时开放卡2信息", u"功能项：清除黑名单1信息",
        u"功能项：清除黑名单2信息", u"功能项：取消所有楼层开放状态"};
    QStringList lines{QStringLiteral("读取的IC卡为：清零卡")};
    for (int item = 0; item < 5; ++item) {
        if (BytePair(image[0], 8 + item) == u"11")
            lines << QString::fromUtf16(kItemLines[item]);
    }
    return lines;
}

} // namespace corvanta
