/*
 * Imports one table from a file in the export format. The whole file is read before the database
 * is opened, and importTable either stores its rows or refuses them. On success the command prints
 * counts of rows added and updated; on failure it prints the import's report on standard error and
 * exits with kExitBadData.
 */
#include "cli/card_arguments.h"
#include "cli/cli_command.h"
#include "core/store/tables/card_store.h"
#include "core/transfer/table_transfer.h"

#include <QFile>
#include <QFileInfo>

namespace corvanta {

// Reads a file in the export's format: all rows are stored, or none and each
// refused line is told.
int RunImportCommand(const CliContext& context, const QStringList& arguments) {
    const CommandArguments parsed =
        ParseCommandArguments(arguments, {}, {QStringLiteral("--update")});
    if (parsed.positional.size() != 2)
        throw CliFailure{QStringLiteral("usage: import devices|owners|property FILE [--update]"),
                         kExitUsage};
    const TransferTable table =
        TransferTableArgument(QStringLiteral("import"), parsed.positional[0]);
    QFile file(parsed.positional[1]);
    // An unreadable file exits with kExitNoDatabase, the status shared with files that cannot be
    // opened, and the message carries the system's reason.
    if (!file.open(QIODevice::ReadOnly))
        throw CliFailure{
            QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()),
            kExitNoDatabase};
    const QByteArray bytes = file.readAll();

    ImportOptions options;
    options.updateExisting = parsed.flags.contains(QStringLiteral("--update"));
    // The file's name and last-modified time travel with the import options.
    options.fileName = file.fileName();
    options.fileSaved = QFileInfo(file).lastModified();
    const ImportOutcome outcome = importTable(*OpenCardDatabase(context), table, bytes, options);
    if (!outcome.stored()) {
        context.err << outcome.report() << Qt::endl;
        // When the only refusals are rows that already exist, the hint names --update as the way
        // to take them.
        if (outcome.onlyExistingRows())
            context.err << "these rows exist already; --update updates them" << Qt::endl;
        throw CliFailure{QStringLiteral("nothing imported from %1").arg(file.fileName()),
                         kExitBadData};
    }
    // The total is added plus updated; for example, 3 added and 2 updated prints "imported 5
    // rows".
    context.out << QStringLiteral("imported %1 rows from %2: %3 added, %4 updated")
                       .arg(outcome.added + outcome.updated)
                       .arg(file.fileName())
                       .arg(outcome.added)
                       .arg(outcome.updated)
                << Qt::endl;
    return 0;
}

} // namespace corvanta
