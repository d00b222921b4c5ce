/*
 * Turns the simulator's command line into a SimOptions and checks each value on the way. The
 * serial must decode to exactly four bytes. The numeric options go through NumberReader, which
 * keeps one combined success flag. Any bad value gives nullopt, with a message in the caller's
 * error string. Fault options are kept as typed, CMD[:TIMES], without being parsed here.
 */
#include "sim_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace readersim {

namespace {

const char kDescription[] =
    "A simulated card reader/writer on a pseudo-terminal, for running the card\n"
    "software without hardware. It answers the reader's frames with a 1 KB MIFARE\n"
    "Classic card kept as a dump file (16 sectors x 4 blocks x 16 bytes).\n"
    "\n"
    "Once ready it prints one line: ready <pseudo-terminal device>.\n"
    "\n"
    "Lines read from standard input while it runs:\n"
    "  card FILE   place the card of dump FILE on the reader (created blank if\n"
    "              missing); answered with: placed FILE\n"
    "  remove      take the card away; answered with: removed\n"
    "\n"
    "Faults take CMD[:TIMES], CMD one of serial, read, write; without TIMES the\n"
    "fault hits every reply of that command.\n"
    "\n"
    "The card software finds the simulator as port COMn through the link\n"
    "<port folder>/comn, the port folder being ports/ beside its database file:\n"
    "  reader-sim --ports ports --com 1 --card card.mfd";

// Only a decoded length of four is accepted: "1A2B3C4D" gives four bytes, while six or ten hex
// digits give three or five bytes and are refused with an empty array, which the caller reports as
// an error.
QByteArray serialFromHex(const QString& text) {
    const QByteArray serial = QByteArray::fromHex(text.toLatin1());
    return serial.size() == 4 ? serial : QByteArray();
}

// The numbers of the options, each checked: a mistyped fault must not quietly
// become another one (a card taken at once).
class NumberReader {
public:
    explicit NumberReader(const QCommandLineParser& parser) : m_parser(parser) {}

    // A value that is not a number, or that is negative, clears m_ok. The value is still returned,
    // so callers must check allOk before trusting it: "--com x" returns 0 with m_ok false.
    int number(const QCommandLineOption& option) {
        bool ok = false;
        const int value = m_parser.value(option).toInt(&ok);
        m_ok = m_ok && ok && value >= 0;
        return value;
    }
    // Unlike number(), this lets negative block numbers through; each repeated value is converted
    // in the order given. When the option was never given, the list is empty and m_ok is left as
    // it was.
    QList<int> blocks(const QCommandLineOption& option) {
        QList<int> numbers;
        for (const QString& block : m_parser.values(option)) {
            bool ok = false;
            numbers.append(block.toInt(&ok));
            m_ok = m_ok && ok;
        }
        return numbers;
    }
    bool allOk() const { return m_ok; }

private:
    const QCommandLineParser& m_parser;
    // Starts true and can only turn false, so one bad value among many is caught by a single
    // allOk() call.
    bool m_ok = true;
};

} // namespace

std::optional<SimOptions> parseSimOptions(const QCoreApplication& app, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    const QCommandLineOption cardOption(
        "card", "Dump file of the card on the reader; created blank if missing (default card.mfd).",
        "FILE", "card.mfd");
    const QCommandLineOption serialOption(
        "serial", "Serial number of a card created blank, 8 hex digits (default 1A2B3C4D).", "HEX",
        "1A2B3C4D");
    const QCommandLineOption noCardOption("no-card", "Start with no card on the reader.");
    const QCommandLineOption portsOption(
        "ports", "Create the link DIR/com<N> to the pseudo-terminal (removed on exit).", "DIR");
    const QCommandLineOption comOption("com", "The N of the link com<N> (default 1).", "N", "1");
    const QCommandLineOption failBlockOption(
        "fail-block", "Fail every command on absolute block B (repeatable).", "B");
    const QCommandLineOption flipOnWriteOption(
        "flip-on-write",
        "Store writes to absolute block B with one bit flipped, yet report success (repeatable).",
        "B");
    const QCommandLineOption removeAfterOption("remove-after",
                                               "Take the card away after K block commands.", "K");
    const QCommandLineOption noReplyOption("no-reply", "Send no reply (repeatable).",
                                           "CMD[:TIMES]");
    const QCommandLineOption shortReplyOption(
        "short-reply", "Send the reply one byte short (repeatable).", "CMD[:TIMES]");
    const QCommandLineOption lateReplyOption(
        "late-reply", "Send the reply only after --late-ms (repeatable).", "CMD[:TIMES]");
    const QCommandLineOption lateMsOption("late-ms", "Delay of a late reply (default 300).", "MS",
                                          "300");
    const QCommandLineOption pacedOption(
        "paced", "Real 9600-baud timing: a reply starts once the frame would have arrived and "
                 "the card is processed, and its bytes come 1.04 ms apart.");
    const QCommandLineOption delayOption(
        "card-delay", "Card processing time before each reply (default 0).", "MS", "0");
    parser.addOptions({cardOption, serialOption, noCardOption, portsOption, comOption,
                       failBlockOption, flipOnWriteOption, removeAfterOption, noReplyOption,
                       shortReplyOption, lateReplyOption, lateMsOption, pacedOption, delayOption});
    // process() prints the help text and exits on --help; it also stops the program on an unknown
    // option or a missing value, so the checks below only see options it accepted.
    parser.process(app);

    SimOptions options;
    // Checked even with --no-card: the default "1A2B3C4D" always decodes, so only a mistyped
    // --serial fails here.
    options.serial = serialFromHex(parser.value(serialOption));
    if (options.serial.isEmpty()) {
        error = QStringLiteral("--serial takes 8 hex digits");
        return std::nullopt;
    }
    NumberReader numbers(parser);
    options.com = numbers.number(comOption);
    options.lateDelay = std::chrono::milliseconds(numbers.number(lateMsOption));
    options.cardDelay = std::chrono::milliseconds(numbers.number(delayOption));
    // Read only when given, because the option has no default: number() on an empty string would
    // fail toInt and reject every run. When unset it stays -1, meaning the card is never taken.
    options.removeAfter = parser.isSet(removeAfterOption) ? numbers.number(removeAfterOption) : -1;
    options.failingBlocks = numbers.blocks(failBlockOption);
    options.flippedBlocks = numbers.blocks(flipOnWriteOption);
    // number() accepts 0, so --com 0 gets past the reader and is refused here by the separate
    // check com < 1.
    if (!numbers.allOk() || options.com < 1) {
        error = QStringLiteral("--com, --late-ms, --card-delay, --fail-block, --flip-on-write "
                               "and --remove-after take numbers");
        return std::nullopt;
    }
    // --no-card takes precedence: cardPath stays nullopt even when --card is also given.
    if (!parser.isSet(noCardOption))
        options.cardPath = parser.value(cardOption);
    if (parser.isSet(portsOption))
        options.portsDir = parser.value(portsOption);
    options.noReply = parser.values(noReplyOption);
    options.shortReply = parser.values(shortReplyOption);
    options.lateReply = parser.values(lateReplyOption);
    // --paced takes no value; only whether it was given matters.
    options.paced = parser.isSet(pacedOption);
    return options;
}

} // namespace readersim
