// A four-sector owner card read through reader-sim paced at 9600 baud: from
// the click on "读取IC卡信息" to the described card, and the same card through
// `corvanta-card read`, each against the wire floor of the transfer.
#include "bench/bench_support.h"
#include "bench/paced_reader.h"
#include "core/desk/login_session.h"
#include "core/desk/reader_port_folder.h"
#include "core/reader/reader_frames.h"
#include "core/store/tdm4.h"
#include "gui/main_window/main_form.h"
#include "gui/widgets/message_box.h"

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
constexpr int kPauseAfterOpenMs = 200;
constexpr int kKeyWaitMs = 36; // the key draws no reply; its poll runs out
constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;

// What the transfer cannot go below: the pause after the port opens, the
// key's wait, and every byte of every frame and reply at 9600 baud.
double wireFloorMs() {
    constexpr int serialReply = 9;
    constexpr int blockReply = 22;
    const int bytes = LoadKeyFrame("FFFFFF").size() + CardSerialFrame().size() + serialReply +
                      3 * kSectors * (ReadBlockFrame(4).size() + blockReply) +
                      SignalDoneFrame().size();
    return kPauseAfterOpenMs + kKeyWaitMs + bytes * kByteMs;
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
    if (simulator.isEmpty() || !QFileInfo(cardTool).isExecutable()) {
        std::fprintf(stderr, "bench_card_read: set READER_SIM to the reader-sim program of a "
                             "build that holds corvanta-card\n");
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
        std::fprintf(stderr, "bench_card_read: reader-sim did not start\n");
        return 2;
    }

    // The card read is an owner card, written once beforehand.
    QProcess encode;
    encode.start(cardTool, {"--database", database, "encode", "owner", "1234"});
    encode.waitForFinished(30000);
    QFile image(dir.filePath(QStringLiteral("owner.txt")));
    image.open(QIODevice::WriteOnly);
    image.write(encode.readAllStandardOutput());
    image.close();
    QProcess write;
    write.start(cardTool,
                {"--database", database, "--ports", ReaderPortFolder, "write", image.fileName()});
    write.waitForFinished(60000);
    if (write.exitCode() != 0) {
        std::fprintf(stderr, "bench_card_read: the owner card was not written\n");
        return 2;
    }

    MessageBox::setAnswering(true);
    LoginUserName = QStringLiteral("bench");
    TMainForm form(db);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "bench_card_read: the main window was not shown\n");
        return 2;
    }
    auto* readCard = form.findChild<QPushButton*>(QStringLiteral("readCardButton"));
    const double floor = wireFloorMs();

    // The result and the card's description are shown when the button comes
    // back: the runner gives its controls back just before it hands them over.
    QList<double> desk;
    for (int run = 0; run < kRuns; ++run) {
        desk << elapsedMs([&] {
            readCard->click();
            while (!readCard->isEnabled())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        });
    }
    report(QStringLiteral("card reading tab, click to description"),
           QStringLiteral("wire floor at 9600 baud"), {floor, median(desk)});

    QList<double> tool;
    for (int run = 0; run < kRuns; ++run) {
        tool << elapsedMs([&] {
            QProcess read;
            read.start(cardTool, {"--database", database, "--ports", ReaderPortFolder, "read"});
            read.waitForFinished(60000);
        });
    }
    report(QStringLiteral("corvanta-card read (4 sectors, process)"),
           QStringLiteral("wire floor at 9600 baud"), {floor, median(tool)});
    return 0;
}
