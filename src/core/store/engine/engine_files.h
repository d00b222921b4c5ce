#pragma once

#include <QString>
#include <QStringList>

namespace corvanta {

// What the engine keeps beside a database file, named by these endings after
// the file's own name ("" being the file itself): its write-ahead log, its
// shared index and its rollback journal.
const QStringList& engineFileSuffixes();

// Whether path names the database file or one the engine keeps beside it, by
// any name (a link, another spelling of the folder). Nothing but the engine
// may open these while a connection stands: record locks belong to the
// process, so closing any other descriptor of the file ends the engine's.
bool isEngineFile(const QString& databasePath, const QString& path);

// Whether the file alone holds every row: no write-ahead log and no rollback
// journal beside it. Such a file that nothing changes may be read as
// unchangeable, which takes no locks and puts no file beside it.
bool holdsAllItsRows(const QString& path);

// The name the engine opens a file by to read it as unchangeable; the
// connection needs the QSQLITE_OPEN_URI option for it.
QString unchangeableFileName(const QString& path);

} // namespace corvanta
