#pragma once

#include "core/store/engine/store_error.h"

class QWidget;

namespace corvanta {

// Shows a database failure in the standard error box. The engine's own words
// (its English lines) go under "显示详情". A
// server found unreachable is told once, not again on each click, until a
// command has reached it once more.
void showStoreError(QWidget* parent, const StoreError& error);
// A command reached the database: the next lost connection is news again.
void storeAnswered();

} // namespace corvanta
