#pragma once

#include "core/reader/reader_frames.h"

#include <QString>

namespace corvanta {

// A card's serial number as the card log and the checks of a read keep it:
// eight upper-case hex digits, the bytes in the order the reader sent them.
QString SerialText(const CardSerial& serial);

// The last block of the fifth sector a write leaves on the card of this serial
// number: the check bytes A, B and C, then thirteen FF bytes, as 32 hex
// digits. Empty for a text that is not a serial number.
QString SerialCheckBlock(const QString& serialText);

} // namespace corvanta
