#pragma once

#include "core/base/desk_error.h"

namespace corvanta {

// A card that must not be made from what was given (a missing record, a list
// the card cannot hold, a choice not made). The command shows the message and
// writes nothing.
class CardRefusal : public DeskError {
public:
    using DeskError::DeskError;
};

} // namespace corvanta
