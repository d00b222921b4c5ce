#pragma once

#include "core/store/tdm4.h"
#include "core/store/tiniinfo.h"

namespace corvanta {

// Fills info from the config row; without a row it leaves info untouched.
// Throws StoreError when the database fails.
void LoadConfig(const TDM4& db, Tiniinfo& info);

} // namespace corvanta
