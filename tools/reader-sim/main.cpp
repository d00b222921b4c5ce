#include "frame_assembler.h"
#include "mifare_card.h"
#include "pty_line.h"
#include "reader_model.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace readersim;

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

char g_linkPath[4096];

void unlinkAndExit(int) {
    if (g_linkPath[0] != '\0')
        ::unlink(g_linkPath);
    ::_exit(0);
}

QByteArray serialFromHex(const QString& text) {
    const QByteArray serial = QByteArray::fromHex(text.toLatin1());
    return serial.size() == 4 ? serial : QByteArray();
}

// A card from its dump file, or a blank one saved there first.
std::optional<MifareCard> cardFromFile(const QString& path, const QByteArray& serial) {
    if (!QFile::exists(path)) {
        const MifareCard blank = MifareCard::blank(serial);
        if (!blank.save(path))
            return std::nullopt;
    }
    return MifareCard::load(path);
}

bool addFaults(ReaderModel& model, ReplyFault fault, const QStringList& faults, QString& error) {
    for (const QString& text : faults) {
        const QStringList parts = text.split(QLatin1Char(':'));
        static const QMap<QString, ReplyCommand> commands{{"serial", ReplyCommand::CardSerial},
                                                          {"read", ReplyCommand::ReadBlock},
                                                          {"write", ReplyCommand::WriteBlock}};
        bool ok = parts.size() <= 2 && commands.contains(parts[0]);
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

int fail(const QString& message) {
    QTextStream(stderr) << "reader-sim: " << message << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("reader-sim"));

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
    parser.process(app);

    const QByteArray serial = serialFromHex(parser.value(serialOption));
    if (serial.isEmpty())
        return fail(QStringLiteral("--serial takes 8 hex digits"));
    bool numbersOk = true;
    auto number = [&](const QCommandLineOption& option) {
        bool ok = false;
        const int value = parser.value(option).toInt(&ok);
        numbersOk = numbersOk && ok && value >= 0;
        return value;
    };
    const int com = number(comOption);
    const std::chrono::milliseconds lateDelay(number(lateMsOption));
    const std::chrono::milliseconds cardDelay(number(delayOption));
    const int removeAfter = parser.isSet(removeAfterOption) ? number(removeAfterOption) : -1;
    auto blocks = [&](const QCommandLineOption& option) {
        QList<int> numbers;
        for (const QString& block : parser.values(option)) {
            bool ok = false;
            numbers.append(block.toInt(&ok));
            numbersOk = numbersOk && ok;
        }
        return numbers;
    };
    const QList<int> failingBlocks = blocks(failBlockOption);
    const QList<int> flippedBlocks = blocks(flipOnWriteOption);
    // A mistyped fault must not quietly become another one (a card taken at once).
    if (!numbersOk || com < 1)
        return fail(QStringLiteral("--com, --late-ms, --card-delay, --fail-block, --flip-on-write "
                                   "and --remove-after take numbers"));

    ReaderModel model;
    QString error;
    if (!addFaults(model, ReplyFault::NoReply, parser.values(noReplyOption), error) ||
        !addFaults(model, ReplyFault::ShortReply, parser.values(shortReplyOption), error) ||
        !addFaults(model, ReplyFault::LateReply, parser.values(lateReplyOption), error))
        return fail(error);
    for (const int block : failingBlocks)
        model.failBlock(block);
    for (const int block : flippedBlocks)
        model.flipOnWrite(block);
    if (removeAfter >= 0)
        model.removeCardAfterBlocks(removeAfter);
    if (!parser.isSet(noCardOption)) {
        const QString path = parser.value(cardOption);
        const std::optional<MifareCard> card = cardFromFile(path, serial);
        if (!card)
            return fail(QStringLiteral("%1 is not a 1 KB card dump").arg(path));
        model.placeCard(*card, path);
    }

    PtyLine line;
    if (!line.isOpen())
        return fail(QStringLiteral("no pseudo-terminal: %1").arg(line.error()));
    if (parser.isSet(portsOption)) {
        const QDir ports(parser.value(portsOption));
        if (!ports.mkpath(QStringLiteral(".")))
            return fail(QStringLiteral("cannot create %1").arg(ports.path()));
        const QString link = ports.absoluteFilePath(QStringLiteral("com%1").arg(com));
        QFile::remove(link);
        if (!QFile::link(line.slavePath(), link))
            return fail(QStringLiteral("cannot create the link %1").arg(link));
        qstrncpy(g_linkPath, QFile::encodeName(link).constData(), sizeof g_linkPath);
    }
    std::signal(SIGTERM, unlinkAndExit);
    std::signal(SIGINT, unlinkAndExit);
    std::signal(SIGHUP, unlinkAndExit);
    // A reader answers in time whatever else the machine does; ask for the
    // same (allowed for root only, and not needed otherwise).
    setpriority(PRIO_PROCESS, 0, -20);

    const bool paced = parser.isSet(pacedOption);
    const std::chrono::microseconds byteTime(paced ? 1042 : 0);
    FrameAssembler assembler;
    QSocketNotifier lineNotifier(line.masterFd(), QSocketNotifier::Read);
    QObject::connect(&lineNotifier, &QSocketNotifier::activated, [&] {
        const auto received = std::chrono::steady_clock::now();
        for (const QByteArray& frame : assembler.push(line.readAvailable())) {
            const ModelReply reply = model.answer(frame);
            if (reply.bytes.isEmpty())
                continue;
            // At 9600 baud the reader has the frame only after its last byte.
            const auto ready = received + byteTime * frame.size() + cardDelay;
            if (reply.late) {
                QTimer::singleShot(
                    lateDelay, Qt::PreciseTimer, &app,
                    [&line, bytes = reply.bytes, byteTime] { line.write(bytes, byteTime); });
                continue;
            }
            // Answered here rather than from a timer, like a reader that is
            // busy with one frame at a time, and without the event loop's delay.
            std::this_thread::sleep_until(ready);
            line.write(reply.bytes, byteTime);
        }
    });

    QTextStream out(stdout);
    QSocketNotifier inputNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pendingInput;
    auto runCommand = [&](const QString& command) {
        if (command == QLatin1String("remove")) {
            model.removeCard();
            out << "removed" << Qt::endl;
        } else if (command.startsWith(QLatin1String("card "))) {
            const QString path = command.mid(5).trimmed();
            const std::optional<MifareCard> card = cardFromFile(path, serial);
            if (card) {
                model.placeCard(*card, path);
                out << "placed " << path << Qt::endl;
            } else {
                out << "error " << path << " is not a 1 KB card dump" << Qt::endl;
            }
        } else if (!command.isEmpty()) {
            out << "error unknown command " << command << Qt::endl;
        }
    };
    QObject::connect(&inputNotifier, &QSocketNotifier::activated, [&] {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            inputNotifier.setEnabled(false);
            return;
        }
        pendingInput.append(chunk, n);
        for (qsizetype end; (end = pendingInput.indexOf('\n')) >= 0;) {
            runCommand(QString::fromLocal8Bit(pendingInput.left(end)).trimmed());
            pendingInput.remove(0, end + 1);
        }
    });

    out << "ready " << line.slavePath() << Qt::endl;
    return app.exec();
}
