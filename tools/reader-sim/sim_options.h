#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

class QCoreApplication;

namespace readersim {

// What the command line asks of one run of the simulator.
struct SimOptions {
    std::optional<QString> cardPath; // none: start with no card on the reader
    QByteArray serial;               // of a card created blank, four bytes
    std::optional<QString> portsDir; // none: no link to the pseudo-terminal
    int com = 1;                     // the N of the link com<N>
    QList<int> failingBlocks;
    QList<int> flippedBlocks;
    int removeAfter = -1; // block commands before the card is taken; < 0 never
    QStringList noReply;  // faults as typed, CMD[:TIMES]
    QStringList shortReply;
    QStringList lateReply;
    std::chrono::milliseconds lateDelay{300};
    std::chrono::milliseconds cardDelay{0};
    bool paced = false;
};

// Reads the command line (--help prints the description and exits); nullopt
// with the reason in error when a value is not what its option takes.
std::optional<SimOptions> parseSimOptions(const QCoreApplication& app, QString& error);

} // namespace readersim
