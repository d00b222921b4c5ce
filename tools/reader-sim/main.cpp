/*
 * Starts the reader simulator. It parses the options, sets the model's faults and card, opens a
 * pseudo-terminal and, when a ports folder is given, links it as a COM port. Frames on the line
 * and commands on stdin are then answered from the one event loop, both against the same model.
 */
#include "console_commands.h"
#include "line_answerer.h"
#include "model_setup.h"
#include "port_link.h"
#include "pty_line.h"
#include "reader_model.h"
#include "sim_options.h"

#include <QCoreApplication>
#include <QTextStream>
#include <sys/resource.h>

using namespace readersim;

namespace {

// Exit status 2 marks every startup failure, with the reason on standard error.
int fail(const QString& message) {
    QTextStream(stderr) << "reader-sim: " << message << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("reader-sim"));

    QString error;
    const std::optional<SimOptions> options = parseSimOptions(app, error);
    if (!options)
        return fail(error);
    ReaderModel model;
    if (!setUpModel(model, *options, error))
        return fail(error);

    PtyLine line;
    if (!line.isOpen())
        return fail(QStringLiteral("no pseudo-terminal: %1").arg(line.error()));
    if (options->portsDir && !linkPort(*options->portsDir, options->com, line.slavePath(), error))
        return fail(error);
    // Installed after linkPort, so a signal also removes the link it made.
    exitCleanlyOnSignals();
    // A reader answers in time whatever else the machine does; ask for the
    // same (allowed for root only, and not needed otherwise).
    setpriority(PRIO_PROCESS, 0, -20);

    // Replies are paced at 1042 µs per byte when asked for, otherwise sent at once.
    const LineAnswerer answerer(line, model,
                                {std::chrono::microseconds(options->paced ? 1042 : 0),
                                 options->cardDelay, options->lateDelay});
    const ConsoleCommands console(model, options->serial);

    // Printed only once the answerer and console exist, so a test waiting for this line can open
    // the port.
    QTextStream(stdout) << "ready " << line.slavePath() << Qt::endl;
    return app.exec();
}
