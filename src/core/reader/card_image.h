#pragma once

#include <QString>
#include <array>

namespace corvanta {

// The block texts of a card, one slot per data block, three per sector from the
// first configured sector on. Encoders fill slots 0 to 11 (four sectors); the
// write fills the last three itself. A read leaves every slot it read as 32
// upper-case digits with the first two bytes of slot 0 in card order, and the
// slots of failed blocks as they were.
inline constexpr int kImageSlots = 15;
inline constexpr int kEncodedSlots = 12;
inline constexpr int kBlockDigits = 32;
using CardImage = std::array<QString, kImageSlots>;

// Pads text with "F" (the filler byte FF) up to length digits.
inline QString PadWithF(const QString& text, int length) {
    return text.leftJustified(length, QLatin1Char('F'));
}

// An image whose slot 0 is given and whose slots 1 to 11 carry only FF.
inline CardImage ImageWithFillerSlots(const QString& slot0) {
    CardImage image;
    image[0] = slot0;
    for (int slot = 1; slot < kEncodedSlots; ++slot)
        image[slot] = PadWithF(QString(), kBlockDigits);
    return image;
}

} // namespace corvanta
