#include "cli/cli_command.h"
#include "core/base/clock.h"
#include "core/store/engine/store_error.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/database_copy.h"

#include <QDir>
#include <QFileInfo>

namespace corvanta {

// Puts a backup's rows into the database, a file or a server's: moving an
// estate onto a new server is this one command on its empty database.
int RunRestoreCommand(const CliContext& context, const QStringList& arguments) {
    if (arguments.size() != 1)
        throw CliFailure{QStringLiteral("usage: restore FILE"), kExitUsage};
    const QString file = arguments[0];
    if (!QFileInfo(file).isFile())
        throw CliFailure{QStringLiteral("no file %1").arg(file), kExitNoDatabase};
    const auto refused = [&](const QString& refusal) {
        return CliFailure{QStringLiteral("cannot restore from %1: %2").arg(file, refusal),
                          kExitBadData};
    };
    // Checked before the database is opened, so a refused file leaves even an
    // empty server database as it was.
    QString refusal;
    try {
        refusal = restoreFileRefusal(file);
    } catch (const StoreError& error) {
        throw refused(error.message());
    }
    if (!refusal.isEmpty())
        throw refused(refusal);

    const std::unique_ptr<CardStore> db = OpenCardDatabase(context, MissingFile::Create);
    if (const QString own = restoreRefusal(*db, file); !own.isEmpty())
        throw refused(own);
    QString kept;
    try {
        kept = restoreDatabase(*db, file, beforeRestorePath(*db, file, Clock::now()));
    } catch (const ServerUnreachableError&) {
        throw; // the server's, not the file's: the tool says so with its own status
    } catch (const StoreError& error) {
        throw CliFailure{error.message(), kExitCannotWrite};
    }
    context.out << QStringLiteral("restored %1 from %2; what it held before is kept in %3")
                       .arg(context.databasePath, file, QDir::toNativeSeparators(kept))
                << Qt::endl;
    return 0;
}

} // namespace corvanta
