#pragma once

#include "core/reader/card_image.h"

#include <QIODevice>
#include <QString>

namespace corvanta {

// A card image as text: one slot per line, slot 0 first, each line the slot's
// hex digits, an empty line for an empty slot. Empty slots after the last
// filled one are left out.
QString ImageToText(const CardImage& image);

// The image of such a text; a final line break and carriage returns are
// allowed. Throws ConversionError for more than fifteen lines, a line of more
// than 32 digits or a character that is not a hex digit.
CardImage ImageFromText(const QString& text);

// Fifteen lines of 32 digits with carriage returns fit in this many bytes.
inline constexpr qint64 kMaxImageTextBytes = 1024;

// The image of the text a device holds, read without bound on what the device
// may hold: no more than kMaxImageTextBytes + 1 bytes are read. Throws
// ConversionError like ImageFromText, and for a longer text.
CardImage ReadImageText(QIODevice& device);

} // namespace corvanta
