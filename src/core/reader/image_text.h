#pragma once

#include "core/reader/card_transfer.h"

#include <QString>

namespace corvanta {

// A card image as text: one slot per line, slot 0 first, each line the slot's
// hex digits, an empty line for an empty slot. Empty slots after the last
// filled one are left out.
QString ImageToText(const TCinfo& image);

// The image of such a text; a final line break and carriage returns are
// allowed. Throws ConversionError for more than fifteen lines, a line of more
// than 32 digits or a character that is not a hex digit.
TCinfo ImageFromText(const QString& text);

} // namespace corvanta
