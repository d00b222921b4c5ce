#pragma once

#include "bench/paced_reader.h"
#include "core/desk/login_session.h"
#include "core/desk/reader_port_folder.h"
#include "core/reader/reader_frames.h"
#include "core/store/tables/card_store.h"
#include "gui/main_window/main_window.h"
#include "gui/widgets/message_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

namespace corvanta::bench {

inline constexpr int kCardSectors = 4;
inline constexpr int kKeyWaitMs = 36; // the key draws no reply; its poll runs out
inline constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;

// What a write of the card cannot go below: the pause before it, the key's
// wait, and every byte of every frame and reply at 9600 baud, 10 bits a byte.
inline double WriteFloorMs() {
    constexpr int pauseBeforeWriteMs = 1000;
    constexpr int serialReply = 9;
    constexpr int writeReply = 6;
    const int bytes = CardSerialFrame().size() + serialReply + LoadKeyFrame("FFFFFF").size() +
                      3 * kCardSectors * (WriteBlockFrame(4, {}).size() + writeReply) +
                      SignalDoneFrame().size();
    return pauseBeforeWriteMs + kKeyWaitMs + bytes * kByteMs;
}

// The same for a read: the pause after the port opens, the key's wait, the
// card serial, every block, and the done frame.
inline double ReadFloorMs() {
    constexpr int pauseAfterOpenMs = 200;
    constexpr int serialReply = 9;
    constexpr int blockReply = 22;
    const int bytes = LoadKeyFrame("FFFFFF").size() + CardSerialFrame().size() + serialReply +
                      3 * kCardSectors * (ReadBlockFrame(4).size() + blockReply) +
                      SignalDoneFrame().size();
    return pauseAfterOpenMs + kKeyWaitMs + bytes * kByteMs;
}

// What reading the written card back adds to a write: the data blocks read
// again on the open session, their frames and replies at 9600 baud. The
// write's own pause, key and card serial are not paid twice, nor the pause
// after a port opens.
inline double ReadBackFloorMs() {
    constexpr int blockReply = 22;
    return 3 * kCardSectors * (ReadBlockFrame(4).size() + blockReply) * kByteMs;
}

// The desk over a database holding owner 1234 of building B栋, its reader
// reader-sim paced at 9600 baud on COM3 (READER_SIM names the program; the
// card tool is taken from the same build), the main window shown.
class OwnerCardDesk {
public:
    explicit OwnerCardDesk(const char* bench)
        : m_bench(bench), m_database(m_dir.filePath(QStringLiteral("CardDbase.db"))),
          m_db(m_database) {
        const QString simulator = qEnvironmentVariable("READER_SIM");
        m_cardTool = QFileInfo(simulator).dir().filePath("../../src/cli/corvanta-card");
        if (simulator.isEmpty() || !QFileInfo(m_cardTool).isExecutable()) {
            fail("set READER_SIM to the reader-sim program of a build that holds corvanta-card");
            return;
        }
        m_db.update("config", "id", "1",
                    {{"xqno", "258"}, {"ComPort", "COM3"}, {"sSec", "1"}, {"eSec", "4"}});
        m_db.append("controlinfo", {{"ControlNo", "12"}, {"ControlName", "B栋"}});
        m_db.append("UserIcinfo", {{"卡号", "1234"},
                                   {"限制类型", "11"},
                                   {"有效次数", "100"},
                                   {"有效日期", "2099/12/31"},
                                   {"kzqname1", "B栋"},
                                   {"lc1", "1111"}});
        ReaderPortFolder = m_dir.filePath(QStringLiteral("ports"));
        m_reader = std::make_unique<PacedReader>(simulator, ReaderPortFolder, 3,
                                                 m_dir.filePath(QStringLiteral("card.mfd")));
        if (!m_reader->ready()) {
            fail("reader-sim did not start");
            return;
        }
        MessageBox::setAnswering(true);
        LoginUserName = QStringLiteral("bench");
        m_form = std::make_unique<MainWindow>(m_db);
        m_form->show();
        if (!QTest::qWaitForWindowExposed(m_form.get()))
            fail("the main window was not shown");
    }

    bool ready() const { return m_ready; }
    CardStore& db() { return m_db; }
    MainWindow& form() { return *m_form; }

    // The owner card's image, as `corvanta-card encode` gives it, in a file.
    QString ownerImageFile() {
        const QString path = m_dir.filePath(QStringLiteral("owner.txt"));
        QProcess encode;
        encode.start(m_cardTool, {"--database", m_database, "encode", "owner", "1234"});
        encode.waitForFinished(30000);
        QFile image(path);
        if (!image.open(QIODevice::WriteOnly) || image.write(encode.readAllStandardOutput()) <= 0)
            fail("the owner card could not be encoded");
        return path;
    }

    // Runs the card tool on this database and reader; its exit status.
    int runCardTool(const QStringList& arguments) {
        QProcess tool;
        tool.start(m_cardTool,
                   QStringList{"--database", m_database, "--ports", ReaderPortFolder} + arguments);
        tool.waitForFinished(60000);
        return tool.exitCode();
    }

private:
    void fail(const char* why) {
        std::fprintf(stderr, "%s: %s\n", m_bench, why);
        m_ready = false;
    }

    const char* m_bench;
    QTemporaryDir m_dir;
    QString m_database;
    CardStore m_db;
    QString m_cardTool;
    std::unique_ptr<PacedReader> m_reader;
    std::unique_ptr<MainWindow> m_form;
    bool m_ready = true;
};

} // namespace corvanta::bench
