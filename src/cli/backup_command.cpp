#include "cli/cli_command.h"
#include "core/base/clock.h"
#include "core/store/engine/store_error.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/database_copy.h"
#include "core/transfer/daily_backup.h"

namespace corvanta {

namespace {

const QString kUsage = QStringLiteral("usage: backup FILE | backup --keep N DIR");

// How many dated copies --keep asks for: a whole number from 1 on.
int keptCount(const QString& text) {
    bool whole = false;
    const int kept = text.toInt(&whole);
    if (!whole || kept < 1)
        throw CliFailure{
            QStringLiteral("--keep needs a whole number from 1 on: %1\n%2").arg(text, kUsage),
            kExitUsage};
    return kept;
}

} // namespace

// A consistent copy of the database, for a nightly timer; desks may go on
// working meanwhile. With --keep, a dated copy among the newest N in a folder.
int RunBackupCommand(const CliContext& context, const QStringList& arguments) {
    const bool dated = arguments.size() == 3 && arguments[0] == u"--keep";
    if (arguments.size() != 1 && !dated)
        throw CliFailure{kUsage, kExitUsage};
    const int kept = dated ? keptCount(arguments[1]) : 0;
    const std::unique_ptr<CardStore> db = OpenCardDatabase(context);
    QString written = arguments.last();
    try {
        if (dated)
            written = writeDatedBackup(*db, arguments[2], kept, Clock::now());
        else
            backupDatabase(*db, written);
    } catch (const ServerUnreachableError&) {
        throw; // the server's, not the file's: the tool says so with its own status
    } catch (const StoreError& error) {
        throw CliFailure{error.message(), kExitCannotWrite};
    }
    context.out << QStringLiteral("backed up %1 to %2").arg(context.databasePath, written)
                << Qt::endl;
    return 0;
}

} // namespace corvanta
