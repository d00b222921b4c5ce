#pragma once

#include <QByteArray>
#include <QString>

namespace corvanta {

// Writes bytes to path readable and writable by its owner alone, as the
// database and its backups are: an export holds names, addresses and
// telephone numbers. An earlier file of that name is replaced only once the
// new one is whole, and then takes the same private mode. Returns why it could
// not be written; empty when it was.
QString savePrivateFile(const QString& path, const QByteArray& bytes);

} // namespace corvanta
