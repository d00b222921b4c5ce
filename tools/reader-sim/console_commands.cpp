/*
 * Takes commands from standard input without blocking the event loop. A notifier on the stdin
 * descriptor calls readInput, which buffers raw bytes until whole lines arrive. Each line goes to
 * run, which places or removes the shared model's card and prints a one-line answer.
 */
#include "console_commands.h"

#include "card_file.h"

#include <unistd.h>

namespace readersim {

ConsoleCommands::ConsoleCommands(ReaderModel& model, QByteArray blankSerial)
    : m_model(model), m_blankSerial(std::move(blankSerial)), m_out(stdout),
      m_notifier(STDIN_FILENO, QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, &ConsoleCommands::readInput);
}

void ConsoleCommands::readInput() {
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // On end of input or a read error the notifier is switched off, so readInput is not called
    // again; the card on the reader stays as it was.
    if (n <= 0) {
        m_notifier.setEnabled(false);
        return;
    }
    m_pending.append(chunk, n);
    // A partial line waits in m_pending for its newline, so "remo" then "ve\n" runs remove once.
    for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0;) {
        run(QString::fromLocal8Bit(m_pending.left(end)).trimmed());
        m_pending.remove(0, end + 1);
    }
}

void ConsoleCommands::run(const QString& command) {
    if (command == QLatin1String("remove")) {
        m_model.removeCard();
        m_out << "removed" << Qt::endl;
    } else if (command.startsWith(QLatin1String("card "))) {
        // The path is everything after "card ", trimmed, so it may contain spaces.
        const QString path = command.mid(5).trimmed();
        const std::optional<MifareCard> card = cardFromFile(path, m_blankSerial);
        if (card) {
            m_model.placeCard(*card, path);
            m_out << "placed " << path << Qt::endl;
        } else {
            m_out << "error " << path << " is not a 1 KB card dump" << Qt::endl;
        }
    } else if (!command.isEmpty()) {
        m_out << "error unknown command " << command << Qt::endl;
    }
}

} // namespace readersim
