#pragma once

#include "core/store/tiniinfo.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace corvanta {

// Exit statuses besides a transfer's own result code.
inline constexpr int kExitUsage = 64;
inline constexpr int kExitBadData = 65; // an image, configuration or database that cannot be used
inline constexpr int kExitNoDatabase = 66;

// What every command of the tool is given.
struct CliContext {
    QString databasePath;
    QString portFolder;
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
Tiniinfo LoadCardConfig(const CliContext& context);

int RunWriteCommand(const CliContext& context, const QStringList& arguments);
int RunReadCommand(const CliContext& context, const QStringList& arguments);
int RunEncodeCommand(const CliContext& context, const QStringList& arguments);
int RunDescribeCommand(const CliContext& context, const QStringList& arguments);
int RunPortCommand(const CliContext& context, const QStringList& arguments);

} // namespace corvanta
