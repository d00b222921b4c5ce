#pragma once

#include <QString>

namespace corvanta {

// Opens the database, asks for a login and, once one is accepted, runs the
// desk until its main window closes. Returns the program's exit status.
int runDesk(const QString& databasePath);

} // namespace corvanta
