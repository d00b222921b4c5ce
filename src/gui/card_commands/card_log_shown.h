#pragma once

#include "core/records/card_log.h"

namespace corvanta {

// A card log row as its window shows and exports it: the result in words.
// The stored row, and the card tool's output, keep the code.
CardLogEntry CardLogEntryAsShown(CardLogEntry entry);

} // namespace corvanta
