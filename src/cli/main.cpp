/*
 * Entry point of the card tool: it keeps a table of commands (name, synopsis, run function),
 * builds the help text from it, parses the global options, picks the command named by the first
 * positional argument and runs it with the rest. The chosen command gets a CliContext with the
 * database path, the port folder, the desk name and the two output streams. Failures arrive as
 * exceptions and are turned here into one message on standard error and an exit status. A
 * CliFailure carries its own status, a ServerUnreachableError gets kExitUnavailable and a
 * DeskError not caught earlier gets kExitBadData.
 */
#include "cli/cli_command.h"
#include "core/base/desk_error.h"
#include "core/desk/reader_port_folder.h"
#include "core/reader/port_naming.h"
#include "core/store/engine/database_address.h"
#include "core/store/engine/store_error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <algorithm>

using namespace corvanta;

namespace {

// Built once on first call and read by both the help text and the dispatcher, so a row added here
// is listed and runnable alike; help lists commands in this order.
const QList<CliCommand>& commands() {
    // Continuation lines of a synopsis start with fourteen spaces. That is the width of the
    // two-space indent description() adds plus a name column such as "read" and eight blanks, so
    // wrapped text lines up under the first line's description.
    static const QList<CliCommand> all{
        {QStringLiteral("write"),
         QStringLiteral("write FILE [--no-verify]  write the image in FILE to the card on the\n"
                        "              reader, then read the card back and compare (exit 8 for a\n"
                        "              card that does not hold what was written); --no-verify\n"
                        "              skips the check"),
         RunWriteCommand},
        {QStringLiteral("read"),
         QStringLiteral("read        read the card on the reader and print its image"),
         RunReadCommand},
        {QStringLiteral("encode"),
         QStringLiteral(
             "encode KIND ...  print the twelve slots of a card made from the database;\n"
             "              KIND: owner, property, setting, clear, immediate, timed,\n"
             "              owner-blacklist, property-blacklist"),
         RunEncodeCommand},
        {QStringLiteral("describe"),
         QStringLiteral("describe [FILE]  print the description of a read image"),
         RunDescribeCommand},
        {QStringLiteral("port"),
         QStringLiteral("port        print the configured reader port and the device it opens"),
         RunPortCommand},
        {QStringLiteral("export"),
         QStringLiteral("export devices|owners|property [FILE]  write the table as CSV (UTF-8\n"
                        "              with a byte-order mark) to FILE or standard output"),
         RunExportCommand},
        {QStringLiteral("import"),
         QStringLiteral(
             "import devices|owners|property FILE [--update]  add the rows of a CSV file in\n"
             "              the export's format: all of them, or none and each refused line\n"
             "              is told; --update updates rows that exist instead of refusing them"),
         RunImportCommand},
        {QStringLiteral("backup"),
         QStringLiteral("backup FILE | --keep N DIR  write a consistent copy of the database to\n"
                        "              FILE, or the dated copy NAME-YYYYMMDD-HHMMSS.db into DIR\n"
                        "              keeping the newest N of them there"),
         RunBackupCommand},
        {QStringLiteral("restore"),
         QStringLiteral("restore FILE  replace every table's rows by those of the card database\n"
                        "              FILE (a backup), keeping the database as it was beside\n"
                        "              FILE first; sets up an empty server database"),
         RunRestoreCommand},
        {QStringLiteral("log"),
         QStringLiteral("log [--since DATE]  print the card log, newest first, as\n"
                        "              tab-separated lines (DATE as YYYY-MM-DD)"),
         RunLogCommand},
        {QStringLiteral("changes"),
         QStringLiteral("changes [--since DATE] [--key KEY]  print the change log of the\n"
                        "              records, newest first, one changed field a line, tab-\n"
                        "              separated (DATE as YYYY-MM-DD; KEY a card number,\n"
                        "              building or user name)"),
         RunChangesCommand},
        {QStringLiteral("expiring"),
         QStringLiteral("expiring [--days N]  print the owners whose cards expire within N days\n"
                        "              (default 30), soonest first, then those expired, as CSV"),
         RunExpiringCommand},
    };
    return all;
}

// The parser's application description: fixed text on the image format, port naming and exit
// statuses, then each command's synopsis in table order.
QString description() {
    QString text = QStringLiteral(
        "Card tool: writes and reads cards on the reader configured in the database.\n"
        "An image is one slot per line, slot 0 first, 32 hex digits per block, an\n"
        "empty line for an empty slot. Port COMn is <port folder>/comn when that\n"
        "exists, else /dev/ttyS(n-1).\n"
        "Exit status: the transfer result (0 success, 1 no port, 2 no card,\n"
        "4 a block failed); 8 a card that did not read back as written; 64\n"
        "usage; 65 unusable image, number, configuration, import or restore\n"
        "file; 66 no database, a file that is not a usable card database, or\n"
        "no file to read; 69 a database server that cannot be reached or was\n"
        "lost, or that wants a password the tool was not given (PGPASSFILE,\n"
        "PGSERVICEFILE); 73 an export, backup or restore that cannot be written.\n"
        "\nCommands:");
    // Only a synopsis's first line gets the "\n  " prefix here; its embedded newlines already
    // carry their own indentation.
    for (const CliCommand& command : commands())
        text += QStringLiteral("\n  ") + command.synopsis;
    return text;
}

} // namespace

