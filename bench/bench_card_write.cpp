// A four-sector owner card against reader-sim paced at 9600 baud: from the
// click on "制卡" to the result message, and the same image through
// `corvanta-card write`, each against the wire floor of the transfer; then
// both again with the card read back and compared, against the write's floor
// plus a read's.
#include "bench/bench_support.h"
#include "bench/paced_reader.h"
#include "core/desk/login_session.h"
#include "core/desk/reader_port_folder.h"
#include "core/reader/reader_frames.h"
#include "core/store/tdm4.h"
#include "gui/card_runner/card_runner.h"
#include "gui/main_window/main_form.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/report_list.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

constexpr int kRuns = 9;
constexpr int kSectors = 4;
constexpr int kPauseBeforeWriteMs = 1000;
constexpr int kKeyWaitMs = 36; // the key draws no reply; its poll runs out
constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;

// What the transfer cannot go below: the pause before a write, the key's
// wait, and every byte of every frame and reply at 9600 baud, 10 bits a byte.
double wireFloorMs() {
    constexpr int serialReply = 9;
    constexpr int writeReply = 6;
    const int bytes = CardSerialFrame().size() + serialReply + LoadKeyFrame("FFFFFF").size() +
                      3 * kSectors * (WriteBlockFrame(4, {}).size() + writeReply) +
                      SignalDoneFrame().size();
    return kPauseBeforeWriteMs + kKeyWaitMs + bytes * kByteMs;
}

// A whole read of the same sectors: its pause after the open, the key's wait,
// the card serial, every block, and the done frame.
double readFloorMs() {
    constexpr int kPauseAfterOpenForReadMs = 200;
    constexpr int serialReply = 9;
    constexpr int readReply = 22;
    const int bytes = LoadKeyFrame("FFFFFF").size() + CardSerialFrame().size() + serialReply +
                      3 * kSectors * (ReadBlockFrame(4).size() + readReply) +
                      SignalDoneFrame().size();
    return kPauseAfterOpenForReadMs + kKeyWaitMs + bytes * kByteMs;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--header"))) {
        header();
        return 0;
    }
    const QString simulator = qEnvironmentVariable("READER_SIM");
    const QString cardTool = QFileInfo(simulator).dir().filePath("../../src/cli/corvanta-card");
    if (simulator.isEmpty()) {
        std::fprintf(stderr, "bench_card_write: set READER_SIM to the reader-sim program\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("CardDbase.db"));
    TDM4 db(database);
    db.update("config", "id", "1",
              {{"xqno", "258"}, {"ComPort", "COM3"}, {"sSec", "1"}, {"eSec", "4"}});
    db.append("controlinfo", {{"ControlNo", "12"}, {"ControlName", "B栋"}});
    db.append("UserIcinfo", {{"卡号", "1234"},
                             {"限制类型", "11"},
                             {"有效次数", "100"},
                             {"有效日期", "2099/12/31"},
                             {"kzqname1", "B栋"},
                             {"lc1", "1111"}});
    ReaderPortFolder = dir.filePath(QStringLiteral("ports"));
    PacedReader reader(simulator, ReaderPortFolder, 3, dir.filePath(QStringLiteral("card.mfd")));
    if (!reader.ready()) {
        std::fprintf(stderr, "bench_card_write: reader-sim did not start\n");
        return 2;
    }

    MessageBox::setAnswering(true);
    LoginUserName = QStringLiteral("bench");
    TMainForm form(db);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "bench_card_write: the main window was not shown\n");
        return 2;
    }
    form.findChild<ReportList*>(QStringLiteral("spSkinListViewYZ"))->selectRow(0);
    auto* makeCard = form.findChild<QPushButton*>(QStringLiteral("makeOwnerCardButton"));
    const double floor = wireFloorMs();
    const double checkedFloor = floor + readFloorMs();
    const QString writeFloor = QStringLiteral("wire floor at 9600 baud");
    const QString writeAndReadFloor = QStringLiteral("write floor + read floor");

    const auto clickToResult = [&](bool check) {
        db.update("config", "id", "1", {{"xkjy", check ? "1" : "0"}});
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

    if (QFileInfo(cardTool).isExecutable()) {
        QProcess encode;
        encode.start(cardTool, {"--database", database, "encode", "owner", "1234"});
        encode.waitForFinished(30000);
        QFile image(dir.filePath(QStringLiteral("owner.txt")));
        image.open(QIODevice::WriteOnly);
        image.write(encode.readAllStandardOutput());
        image.close();
        const auto toolWrite = [&](const QStringList& options) {
            QList<double> runs;
            for (int run = 0; run < kRuns; ++run) {
                runs << elapsedMs([&] {
                    QProcess write;
                    write.start(cardTool, QStringList{"--database", database, "--ports",
                                                      ReaderPortFolder, "write", image.fileName()} +
                                              options);
                    write.waitForFinished(60000);
                });
            }
            return median(runs);
        };
        report(QStringLiteral("corvanta-card write (4 sectors, process)"), writeFloor,
               {floor, toolWrite({})});
        report(QStringLiteral("corvanta-card write --verify (4 sectors, process)"),
               writeAndReadFloor, {checkedFloor, toolWrite({"--verify"})});
    }
    return 0;
}
