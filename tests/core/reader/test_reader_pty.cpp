/*
 * Drives card writes and reads end to end through SerialTransport and a real pseudo-terminal to
 * the reader simulator process, which keeps the card in a file. Each test starts the simulator
 * with the port folder, COM3 and the card path, then checks the transfer results and the blocks of
 * the card file loaded as a MifareCard. The settings cover sectors 1 to 4, so the image's twelve
 * slots map onto the three data blocks of each of those sectors, and the trailers must stay as on
 * a blank card. Before each test, init removes any card file left by an earlier test.
 */
#include "core/reader/card_transfer.h"
#include "core/reader/serial_transport.h"
#include "reader_model.h"
#include "support/reader_sim_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using readersim::MifareCard;

namespace {

// The settings' port name is built from this number, so they name the port the simulator is
// started on.
constexpr int kCom = 3;

CardSettings configFor(const QString& key = QStringLiteral("FFFFFF")) {
    CardSettings config;
    config.port = QStringLiteral("COM%1").arg(kCom);
    config.keyCode = key;
    config.firstSector = QStringLiteral("1");
    config.lastSector = QStringLiteral("4");
    return config;
}

// Slot n holds the byte n × 17 + 3 in hex, sixteen times: slot 1 is '14' repeated and slot 11 is
// 'BE' repeated. Slot 0 then starts with 0102, so its first two bytes differ.
CardImage encodedImage() {
    CardImage image;
    for (int slot = 0; slot < 12; ++slot)
        image[slot] =
            QStringLiteral("%1").arg(slot * 17 + 3, 2, 16, QLatin1Char('0')).toUpper().repeated(16);
    image[0].replace(0, 4, QStringLiteral("0102"));
    return image;
}

// Swaps the first two bytes of slot 0, as the card stores them: the written 0102 is read back as
// 0201, which is also what block 4 on disk shows.
CardImage cardOrder(CardImage image) {
    image[0] = image[0].mid(2, 2) + image[0].left(2) + image[0].mid(4);
    return image;
}

} // namespace

