#pragma once

#include "core/store/engine/database_address.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace corvanta {

// A desk's name as the server keeps it for its sessions: the server turns
// every character outside printable ASCII into '?', so the name goes as its
// UTF-8 bytes percent-encoded, which also holds no quote or ';' to escape in
// the connection's options.
QString sessionNameText(const QString& name);

// The statements whose form differs between the file's engine and the
// database server, all here; every other statement of the store is written
// once for both. The engine is the connection's.
DatabaseEngine engineOf(const QSqlDatabase& connection);

// Run once a connection is open and the database accepted: the file's log
// mode (only where it may be changed) and its foreign keys. A server's wait
// for a lock, the file's busy timeout, comes with its connection's options.
QStringList sessionStatements(DatabaseEngine engine, bool readOnly);

// Starts a transaction that holds the database's one write lock from its
// start, so a check made inside it (is this key free? which id is next?)
// still holds when its write lands, whichever desk writes at the same time.
QStringList beginWritingStatements(DatabaseEngine engine);

// Starts a transaction that only reads and sees the database as it stood at
// its first read, whatever other desks commit meanwhile; it takes no lock a
// writer would wait for.
QStringList beginSnapshotStatements(DatabaseEngine engine);

// The statement that names the database's tables, one a row: read through the
// engine, so a failure is told rather than taken for a database without any.
QString tableListQuery(DatabaseEngine engine);

// The server's tables as tableListQuery names them, a row for each column
// (table, column, 1 when a unique index keeps the column alone, else 0, and
// the schema version, null without its table), or one row without a column
// for a table that has none.
QString serverCatalogQuery();

// The statement that reads the schema version, one row and column; empty
// text when the database, which holds those tables, holds none (a server
// database before its schema).
QString schemaVersionQuery(DatabaseEngine engine, const QStringList& tables);

// Marks the database with that schema version, inside the migration's
// transaction.
QStringList markSchemaVersionStatements(DatabaseEngine engine, int version);

// The check that reads every page of a file and answers one row, "ok" or what
// is damaged; empty text on the server, which keeps its own pages whole.
QString pageCheckQuery(DatabaseEngine engine);

} // namespace corvanta
