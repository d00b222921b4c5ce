/*
 * Writes one table in the export format, either as raw bytes to standard output or to a named
 * file. It refuses to write over the card database file itself.
 */
#include "cli/cli_command.h"
#include "core/store/engine/engine_files.h"
#include "core/store/tables/card_store.h"
#include "core/transfer/private_file.h"
#include "core/transfer/table_transfer.h"

#include <QFile>

namespace corvanta {

// The table as the desk's "导出" writes it, to FILE or to standard output.
int RunExportCommand(const CliContext& context, const QStringList& arguments) {
    if (arguments.isEmpty() || arguments.size() > 2)
        throw CliFailure{QStringLiteral("usage: export devices|owners|property [FILE]"),
                         kExitUsage};
    const TransferTable table = TransferTableArgument(QStringLiteral("export"), arguments[0]);
    const TableExport exported = exportTable(*OpenCardDatabase(context), table);

    if (arguments.size() == 1) {
        // Text already queued on the context's stream is flushed first, so it cannot land inside
        // or after the raw export bytes.
        context.out.flush();
        QFile out;
        // A failed open, write or flush each ends with kExitCannotWrite, so a short export is not
        // reported as done.
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(exported.bytes) < 0 ||
            !out.flush())
            throw CliFailure{QStringLiteral("cannot write to standard output"), kExitCannotWrite};
        return 0;
    }
    // Written in place of the database, the export would replace the file
    // every program shares.
    if (isEngineFile(context.databasePath, arguments[1]))
        throw CliFailure{
            QStringLiteral("cannot write %1: it is the card database in use").arg(arguments[1]),
            kExitCannotWrite};
    // savePrivateFile returns an empty string on success, and otherwise the reason, which goes
    // into the message.
    if (const QString failure = savePrivateFile(arguments[1], exported.bytes); !failure.isEmpty())
        throw CliFailure{QStringLiteral("cannot write %1: %2").arg(arguments[1], failure),
                         kExitCannotWrite};
    // The row count comes from exportTable, so the line reports what was actually written.
    context.out << QStringLiteral("exported %1 rows to %2").arg(exported.rows).arg(arguments[1])
                << Qt::endl;
    return 0;
}

} // namespace corvanta
