#pragma once

#include "core/records/card_log.h"

namespace corvanta {

// A card log row as its window shows and exports it: the result in words and
// the time with the date written as everywhere else on the desk (2026/11/13
// 08:05:00). The stored row, and the card tool's output, keep the code and
// the stored form.
CardLogEntry CardLogEntryAsShown(CardLogEntry entry);

} // namespace corvanta
