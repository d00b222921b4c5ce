#pragma once

#include "core/base/card_settings.h"
#include "core/reader/card_transfer.h"
#include "core/store/tables/card_store.h"
#include "core/transfer/table_transfer.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

namespace corvanta {

// Exit statuses besides a transfer's own result code.
inline constexpr int kExitUsage = 64;
inline constexpr int kExitBadData = 65; // an image, configuration or database that cannot be used
inline constexpr int kExitNoDatabase = 66; // or a file to read that cannot be opened
// A database server down, its connection lost, or one that wants a password
// the tool was not given.
inline constexpr int kExitUnavailable = 69;
inline constexpr int kExitCannotWrite = 73; // an export, backup or restore that cannot be written
inline constexpr int kExitCheckFailed = 8;  // a written card that did not read back as written

// What every command of the tool is given.
struct CliContext {
    QString databasePath;
    QString portFolder;
    // The desk the change log names for the tool's changes: --desk, else the
    // machine's host name.
    QString desk;
    QTextStream& out;
    QTextStream& err;
};

// A refusal the tool reports on standard error, with its exit status.
struct CliFailure {
    QString message;
    int exitStatus;
};

struct CliCommand {
    QString name;
    QString synopsis;
    int (*run)(const CliContext& context, const QStringList& arguments);
};

// The configuration a card command works with, from the config row of the
// database. Throws CliFailure when the database file is missing or refused.
CardSettings LoadCardConfig(const CliContext& context);

// The card database the context names, its changes made by ToolOperator at
// the context's desk. Throws CliFailure when the file is missing or cannot be
// used, rather than make a new one; an empty server database is set up only
// when emptyServer says so.
std::unique_ptr<CardStore> OpenCardDatabase(const CliContext& context,
                                            MissingFile emptyServer = MissingFile::Refuse);
// Whoever runs the tool, as the card log and the change log name them.
QString ToolOperator();
// The date of "--since DATE" (YYYY-MM-DD); throws CliFailure (usage) otherwise.
QDate SinceDate(const QString& command, const QString& text);
// "devices", "owners" or "property"; throws CliFailure (usage) otherwise.
TransferTable TransferTableArgument(const QString& command, const QString& word);

int RunWriteCommand(const CliContext& context, const QStringList& arguments);
int RunReadCommand(const CliContext& context, const QStringList& arguments);
int RunEncodeCommand(const CliContext& context, const QStringList& arguments);
int RunDescribeCommand(const CliContext& context, const QStringList& arguments);
int RunPortCommand(const CliContext& context, const QStringList& arguments);
int RunExportCommand(const CliContext& context, const QStringList& arguments);
int RunImportCommand(const CliContext& context, const QStringList& arguments);
int RunBackupCommand(const CliContext& context, const QStringList& arguments);
int RunRestoreCommand(const CliContext& context, const QStringList& arguments);
int RunLogCommand(const CliContext& context, const QStringList& arguments);
int RunChangesCommand(const CliContext& context, const QStringList& arguments);
int RunExpiringCommand(const CliContext& context, const QStringList& arguments);

// Logs how the command ended, with the serial number of the card that
// answered: completes the row its write began (startedRow), else appends one.
// A log that cannot be written is told on standard error and changes nothing
// else, since the card is done.
void LogCardCommand(const CliContext& context, CardStore& db, const QString& command,
                    const CardImage& image, int result, const QString& check, const QString& serial,
                    const QString& startedRow = QString());
// Appends the row of a write that has found its card, before its first block,
// and returns its id; empty, and told like LogCardCommand, when it cannot be.
QString LogWriteStarted(const CliContext& context, CardStore& db, const QString& command,
                        const CardImage& image, const QString& serial);

} // namespace corvanta
