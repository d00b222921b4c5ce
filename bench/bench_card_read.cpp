// A four-sector owner card read through reader-sim paced at 9600 baud: from
// the click on "读取IC卡信息" to the described card, and the same card through
// `corvanta-card read`, each against the wire floor of the transfer.
#include "bench/bench_support.h"
#include "bench/owner_card_desk.h"

#include <QApplication>
#include <QPushButton>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

constexpr int kRuns = 9;

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (printedHeader(app.arguments()))
        return 0;
    OwnerCardDesk desk("bench_card_read");
    if (!desk.ready())
        return 2;
    // The card read is an owner card, written once beforehand.
    if (desk.runCardTool({"write", desk.ownerImageFile()}) != 0) {
        std::fprintf(stderr, "bench_card_read: the owner card was not written\n");
        return 2;
    }
    auto* readCard = desk.form().findChild<QPushButton*>(QStringLiteral("readCardButton"));
    const double floor = ReadFloorMs();

    // The result and the card's description are shown when the button comes
    // back: the runner gives its controls back just before it hands them over.
    QList<double> clicks;
    for (int run = 0; run < kRuns; ++run) {
        clicks << elapsedMs([&] {
            readCard->click();
            while (!readCard->isEnabled())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        });
    }
    report(QStringLiteral("card reading tab, click to description"),
           QStringLiteral("wire floor at 9600 baud"), {floor, median(clicks)});

    QList<double> tool;
    for (int run = 0; run < kRuns; ++run)
        tool << elapsedMs([&] { desk.runCardTool({"read"}); });
    report(QStringLiteral("corvanta-card read (4 sectors, process)"),
           QStringLiteral("wire floor at 9600 baud"), {floor, median(tool)});
    return 0;
}
