#pragma once

#include <QSqlError>
#include <QString>

namespace corvanta {

// The file engine's primary result code of a failure (its extended code
// without the detail bits); 0 for the server's failures, which come as
// five-character SQLSTATE codes.
int enginePrimaryCode(const QSqlError& error);

// Whether the failure is a write that would repeat a unique key.
bool isDuplicateKey(const QSqlError& error);

// Whether the failure is a server that cannot be reached or a connection to it
// that was lost (the server stopped, the network dropped): nothing of the
// statement was done, and a later one may succeed on a new connection.
bool isLostConnection(const QSqlError& error);

// What the engine itself said of a failure, without what Qt's driver adds
// ("QPSQL: Unable to create query"), which tells the operator nothing.
QString engineWords(const QSqlError& error);

// Where the server of the database at filePath is, as the operator named
// it: host:port, the host alone, the socket's folder, or the service.
QString serverPlace(const QString& filePath);

// The operator's words for a server at filePath's address that cannot be
// reached, or whose connection broke: what happened and where, then what to
// do; the client library's own words, which only an administrator reads,
// follow on a line of their own.
QString unreachableServerText(const QString& filePath, const QString& detail);

// What the operator is told of a server connection found closed before a
// statement: Qt's driver closes one whose session died, and says nothing.
QString lostConnectionText(const QString& filePath);

// What the operator is told about a failure on the database at filePath (a
// file, or a server's address): the ones an operator can act on in words of
// our own (a file that can only be read; another program holding the
// database past the wait; a server that cannot be reached), anything else as
// the engine said it.
QString engineFailureText(const QSqlError& error, const QString& filePath);

// Keeps what Qt's driver warns of a failing server connection off standard
// error (a statement it cannot free, the server's words, a server version it
// could not read): the failure reaches the operator once, as a StoreError in
// words of ours. Once in a process is enough.
void quietDriverWarnings();

// Throws the failure as what it is: DuplicateKeyError, ServerUnreachableError,
// else StoreError, each with engineFailureText's words.
[[noreturn]] void throwEngineFailure(const QSqlError& error, const QString& filePath);

} // namespace corvanta
