// A four-sector owner card against reader-sim paced at 9600 baud: from the
// click on "制卡" to the result message, and the same image through
// `corvanta-card write --no-verify`, each against the wire floor of the
// transfer; then both again with the card read back and compared, against the
// write's floor plus its data blocks read again.
#include "bench/bench_support.h"
#include "bench/owner_card_desk.h"
#include "gui/widgets/report_list.h"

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
    OwnerCardDesk desk("bench_card_write");
    if (!desk.ready())
        return 2;
    desk.form().findChild<ReportList*>(QStringLiteral("spSkinListViewYZ"))->selectRow(0);
    auto* makeCard = desk.form().findChild<QPushButton*>(QStringLiteral("makeOwnerCardButton"));
    const double floor = WriteFloorMs();
    const double checkedFloor = floor + ReadBackFloorMs();
    const QString writeFloor = QStringLiteral("wire floor at 9600 baud");
    const QString writeAndReadFloor = QStringLiteral("write floor + blocks read again");

    const auto clickToResult = [&](bool check) {
        desk.db().update("config", "id", "1", {{"xkjy", check ? "1" : "0"}});
        QList<double> runs;
        for (int run = 0; run < kRuns; ++run) {
            runs << elapsedMs([&] {
                makeCard->click();
                while (MessageBox::takeShown().isEmpty())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            });
        }
        return median(runs);
    };
    report(QStringLiteral("owner card, click to result (4 sectors)"), writeFloor,
           {floor, clickToResult(false)});
    report(QStringLiteral("owner card, click to result, read back (4 sectors)"), writeAndReadFloor,
           {checkedFloor, clickToResult(true)});

    const QString image = desk.ownerImageFile();
    const auto toolWrite = [&](const QStringList& options) {
        QList<double> runs;
        for (int run = 0; run < kRuns; ++run)
            runs << elapsedMs([&] { desk.runCardTool(QStringList{"write", image} + options); });
        return median(runs);
    };
    report(QStringLiteral("corvanta-card write --no-verify (4 sectors, process)"), writeFloor,
           {floor, toolWrite({"--no-verify"})});
    report(QStringLiteral("corvanta-card write, read back (4 sectors, process)"), writeAndReadFloor,
           {checkedFloor, toolWrite({})});
    return 0;
}
