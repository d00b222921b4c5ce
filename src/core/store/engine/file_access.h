#pragma once

#include <QString>

namespace corvanta {

// Whether this process may change the file or folder at path: the system
// allows it, and, for the superuser, whom the system lets write anything, the
// mode grants writing to someone. A file marked read-only by its mode is left
// unchanged by every user.
bool mayChange(const QString& path);

} // namespace corvanta
