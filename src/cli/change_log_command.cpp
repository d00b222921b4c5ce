/*
 * Prints the change log as tab text, optionally limited by a start date and a key.
 */
#include "cli/card_arguments.h"
#include "cli/cli_command.h"
#include "core/records/change_log.h"
#include "core/store/tables/card_store.h"
#include "core/transfer/log_export.h"

namespace corvanta {

int RunChangesCommand(const CliContext& context, const QStringList& arguments) {
    // Options may come in any order, and an unknown option is refused with a usage error.
    const CommandArguments parsed =
        ParseCommandArguments(arguments, {QStringLiteral("--since"), QStringLiteral("--key")}, {});
    if (!parsed.positional.isEmpty())
        throw CliFailure{QStringLiteral("changes takes nothing, --since DATE or --key KEY"),
                         kExitUsage};
    ChangeLogFilter filter;
    if (parsed.values.contains(QStringLiteral("--since")))
        filter.from =
            SinceDate(QStringLiteral("changes"), parsed.values[QStringLiteral("--since")]);
    // Without --key, value() returns an empty string as the key.
    filter.key = parsed.values.value(QStringLiteral("--key"));
    // The database is opened only after the arguments pass, so a usage error never touches it.
    const std::unique_ptr<CardStore> db = OpenCardDatabase(context);
    context.out << LogTabText(ChangeLogLineCaptions(), ChangeLogLines(LoadChangeLog(*db, filter)));
    context.out.flush();
    return 0;
}

} // namespace corvanta
