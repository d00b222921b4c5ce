#pragma once

#include "core/base/card_settings.h"

namespace corvanta {

inline constexpr int kMaxTransferSectors = 5; // fifteen image slots, three per sector
inline constexpr int kLastCardSector = 15;    // sector 0 holds the card's own data

// The port and sectors a transfer works on, checked before the port opens.
struct TransferRange {
    int port = 0;
    int firstSector = 0;
    int lastSector = 0;
};

// Throws ConversionError when ComPort is not "COMn" or the sectors are not a
// range of one to five sectors within 1..15: such a range would write past the
// image or onto sectors the card does not have.
TransferRange TransferRangeOf(const CardSettings& config);

} // namespace corvanta