// The reader link through a real pseudo-terminal to the reader simulator.
class TestReaderPty : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString ports() const { return m_dir.filePath(QStringLiteral("ports")); }
    QString card(const QString& name = QStringLiteral("card.mfd")) const {
        return m_dir.filePath(name);
    }

    // Writes the encoded image, reads it back with the same settings and expects the card-order
    // image, under whatever behaviour the simulator arguments set.
    void writeAndReadBack(const QStringList& simArguments) {
        ReaderSimProcess sim(ports(), kCom, card(), simArguments);
        QVERIFY(sim.isReady());
        SerialTransport port(ports());
        const CardImage image = encodedImage();
        QCOMPARE(WriteCardImage(port, configFor(), image), TransferOk);
        CardReading read;
        ReadCardImage(port, configFor(), read);
        QCOMPARE(read.result, int(TransferOk));
        QCOMPARE(read.image, cardOrder(image));
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        QFile::remove(card());
    }

    void imageGoesToTheCardAndBack() {
        writeAndReadBack({});
        const std::optional<MifareCard> onDisk = MifareCard::load(card());
        QVERIFY(onDisk);
        // A blank card with the same serial gives the expected contents of each block the transfer
        // must leave alone: the trailers, block 0 and block 20 in sector 5.
        const MifareCard blank = MifareCard::blank(onDisk->serial());
        QCOMPARE(onDisk->block(4).left(2).toHex().toUpper(), QByteArray("0201"));
        QCOMPARE(onDisk->block(5).toHex().toUpper(), encodedImage()[1].toLatin1());
        for (int sector = 0; sector < MifareCard::kSectors; ++sector)
            QCOMPARE(onDisk->block(MifareCard::trailerOf(sector)),
                     blank.block(MifareCard::trailerOf(sector)));
        QCOMPARE(onDisk->block(0), blank.block(0));
        QCOMPARE(onDisk->block(20), blank.block(20));
    }

    // A real reader at 9600 baud: replies come a byte per 1.04 ms after the
    // card's processing time; no poll may cut one short.
    void pacedReaderIsFollowed() {
        QElapsedTimer clock;
        clock.start();
        writeAndReadBack({"--paced", "--card-delay", "8"});
        // The elapsed time is printed if the 20 s bound is exceeded.
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    }

    // A slow reader is waited for, up to about 0.6 s for the card-serial and
    // block-write replies and 0.75 s for a block read; a reply later than that
    // fails its own command and never passes for another's.
    void lateRepliesNeverPassForAnother_data() {
        QTest::addColumn<QStringList>("simArguments");
        QTest::addColumn<int>("writeResult");
        QTest::addColumn<int>("readResult");
        QTest::addColumn<QList<int>>("unreadSlots");
        // A block read again after a late reply may time out again on a busy
        // machine: it may then stay unread, but never hold another block.
        QTest::addColumn<bool>("rereadMayFail");
        // In these rows every card serial, block read and block write reply is delayed by the same
        // time.
        const QStringList everyReply{"--late-reply", "serial",       "--late-reply",
                                     "read",         "--late-reply", "write"};
        for (const int ms : {50, 200})
            QTest::addRow("every reply %d ms late", ms)
                << everyReply + QStringList{"--late-ms", QString::number(ms)} << int(TransferOk)
                << int(TransferOk) << QList<int>{} << false;
        // Near the limit, one command at a time: a loaded machine's own delays
        // must not be what the row measures.
        QTest::newRow("card serial 500 ms late")
            << QStringList{"--late-reply", "serial", "--late-ms", "500"} << int(TransferOk)
            << int(TransferOk) << QList<int>{} << false;
        QTest::newRow("one block write 500 ms late")
            << QStringList{"--late-reply", "write:1", "--late-ms", "500"} << int(TransferOk)
            << int(TransferOk) << QList<int>{} << false;
        QTest::newRow("block reads 500 ms late")
            << QStringList{"--late-reply", "read", "--late-ms", "500"} << int(TransferOk)
            << int(TransferOk) << QList<int>{} << false;
        // Every card serial arrives past its wait, so neither operation finds a card and all
        // twelve slots stay 'unread'.
        QTest::newRow("card serial 1.2 s late")
            << QStringList{"--late-reply", "serial", "--late-ms", "1200"} << int(NoCard)
            << int(NoCard) << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << false;
        QTest::newRow("card serial never answered")
            << QStringList{"--no-reply", "serial"} << int(NoCard) << int(NoCard)
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << false;
        // The ':1' suffix delays only the first reply of that kind; with it, both operations still
        // end in TransferOk.
        QTest::newRow("first card serial 1.2 s late")
            << QStringList{"--late-reply", "serial:1", "--late-ms", "1200"} << int(TransferOk)
            << int(TransferOk) << QList<int>{} << false;
        // The first block read is given up, so the read ends in BlockFailed with slot 0 unread,
        // while every other slot must hold its own block and not the late bytes.
        QTest::newRow("first block read 1.2 s late")
            << QStringList{"--late-reply", "read:1", "--late-ms", "1200"} << int(TransferOk)
            << int(BlockFailed) << QList<int>{0} << false;
        // At 9600 baud it lands while the later blocks are being read.
        QTest::newRow("first block read 1 s late, 9600 baud")
            << QStringList{"--paced", "--late-reply", "read:1", "--late-ms", "1000"}
            << int(TransferOk) << int(BlockFailed) << QList<int>{0} << false;
        // Later than the line is drained before the next frame: it lands
        // among the later blocks, which are read again once the line is quiet.
        for (const char* ms : {"1900", "2000"})
            QTest::addRow("first block read %s ms late, 9600 baud", ms)
                << QStringList{"--paced", "--late-reply", "read:1", "--late-ms", ms}
                << int(TransferOk) << int(BlockFailed) << QList<int>{0} << true;
        QTest::newRow("first block read never answered")
            << QStringList{"--no-reply", "read:1"} << int(TransferOk) << int(BlockFailed)
            << QList<int>{0} << false;
        QTest::newRow("first block read short")
            << QStringList{"--short-reply", "read:1"} << int(TransferOk) << int(BlockFailed)
            << QList<int>{0} << false;
        // A late first write ends the write in BlockFailed, yet the read afterwards succeeds, and
        // slot 0 shows what the card then holds.
        QTest::newRow("first block write 1.2 s late")
            << QStringList{"--late-reply", "write:1", "--late-ms", "1200"} << int(BlockFailed)
            << int(TransferOk) << QList<int>{} << false;
    }
    void lateRepliesNeverPassForAnother() {
        QFETCH(QStringList, simArguments);
        QFETCH(int, writeResult);
        QFETCH(int, readResult);
        QFETCH(QList<int>, unreadSlots);
        QFETCH(bool, rereadMayFail);
        ReaderSimProcess sim(ports(), kCom, card(), simArguments);
        QVERIFY(sim.isReady());
        SerialTransport port(ports());
        const CardImage image = encodedImage();
        QCOMPARE(WriteCardImage(port, configFor(), image), writeResult);
        CardReading read;
        // Every slot starts as 'unread', so slots that ReadCardImage leaves alone can be told from
        // those it filled.
        for (QString& slot : read.image)
            slot = QStringLiteral("unread");
        ReadCardImage(port, configFor(), read);
        QCOMPARE(read.result, readResult);
        // Each slot holds its own block as the card has it, or stays as it was.
        const std::optional<MifareCard> onCard = MifareCard::load(card());
        QVERIFY(onCard);
        for (int slot = 0; slot < 12; ++slot) {
            const QString block =
                QString::fromLatin1(onCard->block(4 * (1 + slot / 3) + slot % 3).toHex().toUpper());
            // With rereadMayFail a slot left unread is accepted, but a slot that was filled must
            // still hold its own block.
            if (rereadMayFail && !unreadSlots.contains(slot) && read.image[slot] == u"unread")
                continue;
            QCOMPARE(read.image[slot],
                     unreadSlots.contains(slot) ? QStringLiteral("unread") : block);
        }
        // Whenever either operation ended in TransferOk, block 5 must hold slot 1's text.
        if (writeResult == TransferOk || readResult == TransferOk)
            QCOMPARE(onCard->block(5).toHex().toUpper(), image[1].toLatin1());
    }

    void wrongKeyCodeFailsTheBlocks() {
        ReaderSimProcess sim(ports(), kCom, card());
        QVERIFY(sim.isReady());
        SerialTransport port(ports());
        QCOMPARE(WriteCardImage(port, configFor("123456"), encodedImage()), BlockFailed);
        // With the wrong key the blocks fail, and block 5 keeps sixteen zero bytes.
        QCOMPARE(MifareCard::load(card())->block(5), QByteArray(16, '\0'));
    }

    void noCardOnTheReader() {
        ReaderSimProcess sim(ports(), kCom, card(), {"--no-card"});
        QVERIFY(sim.isReady());
        SerialTransport port(ports());
        QCOMPARE(WriteCardImage(port, configFor(), encodedImage()), NoCard);
        // With no card found, WriteCardImage leaves the port closed again.
        QVERIFY(!port.IsOpen());
    }

    void missingPortIsNotOpened() {
        SerialTransport port(m_dir.filePath(QStringLiteral("no-such-folder")));
        CardSettings config = configFor();
        // The folder has no link, so COM999 falls back to /dev/ttyS998, and the transfer must stop
        // at PortNotOpened.
        config.port = QStringLiteral("COM999");
        QCOMPARE(WriteCardImage(port, config, encodedImage()), PortNotOpened);
        QVERIFY(!port.IsOpen());
    }

    void mistypedSimulatorArgumentIsRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("remove after") << QStringList{"--remove-after", "x"};
        QTest::newRow("failing block") << QStringList{"--fail-block", "x"};
        QTest::newRow("port zero") << QStringList{"--com", "0"};
    }
    void mistypedSimulatorArgumentIsRefused() {
        QFETCH(QStringList, arguments);
        ReaderSimProcess sim(ports(), kCom, card(), arguments);
        // Each malformed value must keep the simulator from becoming ready.
        QVERIFY(!sim.isReady());
    }

    // A port folder given relative to the working directory, as on a command line.
    void relativePortFolderIsOpened() {
        ReaderSimProcess sim(ports(), kCom, card());
        QVERIFY(sim.isReady());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        SerialTransport port(QStringLiteral("ports"));
        const int opened = port.OpenPort(kCom);
        port.ClosePort();
        // The working directory is put back before the comparison, so a failed check cannot leave
        // it changed for later tests.
        QDir::setCurrent(before);
        QCOMPARE(opened, int(PortOpened));
    }

    // Copying a card: read one card, place another between two operations, write it.
    void anotherCardPlacedBetweenOperations() {
        ReaderSimProcess sim(ports(), kCom, card());
        QVERIFY(sim.isReady());
        SerialTransport port(ports());
        QCOMPARE(WriteCardImage(port, configFor(), encodedImage()), TransferOk);
        CardReading source;
        ReadCardImage(port, configFor(), source);
        QCOMPARE(source.result, int(TransferOk));
        // placeCard gives the simulator another card file between the read and the write.
        QVERIFY(sim.placeCard(card(QStringLiteral("target.mfd"))));
        // cardOrder on the read image swaps slot 0 back to 0102, so the write stores 0201 again
        // and the target's block 4 matches the source's.
        QCOMPARE(WriteCardImage(port, configFor(), cardOrder(source.image)), TransferOk);
        QCOMPARE(MifareCard::load(card(QStringLiteral("target.mfd")))->block(4),
                 MifareCard::load(card())->block(4));
    }
};

QTEST_GUILESS_MAIN(TestReaderPty)
#include "test_reader_pty.moc"
