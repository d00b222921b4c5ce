#pragma once

#include "shell/message_box.h"
#include "store/store_error.h"

namespace corvanta {

// Runs one command of a window; a database failure ends the command with the
// standard error box and the program carries on with whatever was done.
template <typename Command> void guardStore(QWidget* parent, Command&& command) {
    try {
        command();
    } catch (const StoreError& error) {
        MessageBox::error(parent, error.message());
    }
}

} // namespace corvanta
