#include "cli/cli_command.h"
#include "core/store/engine/store_error.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/database_copy.h"

namespace corvanta {

// A consistent copy of the database, for a nightly timer; desks may go on
// working meanwhile.
int RunBackupCommand(const CliContext& context, const QStringList& arguments) {
    if (arguments.size() != 1)
        throw CliFailure{QStringLiteral("usage: backup FILE"), kExitUsage};
    const std::unique_ptr<CardStore> db = OpenCardDatabase(context);
    try {
        backupDatabase(*db, arguments[0]);
    } catch (const ServerUnreachableError&) {
        throw; // the server's, not the file's: the tool says so with its own status
    } catch (const StoreError& error) {
        throw CliFailure{error.message(), kExitCannotWrite};
    }
    context.out << QStringLiteral("backed up %1 to %2").arg(context.databasePath, arguments[0])
                << Qt::endl;
    return 0;
}

} // namespace corvanta
