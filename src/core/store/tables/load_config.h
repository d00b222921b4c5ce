#pragma once

#include "core/base/card_settings.h"
#include "core/store/tables/card_store.h"

namespace corvanta {

// Fills info from the config row; without a row it leaves info untouched.
// Throws StoreError when the database fails.
void LoadConfig(const CardStore& db, CardSettings& info);

} // namespace corvanta
