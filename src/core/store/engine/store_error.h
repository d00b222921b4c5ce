#pragma once

#include "core/base/desk_error.h"

namespace corvanta {

// A database failure, carrying the database layer's own text; commands catch it
// and show it in the standard error box, then carry on.
class StoreError : public DeskError {
public:
    using DeskError::DeskError;
};

// A write refused because its row would repeat a unique key (a building name,
// a card number, a user name), typically one another desk stored meanwhile.
class DuplicateKeyError : public StoreError {
public:
    using StoreError::StoreError;
};

// The database server cannot be reached, or the connection to it was lost
// (the server stopped, the network dropped); a transaction under way went
// with it. The next command opens a new connection.
class ServerUnreachableError : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace corvanta
