#pragma once

#include <QSqlError>
#include <QString>

namespace corvanta {

// The engine's primary result code of a failure (its extended code without
// the detail bits).
int enginePrimaryCode(const QSqlError& error);

// What the operator is told about a failure on the database file at
// filePath: the two an operator can act on in words of our own (a file that
// can only be read; another program holding it past the wait), anything else
// as the engine said it.
QString engineFailureText(const QSqlError& error, const QString& filePath);

} // namespace corvanta
