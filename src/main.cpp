/*
 * Reads the command line, checks the database option, then hands the database, the port folder and
 * the desk name to runDesk, whose result becomes the exit status.
 */
#include "core/store/engine/database_address.h"
#include "gui/startup/startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

namespace {

// The exit status of a misused command line, as the card tool's.
constexpr int kExitUsage = 64;

} // namespace

int main(int argc, char* argv[]) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Elevator access card issuing desk"));
    parser.addHelpOption();
    parser.addVersionOption();
    // Without --database the value is CardDbase.db in the working directory at start.
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("The card database: a file, postgresql://[user@]host[:port]/dbname "
                       "or service=NAME; its tables are created on first use "
                       "(default: CardDbase.db in the working directory)."),
        QStringLiteral("PATH"), QDir::current().filePath(QStringLiteral("CardDbase.db")));
    // Without --ports or --desk, parser.value gives an empty string, as these options have no
    // default.
    const QCommandLineOption portsOption(
        QStringLiteral("ports"),
        QStringLiteral("The folder whose comN entries name the reader ports "
                       "(default: ports/ beside the database file, or in the working "
                       "directory for a database server)."),
        QStringLiteral("DIR"));
    const QCommandLineOption deskOption(
        QStringLiteral("desk"),
        QStringLiteral("The name the change log gives this desk (default: the host name)."),
        QStringLiteral("NAME"));
    parser.addOptions({databaseOption, portsOption, deskOption});
    // The command line is read before any window exists: --help, --version
    // and a misused option are answered on a terminal without a display.
    {
        QCoreApplication commandLine(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("corvanta"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.07"));
        // process() ends the program itself on --help, --version or an unknown option; on return
        // the parser keeps its results after this application object is gone.
        parser.process(commandLine);
    }
    // The window application is made only once parsing has got through.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvanta"));
    QApplication::setApplicationVersion(QStringLiteral("1.07"));

    const QString database = parser.value(databaseOption);
    // A non-empty refusal means the value is not usable as a database; it goes to stderr and the
    // program exits with the usage status before any window opens.
    if (const QString refusal = corvanta::refusalOfDatabaseOption(database); !refusal.isEmpty()) {
        QTextStream(stderr) << "corvanta: " << refusal << Qt::endl;
        return kExitUsage;
    }
    return corvanta::runDesk(database, parser.value(portsOption), parser.value(deskOption));
}
