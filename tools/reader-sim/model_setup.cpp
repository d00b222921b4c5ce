/*
 * Turns parsed options into model state: reply faults per command, failing and bit-flipped blocks,
 * a removal count and the card on the reader. Faults are added in the order no-reply, short, late,
 * and the model uses the first active one it finds for a command, so that order decides which
 * applies. The card comes last, so a mistyped fault stops setup before any dump file is created.
 */
#include "model_setup.h"

#include "card_file.h"

#include <QMap>

namespace readersim {

namespace {

// Each text is COMMAND or COMMAND:TIMES, e.g. "read:2" fails the next two reads; without a count
// times is -1, which the model never counts down, so the fault applies every time.
bool addFaults(ReaderModel& model, ReplyFault fault, const QStringList& faults, QString& error) {
    static const QMap<QString, ReplyCommand> commands{{"serial", ReplyCommand::CardSerial},
                                                      {"read", ReplyCommand::ReadBlock},
                                                      {"write", ReplyCommand::WriteBlock}};
    for (const QString& text : faults) {
        const QStringList parts = text.split(QLatin1Char(':'));
        bool ok = parts.size() <= 2 && commands.contains(parts[0]);
        // A count that is not a number, such as "read:" or "read:x", clears ok through toInt.
        const int times = parts.size() == 2 ? parts[1].toInt(&ok) : -1;
        if (!ok) {
            error =
                QStringLiteral("bad fault '%1': expected serial, read or write[:TIMES]").arg(text);
            return false;
        }
        model.addFault(fault, commands.value(parts[0]), times);
    }
    return true;
}

} // namespace

bool setUpModel(ReaderModel& model, const SimOptions& options, QString& error) {
    if (!addFaults(model, ReplyFault::NoReply, options.noReply, error) ||
        !addFaults(model, ReplyFault::ShortReply, options.shortReply, error) ||
        !addFaults(model, ReplyFault::LateReply, options.lateReply, error))
        return false;
    for (const int block : options.failingBlocks)
        model.failBlock(block);
    for (const int block : options.flippedBlocks)
        model.flipOnWrite(block);
    // A negative removeAfter leaves the card on the reader for any number of block commands.
    if (options.removeAfter >= 0)
        model.removeCardAfterBlocks(options.removeAfter);
    if (options.cardPath) {
        const std::optional<MifareCard> card = cardFromFile(*options.cardPath, options.serial);
        if (!card) {
            error = QStringLiteral("%1 is not a 1 KB card dump").arg(*options.cardPath);
            return false;
        }
        // The path is kept with the card so writes are saved back to that file.
        model.placeCard(*card, *options.cardPath);
    }
    return true;
}

} // namespace readersim
