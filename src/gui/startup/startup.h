#pragma once

#include <QString>

namespace corvanta {

// The exit status of a desk whose database could not be opened or was refused.
inline constexpr int kDeskDatabaseRefused = 66;

// Shows the login window, opens the database behind it and, once a login is
// accepted, runs the desk until its main window closes. An empty portFolder
// means ports/ beside the database; an empty desk names this desk in the
// change log by the machine's host name. Returns the program's exit status.
int runDesk(const QString& databasePath, const QString& portFolder,
            const QString& desk = QString());

} // namespace corvanta
