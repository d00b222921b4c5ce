#pragma once

#include "core/store/engine/store_error.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/store_error_box.h"

namespace corvanta {

// Runs one command of a window; a database failure ends the command in the
// standard error box and leaves the window as it was, so nothing typed is lost.
// True when the command ran to its end.
template <typename Command> bool guardStore(QWidget* parent, Command&& command) {
    try {
        command();
        storeAnswered();
        return true;
    } catch (const StoreError& error) {
        showStoreError(parent, error);
        return false;
    }
}

} // namespace corvanta
