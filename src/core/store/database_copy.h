#pragma once

#include <QDateTime>
#include <QString>

namespace corvanta {

class TDM4;

// The path of a copy of the database taken at that moment, beside it:
// CardDbase.db gives CardDbase-20261212-190501.db.
QString datedCopyPath(const QString& databasePath, const QDateTime& moment);

// Writes a consistent copy of the database to targetPath, replacing a file
// there only once the copy is whole. Works while other desks use the database.
// Refuses the database's own files. Throws StoreError.
void backupDatabase(TDM4& db, const QString& targetPath);

// Why the file cannot be restored into the database: it is one of the
// database's own files, opening would refuse it (in the same words), or it
// holds no settings. Empty when it can be restored. Only reads the file;
// throws StoreError when the engine fails otherwise.
QString restoreRefusal(const TDM4& db, const QString& candidatePath);

// Restores the file into the database: checks it, keeps the current database
// as a dated copy beside it, then replaces every table's rows by the file's in
// one transaction, so another desk on the database sees either all of the old
// rows or all of the new ones; the change log, kept as it is, gets one row
// naming the file. Returns the kept copy's path. Throws StoreError,
// naming what failed, with the database unchanged.
QString restoreDatabase(TDM4& db, const QString& candidatePath);

} // namespace corvanta
