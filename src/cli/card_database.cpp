#include "cli/cli_command.h"
#include "core/store/engine/database_address.h"
#include "core/store/tables/card_store.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace corvanta {

std::unique_ptr<CardStore> OpenCardDatabase(const CliContext& context, MissingFile emptyServer) {
    // A missing file would become a new, empty card database: a script with a
    // wrong path would export nothing and import into the void.
    const bool onServer =
        readDatabaseAddress(context.databasePath).address.engine == DatabaseEngine::Server;
    if (!onServer && !QFileInfo(context.databasePath).isFile())
        throw CliFailure{QStringLiteral("no database file %1").arg(context.databasePath),
                         kExitNoDatabase};
    auto db = std::make_unique<CardStore>(context.databasePath,
                                          onServer ? emptyServer : MissingFile::Refuse);
    // A script has no one to ask for a password: the message tells where
    // libpq looks for one.
    const bool unavailable =
        db->serverUnreachable() || db->passwordTrouble() != PasswordTrouble::None;
    if (!db->isOpen())
        throw CliFailure{db->openError(), unavailable ? kExitUnavailable : kExitNoDatabase};
    db->setOperator(ToolOperator());
    if (!context.desk.isEmpty())
        db->setDesk(context.desk);
    return db;
}

// The desk's operators log in, scripts do not.
QString ToolOperator() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return QStringLiteral("%1（命令行）").arg(user);
}

QDate SinceDate(const QString& command, const QString& text) {
    // Qt's ISO reading stops after the tenth character and lets a sign or
    // blanks through: a script's typo would quietly pick some other day.
    static const QRegularExpression dayPattern(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QDate date = dayPattern.match(text).hasMatch()
                           ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))
                           : QDate();
    if (!date.isValid())
        throw CliFailure{QStringLiteral("%1: --since takes a date as YYYY-MM-DD").arg(command),
                         kExitUsage};
    return date;
}

TransferTable TransferTableArgument(const QString& command, const QString& word) {
    if (const std::optional<TransferTable> table = transferTableNamed(word))
        return *table;
    throw CliFailure{
        QStringLiteral("%1: the table is devices, owners or property, not %2").arg(command, word),
        kExitUsage};
}

} // namespace corvanta
