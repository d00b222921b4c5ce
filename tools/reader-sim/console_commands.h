#pragma once

#include "reader_model.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTextStream>

namespace readersim {

// The lines a test types on standard input while the simulator runs: "card
// FILE" puts that card on the reader, "remove" takes it away. Each is
// answered on standard output.
class ConsoleCommands : public QObject {
public:
    // Cards created blank for "card FILE" get this serial number.
    ConsoleCommands(ReaderModel& model, QByteArray blankSerial);

private:
    void readInput();
    void run(const QString& command);

    ReaderModel& m_model;
    const QByteArray m_blankSerial;
    QTextStream m_out;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};

} // namespace readersim
