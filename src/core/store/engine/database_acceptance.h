#pragma once

#include "core/store/engine/table_schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace corvanta {

// Whether a file is a database of the schema this program can use, asked the one way
// by opening (the desk and the card tool) and by restore. A refusal is told in
// words without the file's name: each caller says what it could not do with
// which file.

// Why the file at path can be no card database, told without opening it: a
// descriptor of this process's own, once closed, would end the locks the
// engine holds on the file. Missing, not a file, or empty; empty text when it
// may be opened.
QString refusalBeforeOpening(const QString& path);

// Why the file open on connection cannot be used: not a database, damaged,
// missing a table or column its version holds, newer than this program, or
// holding a unique key twice. Empty text when it can. Only reads, through the
// engine. Throws StoreError when the engine fails for another reason (another
// program holding the file past the wait, say), ServerUnreachableError when
// the connection is lost: a database not read to its end is judged by none
// of its refusals.
QString refusalOfOpenFile(const DatabaseSchema& schema, const QSqlDatabase& connection,
                          const QString& path);

// What opening read of a database besides its refusal: whether it holds no
// table at all, and the schema version it is marked with.
struct DatabaseReading {
    bool empty = false;
    int version = 0;
};

// refusalOfOpenFile's, for a file or a server's database, telling what it
// read too. A server tells its tables, their columns and their unique indexes
// in one statement, and a key its own unique index keeps is not looked at for
// repeats.
QString refusalOfOpenDatabase(const DatabaseSchema& schema, const QSqlDatabase& connection,
                              const QString& path, DatabaseReading& reading);

// Why the file open on connection cannot replace the database's rows although
// it is a card database: it holds no settings. (Opening such a file is
// allowed: its settings were emptied by someone who may do so.) Empty text when
// it holds them. Throws StoreError.
QString missingSettingsRefusal(const DatabaseSchema& schema, const QSqlDatabase& connection,
                               const QString& path);

// The tables of the database open on connection. Throws StoreError, or
// ServerUnreachableError for a connection lost on the way.
QStringList storedTables(const QSqlDatabase& connection, const QString& path);

// The schema version the file open on connection is marked with; 0 for a
// file from before versions were counted. Throws StoreError.
int fileSchemaVersion(const QSqlDatabase& connection, const QString& path);

} // namespace corvanta
