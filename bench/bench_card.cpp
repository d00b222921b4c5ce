// A card written and read through reader-sim at real 9600-baud pacing,
// against the wire floor: the fixed pauses plus every frame and reply byte at
// 1.04 ms. A prompt reader must stay near the floor; a slow one costs its own
// delay and nothing more.
#include "bench/bench_support.h"
#include "bench/paced_reader.h"
#include "core/reader/card_transfer.h"
#include "core/reader/serial_transport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

constexpr int kRuns = 5;
constexpr int kCom = 7;
constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;
constexpr int kBlocks = 12;

// Frame and reply bytes of a whole write and a whole read of four sectors.
constexpr int kWriteBytes = (5 + 9) + 13 + kBlocks * (22 + 6) + 5;
constexpr int kReadBytes = 13 + (5 + 9) + kBlocks * (7 + 22) + 5;
// The pause before a write, the pause after the read's open, and the key's
// 36 ms pause that both pay.
constexpr double kWriteFloorMs = 1000 + 36 + kWriteBytes * kByteMs;
constexpr double kReadFloorMs = 200 + 36 + kReadBytes * kByteMs;
constexpr int kReplies = 1 + kBlocks; // card serial and the blocks

CardSettings config() {
    CardSettings info;
    info.port = QStringLiteral("COM%1").arg(kCom);
    info.keyCode = QStringLiteral("FFFFFF");
    info.firstSector = QStringLiteral("1");
    info.lastSector = QStringLiteral("4");
    return info;
}

void measure(const QString& what, const QStringList& faults, double replyDelayMs) {
    QTemporaryDir dir;
    PacedReader sim(qEnvironmentVariable("READER_SIM", QStringLiteral("reader-sim")),
                    dir.path() + "/ports", kCom, dir.path() + "/card.mfd", faults);
    if (!sim.ready()) {
        std::printf("%s: reader-sim did not start (set READER_SIM)\n", qPrintable(what));
        return;
    }
    SerialTransport port(dir.filePath(QStringLiteral("ports")));
    CardImage image;
    for (int slot = 0; slot < kBlocks; ++slot)
        image[slot] = QString(32, QLatin1Char('A' + slot % 6));
    QList<double> writes;
    QList<double> reads;
    for (int run = 0; run < kRuns; ++run) {
        writes << elapsedMs([&] { WriteCardImage(port, config(), image); });
        reads << elapsedMs([&] {
            CardReading read;
            ReadCardImage(port, config(), read);
        });
    }
    const double delays = kReplies * replyDelayMs;
    report(what + QStringLiteral(", write"), QStringLiteral("wire floor"),
           {kWriteFloorMs + delays, median(writes)});
    report(what + QStringLiteral(", read"), QStringLiteral("wire floor"),
           {kReadFloorMs + delays, median(reads)});
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (printedHeader(app.arguments()))
        return 0;
    measure(QStringLiteral("card at 9600 baud, prompt reader"), {}, 0);
    measure(QStringLiteral("card at 9600 baud, reader 200 ms slow"), {"--card-delay", "200"}, 200);
    return 0;
}
