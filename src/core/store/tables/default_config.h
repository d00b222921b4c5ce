#pragma once

#include "core/store/tables/card_store.h"

namespace corvanta {

// The configuration a new database file starts with: community 1, card
// sectors 1 to 4, the key code of blank cards, the first serial port.
Row defaultConfigRow();

} // namespace corvanta
