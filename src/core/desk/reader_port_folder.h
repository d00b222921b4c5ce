#pragma once

#include <QString>

namespace corvanta {

// Where this run looks up "COMn" entries: ports/ beside the database, or the
// folder given with --ports. Set once at start-up, read by every card command
// and by the reader-port scan.
inline QString ReaderPortFolder;

// The folder where ports are named: "ports" beside the database file, or in
// the working directory for a database on a server.
QString DefaultPortFolder(const QString& databasePath);

} // namespace corvanta