int main(int argc, char* argv[]) {
    // Must exist before parser.process(app), which reads the arguments from it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvanta-card"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    // Without --database the value is CardDbase.db joined to the working directory as it was at
    // start.
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("The card database: a file, postgresql://[user@]host[:port]/dbname or "
                       "service=NAME (default: CardDbase.db in the working directory)."),
        QStringLiteral("PATH"), QDir::current().filePath(QStringLiteral("CardDbase.db")));
    // No default value here, so that isSet below can tell an absent --ports from a given one and
    // derive the folder from the database path.
    const QCommandLineOption portsOption(
        QStringLiteral("ports"),
        QStringLiteral("The port folder (default: ports/ beside the database file, or in "
                       "the working directory for a database server)."),
        QStringLiteral("DIR"));
    // No default: when --desk is not given, value() returns an empty string and that is what the
    // context carries.
    const QCommandLineOption deskOption(
        QStringLiteral("desk"),
        QStringLiteral("The desk the change and card logs name for this run's rows "
                       "(default: the host name)."),
        QStringLiteral("NAME"));
    parser.addOptions({databaseOption, portsOption, deskOption});
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("write, read, encode, describe, port, export, "
                       "import, backup, restore, log, changes or expiring"));
    // Everything after the command name is positional, so flags such as --no-verify, --update or
    // --keep reach the command instead of being refused as unknown global options. Global options
    // must therefore come before the command: in "write f.img --database x", --database goes to
    // write.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // Handles --help and malformed global options itself, ending the process before any command
    // runs.
    parser.process(app);

    QStringList arguments = parser.positionalArguments();
    const auto command =
        std::find_if(commands().begin(), commands().end(), [&](const CliCommand& c) {
            // With no positional arguments nothing matches, so a bare call takes the same usage
            // path as an unknown name.
            return !arguments.isEmpty() && c.name == arguments.first();
        });
    // Missing or unknown command: the full help goes to standard error and the usage status is
    // returned.
    if (command == commands().end()) {
        err << parser.helpText();
        return kExitUsage;
    }
    // The command sees only its own arguments: "write f.img --no-verify" reaches RunWriteCommand
    // as ["f.img", "--no-verify"].
    arguments.removeFirst();

    const QString databasePath = parser.value(databaseOption);
    // An empty refusal means the value is accepted; the database itself is not opened here.
    if (const QString refusal = refusalOfDatabaseOption(databasePath); !refusal.isEmpty()) {
        err << "corvanta-card: " << refusal << Qt::endl;
        return kExitUsage;
    }
    // A --ports given with an empty value is kept as empty and not replaced by the derived folder.
    const CliContext context{databasePath,
                             parser.isSet(portsOption) ? parser.value(portsOption)
                                                       : DefaultPortFolder(databasePath),
                             parser.value(deskOption), out, err};
    // The catch order matters: ServerUnreachableError is tried before DeskError, so a lost server
    // gets kExitUnavailable even if it is a kind of DeskError.
    try {
        return command->run(context, arguments);
    } catch (const CliFailure& failure) {
        err << "corvanta-card: " << failure.message << Qt::endl;
        return failure.exitStatus;
    } catch (const ServerUnreachableError& error) {
        err << "corvanta-card: " << error.message() << Qt::endl;
        return kExitUnavailable;
    } catch (const DeskError& error) {
        err << "corvanta-card: " << error.message() << Qt::endl;
        return kExitBadData;
    }
}
