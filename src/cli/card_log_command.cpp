/*
 * Keeps the card log around card commands and prints it. LogWriteStarted adds a row when a write
 * has found its card, LogCardCommand records how the command ended, and RunLogCommand lists the
 * log as tab text. A store failure while logging is caught and told on standard error instead of
 * being thrown, because the card has already been handled.
 */
#include "cli/cli_command.h"
#include "core/records/card_log.h"
#include "core/store/engine/store_error.h"
#include "core/store/tables/card_store.h"
#include "core/transfer/log_export.h"

namespace corvanta {

namespace {

// Runs store, telling a log that cannot be written.
template <typename Store> void storeOrTell(const CliContext& context, Store&& store) {
    // Only StoreError is caught here; any other exception still reaches the caller.
    try {
        store();
    } catch (const StoreError& error) {
        context.err << "corvanta-card: 制卡记录未能保存：" << error.message() << Qt::endl;
    }
}

} // namespace

void LogCardCommand(const CliContext& context, CardStore& db, const QString& command,
                    const CardImage& image, int result, const QString& check, const QString& serial,
                    const QString& startedRow) {
    storeOrTell(context, [&] {
        EndCardLog(db, startedRow,
                   CardLogEntryFor(command, ToolOperator(), image, result, check, serial));
    });
}

QString LogWriteStarted(const CliContext& context, CardStore& db, const QString& command,
                        const CardImage& image, const QString& serial) {
    // The row stays empty when the append fails, which is the same empty value LogCardCommand
    // takes as its default.
    QString row;
    storeOrTell(context, [&] {
        row = AppendCardLog(db, WriteStartedEntry(command, ToolOperator(), image, serial));
    });
    return row;
}

int RunLogCommand(const CliContext& context, const QStringList& arguments) {
    CardLogFilter filter;
    // The command accepts exactly "--since DATE" or nothing. "--since" alone, or any other word,
    // is refused before the database is opened.
    if (arguments.size() == 2 && arguments.first() == u"--since") {
        filter.from = SinceDate(QStringLiteral("log"), arguments[1]);
    } else if (!arguments.isEmpty()) {
        throw CliFailure{QStringLiteral("log takes nothing or --since DATE"), kExitUsage};
    }
    const std::unique_ptr<CardStore> db = OpenCardDatabase(context);
    context.out << LogTabText(CardLogCaptions(), logRows(LoadCardLog(*db, filter), CardLogFields));
    context.out.flush();
    return 0;
}

} // namespace corvanta
