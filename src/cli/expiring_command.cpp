#include "cli/card_arguments.h"
#include "cli/cli_command.h"
#include "core/records/expiring_owners.h"
#include "core/store/tables/card_store.h"
#include "core/transfer/csv.h"

#include <QFile>

namespace corvanta {

namespace {

// Days ahead: a whole number of 0 to 3650, ten years being as far as a card
// is made for.
int DaysArgument(const QString& text) {
    bool ok = false;
    const int days = text.toInt(&ok);
    if (!ok || days < 0 || days > 3650 || text.trimmed() != text)
        throw CliFailure{QStringLiteral("expiring: --days takes a whole number of 0 to 3650"),
                         kExitUsage};
    return days;
}

} // namespace

// The owners whose cards are about to expire, then those expired, as CSV in
// the export's form to standard output.
int RunExpiringCommand(const CliContext& context, const QStringList& arguments) {
    const CommandArguments parsed =
        ParseCommandArguments(arguments, {QStringLiteral("--days")}, {});
    if (!parsed.positional.isEmpty())
        throw CliFailure{QStringLiteral("expiring takes nothing or --days N"), kExitUsage};
    const int days = parsed.values.contains(QStringLiteral("--days"))
                         ? DaysArgument(parsed.values[QStringLiteral("--days")])
                         : kDefaultExpiryDays;
    QList<QStringList> rows;
    for (const ExpiringOwner& owner : expiringOwners(*OpenCardDatabase(context), days))
        rows << expiringFields(owner);
    context.out.flush();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) ||
        out.write(csvFile(expiringCaptions(), rows)) < 0 || !out.flush())
        throw CliFailure{QStringLiteral("cannot write to standard output"), kExitCannotWrite};
    return 0;
}

} // namespace corvanta
