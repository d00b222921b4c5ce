/*
 * Writes the ten-digit header that all cards share, and reads its fields back from slot 0 of a
 * read image.
 */
#include "core/cards/card_header.h"

#include "core/reader/codecs.h"

namespace corvanta {

QString CardHeader(const CardSettings& info, const QString& cardNo, const QString& typeCode) {
    return DecToHex(info.communityNumber, 4) + DecToHex(cardNo, 4) + typeCode;
}

QString BytePair(const QString& block, int byte) {
    return block.mid(2 * byte, 2);
}

QString TypeCode(const CardImage& image) {
    return BytePair(image[0], 4);
}

QString CardNumberText(const CardImage& image) {
    return HexToDecText(image[0].mid(4, 4));
}

int CommunityNumber(const CardImage& image) {
    // Bytes 0 and 1 are swapped before parsing, so a slot 0 starting "3412" gives 0x1234, which is
    // 4660.
    return HexDigitsToInt(BytePair(image[0], 1) + BytePair(image[0], 0));
}

} // namespace corvanta
