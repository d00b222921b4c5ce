#pragma once

#include <QDateTime>
#include <QString>

namespace corvanta {

class CardStore;

// The path of a copy of the database taken at that moment, beside it:
// CardDbase.db gives CardDbase-20261212-190501.db.
QString datedCopyPath(const QString& databasePath, const QDateTime& moment);

// The name a database goes by in the names of its copies: a file's own name
// without its ending, a server's database by its name.
QString backupBaseName(const CardStore& db);

// The file name of a dated backup of the database: CardDbase-20261212-190501.db.
QString datedBackupName(const CardStore& db, const QDateTime& moment);

// The path a backup taken at that moment is offered under: the dated copy
// beside a file; in the working folder for a server's database, named by it.
QString suggestedBackupPath(const CardStore& db, const QDateTime& moment);

// Writes a consistent copy of the database to targetPath as a card database
// file, replacing a file there only once the copy is whole. Works while other
// desks use the database: a file's is the engine's own copy; a server's is a
// new file of this schema version holding every row of every table, ids
// kept, read in one snapshot. Refuses the database's own files. Throws
// StoreError.
void backupDatabase(CardStore& db, const QString& targetPath);

// Why the file cannot be restored into a card database: opening would refuse
// it (in the same words), or it holds no settings. Empty when it can be
// restored. Only reads the file; throws StoreError when the engine fails
// otherwise.
QString restoreFileRefusal(const QString& candidatePath);

// The same for this database: also refused when it is one of the database's
// own files.
QString restoreRefusal(const CardStore& db, const QString& candidatePath);

// Where restore keeps what the database held when the operator names no
// place: beside the chosen file, as <database name>-before-restore-<time>.db.
QString beforeRestorePath(const CardStore& db, const QString& candidatePath,
                          const QDateTime& moment);

// Restores the file into the database: checks it, keeps a backup of the
// database at keptPath (or the first free name after it), then replaces every
// table's rows by the file's in one transaction, so another desk on the
// database sees either all of the old rows or all of the new ones. The card
// log and the change log are kept as they are, but for one still empty, which
// takes the file's; the change log then gets one row naming the file. Returns
// the kept backup's path. Throws StoreError, naming what failed, with the
// database unchanged.
QString restoreDatabase(CardStore& db, const QString& candidatePath, const QString& keptPath);
// The same, keeping a file's backup as its dated copy beside it and a server
// database's at beforeRestorePath.
QString restoreDatabase(CardStore& db, const QString& candidatePath);

} // namespace corvanta
