#pragma once

#include <QString>

namespace corvanta {

// Opens the database, asks for a login and, once one is accepted, runs the
// desk until its main window closes. An empty portFolder means ports/ beside
// the database. Returns the program's exit status.
int runDesk(const QString& databasePath, const QString& portFolder);

} // namespace corvanta
