/*
 * Drives WriteCardImage and ReadCardImage over a MemoryTransport whose far end is a simulated
 * ReaderModel. Each test then checks the frames the model received, the bytes left on its card,
 * progress values, callbacks and result codes. init gives every test a fresh model holding a blank
 * card with serial kSerial, so blocks start as zeros. The helpers read a frame's command byte at
 * offset 2 and its block number at offset 3. Image slot s maps to block 4*(1+s/3)+s%3, the first
 * three blocks of sectors 1 to 4, so blocks 7, 11 and 15 are skipped. Faults come from the model
 * (addFault, failBlock, flipOnWrite, removeCard) or from wrapping the device function.
 */
#include "core/reader/card_transfer.h"
#include "core/reader/codecs.h"
#include "core/reader/reader_frames.h"
#include "model_device.h"

#include <QTest>

using namespace corvanta;
using readersim::MifareCard;
using readersim::ReaderModel;
using readersim::ReplyCommand;
using readersim::ReplyFault;

namespace {

// Serial of the card init places; the serial-naming test expects it back as the text "1A2B3C4D".
const QByteArray kSerial = QByteArray::fromHex("1A2B3C4D");

// Port "COM3" is why the tests expect openedPort() to be 3. Sectors are passed as decimal text, so
// the refusal test can feed text that is not a number. The key default matches the blank card, and
// wrongKeyFailsEveryBlock passes another one.
CardSettings configFor(const QString& first, const QString& last, const QString& key = "FFFFFF") {
    CardSettings config;
    config.port = QStringLiteral("COM3");
    config.keyCode = key;
    config.firstSector = first;
    config.lastSector = last;
    return config;
}

// Slot i holds 32 digits made from its number, slot 0 starting 1234.
CardImage encodedImage() {
    CardImage image;
    // Example: slot 5 becomes "05" repeated 16 times, which is 32 hex digits or 16 bytes. Slot 0
    // is "00…" with its first four digits then replaced. Only slots 0 to 11 are filled, so slot 12
    // stays empty.
    for (int slot = 0; slot < 12; ++slot)
        image[slot] =
            QStringLiteral("%1").arg(slot, 2, 16, QLatin1Char('0')).toUpper().repeated(16);
    image[0].replace(0, 4, QStringLiteral("1234"));
    return image;
}

QString blockText(const MifareCard& card, int block) {
    // A 16-byte block becomes 32 upper-case hex digits, the same form as an image slot, so the two
    // can be compared directly.
    return QString::fromLatin1(card.block(block).toHex().toUpper());
}

// The command byte of every frame the reader received, in order.
QList<quint8> commandsSent(const ReaderModel& model) {
    QList<quint8> commands;
    for (const QByteArray& frame : model.frames())
        commands.append(quint8(frame.at(2)));
    return commands;
}

QList<quint8> writtenBlocks(const ReaderModel& model) {
    // Gives the block numbers of the 0x15 frames, in the order they were sent. The write tests
    // compare these with the blocks they expect written.
    QList<quint8> blocks;
    for (const QByteArray& frame : model.frames())
        if (quint8(frame.at(2)) == 0x15)
            blocks.append(quint8(frame.at(3)));
    return blocks;
}

// Reads the card into an image whose every slot holds "old", so a slot the
// read leaves alone shows as such.
CardReading readOverOldSlots(ReaderTransport& port, const CardSettings& config) {
    CardReading read;
    for (QString& slot : read.image)
        slot = QStringLiteral("old");
    // ReadCardImage returns nothing; its outcome is read.result and whichever slots it overwrote.
    ReadCardImage(port, config, read);
    return read;
}

// Each slot holds its own block as the card has it, but the slots left "old".
void compareSlots(const CardReading& read, const MifareCard& card, const QList<int>& oldSlots) {
    for (int slot = 0; slot < 12; ++slot) {
        // Example: slot 5 gives 4*(1+1)+2 = 10, and slot 11 gives 4*(1+3)+2 = 18.
        const QString expected = oldSlots.contains(slot)
                                     ? QStringLiteral("old")
                                     : blockText(card, 4 * (1 + slot / 3) + slot % 3);
        QCOMPARE(read.image[slot], expected);
    }
}

} // namespace

class TestCardTransfer : public QObject {
    Q_OBJECT

    ReaderModel m_model;

private slots:
    // QTest calls init before each test function and each data row. Rebuilding the model here
    // drops the frames, faults and card left by the previous run.
    void init() {
        m_model = ReaderModel();
        m_model.placeCard(MifareCard::blank(kSerial));
    }

    // The read-back goes over every written block in card order with the
    // key already loaded, the fifth sector's check bytes included, and stops
    // at the first block that is not right.
    void writtenCardIsReadBack_data() {
        QTest::addColumn<int>("flipped");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("blocksRead");
        // -1 means no block is flipped. Sectors 1 to 5 give 15 blocks to read back. Flipping block
        // 4 stops the read-back after its first read. Flipping block 22 is only found at the last
        // read, so all 15 are still read.
        QTest::newRow("all right") << -1 << int(WriteCheck::Matched) << 15;
        QTest::newRow("first block") << 4 << int(WriteCheck::Differs) << 1;
        QTest::newRow("fifth-sector check bytes") << 22 << int(WriteCheck::Differs) << 15;
    }
    void writtenCardIsReadBack() {
        QFETCH(int, flipped);
        QFETCH(int, check);
        QFETCH(int, blocksRead);
        if (flipped >= 0)
            m_model.flipOnWrite(flipped);
        MemoryTransport port(deviceOf(m_model));
        WriteCheck found = WriteCheck::NotChecked;
        // The write itself still reports TransferOk when the read-back differs; the read-back
        // verdict only comes out through the pointer.
        QCOMPARE(WriteCardImage(port, configFor("1", "5"), encodedImage(), {}, &found), TransferOk);
        QCOMPARE(int(found), check);
        // Block numbers of the 0x12 frames, which the read-back sends, taken in order.
        QList<quint8> reads;
        for (const QByteArray& frame : m_model.frames())
            if (quint8(frame.at(2)) == 0x12)
                reads.append(quint8(frame.at(3)));
        const QList<quint8> cardOrder{4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20, 21, 22};
        QCOMPARE(reads, cardOrder.mid(0, blocksRead));
        // A single 0x11 frame means the key loaded for the write also serves the read-back.
        QCOMPARE(commandsSent(m_model).count(0x11), 1);
        // The done signal is counted only when the read-back matched.
        QCOMPARE(m_model.doneSignals(), check == int(WriteCheck::Matched) ? 1 : 0);
    }

    void writesFourSectorsFromSectorOne() {
        MemoryTransport port(deviceOf(m_model));
        const CardImage image = encodedImage();
        QList<int> progress;
        QCOMPARE(WriteCardImage(port, configFor("1", "4"), image,
                                [&](int percent) { progress.append(percent); }),
                 TransferOk);
        // Sectors 1 to 4 give 12 blocks, and 7, 11 and 15 are absent from the list.
        QCOMPARE(writtenBlocks(m_model),
                 (QList<quint8>{4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18}));
        // The exact series WriteCardImage reports for four sectors. progressNeverPassesHundred
        // shows that later steps are capped at 100.
        QCOMPARE(progress, (QList<int>{0, 50, 60, 65, 70, 75, 80, 100}));
        // The first wait recorded on the port is 1000. The read test expects 200 instead.
        QCOMPARE(port.waits().first(), 1000);
        QCOMPARE(port.openedPort(), 3);
        // The write closes the port before returning, even on success.
        QVERIFY(!port.IsOpen());
        QCOMPARE(m_model.doneSignals(), 1);
        const MifareCard& card = *m_model.card();
        // The controllers read the first two bytes low byte first.
        QCOMPARE(blockText(card, 4), QStringLiteral("3412") + image[0].mid(4));
        for (int slot = 1; slot < 12; ++slot)
            QCOMPARE(blockText(card, 4 * (1 + slot / 3) + slot % 3), image[slot]);
        // The swap is made on the card, not in the caller's image.
        QCOMPARE(image[0].left(4), QStringLiteral("1234"));
        // Slot 12 is left empty, and no fifth sector is written when the range is sectors 1 to 4.
        QVERIFY(image[12].isEmpty());
        // Block 7 lies between sectors 1 and 2 and must stay as the blank card had it.
        QCOMPARE(card.block(7), MifareCard::blank(kSerial).block(7));
    }

    void fifthSectorCarriesSerialCheckBytes_data() {
        QTest::addColumn<QByteArray>("serial");
        // The expected check bytes are fixed values for each serial; only the first six hex digits
        // vary, and the rest of the block is F. An all-zero serial gives all-zero check bytes.
        QTest::addColumn<QString>("checkBytes");
        QTest::newRow("mixed") << QByteArray::fromHex("1A2B3C4D") << "0E402D";
        QTest::newRow("all ones") << QByteArray::fromHex("FFFFFFFF") << "1C60FF";
        QTest::newRow("zero") << QByteArray::fromHex("00000000") << "000000";
    }
    void fifthSectorCarriesSerialCheckBytes() {
        QFETCH(QByteArray, serial);
        QFETCH(QString, checkBytes);
        m_model.placeCard(MifareCard::blank(serial));
        MemoryTransport port(deviceOf(m_model));
        CardImage image = encodedImage();
        // Filling slots 12 to 14 shows that the fifth sector ignores the image. With sectors 2 to
        // 6, the fifth is sector 6, blocks 24 to 26, and those get all F plus the check bytes.
        image[12] = image[13] = image[14] = QStringLiteral("1234");
        QCOMPARE(WriteCardImage(port, configFor("2", "6"), image), TransferOk);
        const MifareCard& card = *m_model.card();
        QCOMPARE(blockText(card, 24), QString(32, 'F'));
        QCOMPARE(blockText(card, 25), QString(32, 'F'));
        QCOMPARE(blockText(card, 26), checkBytes + QString(26, 'F'));
        // Slot 14 is still "1234", so the check bytes are not copied back into the caller's image.
        QCOMPARE(image[14], QStringLiteral("1234"));
    }

    // The card is asked for before the key on a write, after it on a read;
    // one key per operation, and the done signal only after every block.
    void commandsComeInTheirOrder_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("serialFaults");
        QTest::addColumn<QList<quint8>>("commands");
        // Two sectors give six 0x15 writes, then the 0x18 done frame. The card request 0x14 comes
        // first and the key 0x11 second.
        QTest::newRow("write") << true << 0 << QList<quint8>{0x14, 0x11, 0x15, 0x15, 0x15,
                                                             0x15, 0x15, 0x15, 0x18};
        // serialFaults is the number of card-serial requests left unanswered. With one, the second
        // request succeeds and the write goes on.
        QTest::newRow("write, card found on the retry")
            << true << 1
            << QList<quint8>{0x14, 0x14, 0x11, 0x15, 0x15, 0x15, 0x15, 0x15, 0x15, 0x18};
        // With two, both requests fail, and neither the key nor any block is sent.
        QTest::newRow("write, no card") << true << 2 << QList<quint8>{0x14, 0x14};
        QTest::newRow("read") << false << 0 << QList<quint8>{0x11, 0x14, 0x12, 0x12, 0x12,
                                                             0x12, 0x12, 0x12, 0x18};
        // A read sends the key before asking for the card, so the failed read still shows 0x11
        // ahead of the two 0x14 frames.
        QTest::newRow("read, no card") << false << 2 << QList<quint8>{0x11, 0x14, 0x14};
    }
    void commandsComeInTheirOrder() {
        QFETCH(bool, write);
        QFETCH(int, serialFaults);
        QFETCH(QList<quint8>, commands);
        if (serialFaults > 0)
            m_model.addFault(ReplyFault::NoReply, ReplyCommand::CardSerial, serialFaults);
        MemoryTransport port(deviceOf(m_model));
        if (write) {
            // The result is not checked here; only the order of frames is.
            WriteCardImage(port, configFor("1", "2"), encodedImage());
        } else {
            CardReading read;
            ReadCardImage(port, configFor("1", "2"), read);
        }
        QCOMPARE(commandsSent(m_model), commands);
    }

    void slotIsWrittenAsFarAsItGoes_data() {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("block");
        // The slot text is taken two digits per byte. A lone last digit becomes the low digit of a
        // byte ("ABC" gives AB 0C), lower case is stored as upper case, and missing bytes are
        // zeros.
        QTest::newRow("empty") << QString() << QString(32, '0');
        QTest::newRow("pair cut short keeps its digit") << "ABC"
                                                        << "AB0C" + QString(28, '0');
        QTest::newRow("lower case") << "ab"
                                    << "AB" + QString(30, '0');
        // 34 digits give 17 bytes, but only the 16 that fit the block are written.
        QTest::newRow("digits past the block ignored") << QString(34, '1') << QString(32, '1');
    }
    void slotIsWrittenAsFarAsItGoes() {
        QFETCH(QString, slot);
        QFETCH(QString, block);
        CardImage image = encodedImage();
        MemoryTransport port(deviceOf(m_model));
        // Over a written card, so that every byte of the block must be written again.
        QCOMPARE(WriteCardImage(port, configFor("1", "4"), image), TransferOk);
        // Slot 1 maps to block 5, which the first write left non-zero.
        image[1] = slot;
        QCOMPARE(WriteCardImage(port, configFor("1", "4"), image), TransferOk);
        QCOMPARE(blockText(*m_model.card(), 5), block);
    }

    void failingBlockStillWritesTheOthers() {
        // Block 6 (slot 2) refuses writes. The write still sends all 12 blocks, returns
        // BlockFailed, sends no done signal and closes the port.
        m_model.failBlock(6);
        MemoryTransport port(deviceOf(m_model));
        QCOMPARE(WriteCardImage(port, configFor("1", "4"), encodedImage()), BlockFailed);
        QCOMPARE(writtenBlocks(m_model).size(), 12);
        QCOMPARE(blockText(*m_model.card(), 18), encodedImage()[11]);
        // The blank card's zeros remain in the failed block.
        QCOMPARE(blockText(*m_model.card(), 6), QString(32, '0'));
        QCOMPARE(m_model.doneSignals(), 0);
        QVERIFY(!port.IsOpen());
    }

    void cardSerialIsRetriedOnce() {
        // One unanswered card-serial request is retried. The write then succeeds, but progress
        // skips 60.
        m_model.addFault(ReplyFault::NoReply, ReplyCommand::CardSerial, 1);
        MemoryTransport port(deviceOf(m_model));
        QList<int> progress;
        QCOMPARE(WriteCardImage(port, configFor("1", "4"), encodedImage(),
                                [&](int percent) { progress.append(percent); }),
                 TransferOk);
        QVERIFY(!progress.contains(60));
        QCOMPARE(blockText(*m_model.card(), 5), encodedImage()[1]);
    }

    void noCardGivesNoCard() {
        m_model.removeCard();
        MemoryTransport port(deviceOf(m_model));
        QCOMPARE(WriteCardImage(port, configFor("1", "4"), encodedImage()), NoCard);
        // With no card, exactly two identical frames are sent, the card request and its single
        // retry.
        QCOMPARE(m_model.frames(), QList<QByteArray>(2, m_model.frames().first()));
        QVERIFY(!port.IsOpen());
        CardReading read;
        // The same transport, now closed, is opened again by the read, which gives NoCard as well.
        ReadCardImage(port, configFor("1", "4"), read);
        QCOMPARE(read.result, int(NoCard));
    }

    void unopenablePortGivesPortNotOpened_data() {
        QTest::addColumn<int>("openResult");
        // Both failure kinds of opening the port collapse into the one result PortNotOpened.
        QTest::newRow("missing") << int(PortMissing);
        QTest::newRow("settings refused") << int(PortSettingsRefused);
    }
    void unopenablePortGivesPortNotOpened() {
        QFETCH(int, openResult);
        MemoryTransport port(deviceOf(m_model));
        port.setOpenResult(PortOpening(openResult));
        QCOMPARE(WriteCardImage(port, configFor("1", "4"), encodedImage()), PortNotOpened);
        QVERIFY(!port.IsOpen());
        QStringList lines;
        CardReading read;
        ReadCardImage(port, configFor("1", "4"), read, [&](const QString& l) { lines << l; });
        QCOMPARE(read.result, int(PortNotOpened));
        // The single line passed to the callback carries the port number 3.
        QCOMPARE(lines, QStringList{"串口【3】打开失败"});
        QVERIFY(!port.IsOpen());
        // Neither the write nor the read sent a frame once opening failed.
        QVERIFY(port.sentFrames().isEmpty());
    }

    void wrongKeyFailsEveryBlock() {
        MemoryTransport port(deviceOf(m_model));
        // The key "123456" is not the card's, so every block fails, and block 5 keeps its zeros.
        QCOMPARE(WriteCardImage(port, configFor("1", "4", "123456"), encodedImage()), BlockFailed);
        QCOMPARE(blockText(*m_model.card(), 5), QString(32, '0'));
    }

    void cardTakenAwayMidwayFails() {
        // The card disappears after five blocks, so the remaining writes fail and the result is
        // BlockFailed.
        m_model.removeCardAfterBlocks(5);
        MemoryTransport port(deviceOf(m_model));
        QCOMPARE(WriteCardImage(port, configFor("1", "4"), encodedImage()), BlockFailed);
    }

    void readGivesCardBytesWithPortLine() {
        MemoryTransport writer(deviceOf(m_model));
        QCOMPARE(WriteCardImage(writer, configFor("1", "4"), encodedImage()), TransferOk);
        // A second transport on the same model reads what the first one wrote.
        MemoryTransport port(deviceOf(m_model));
        QStringList lines;
        CardReading read;
        ReadCardImage(port, configFor("1", "4"), read, [&](const QString& l) { lines << l; });
        QCOMPARE(read.result, int(TransferOk));
        QCOMPARE(lines, QStringList{"串口【3】打开成功"});
        // The read waits once, for 200, where the write's first wait is 1000.
        QCOMPARE(port.waits(), QList<int>{200});
        // The read does not undo the byte swap, so slot 0 comes back with "3412" in front.
        QCOMPARE(read.image[0], QStringLiteral("3412") + encodedImage()[0].mid(4));
        for (int slot = 1; slot < 12; ++slot)
            QCOMPARE(read.image[slot], encodedImage()[slot]);
        QVERIFY(read.image[12].isEmpty());
        // Two done signals: one from the write, one from the read.
        QCOMPARE(m_model.doneSignals(), 2);
        QVERIFY(!port.IsOpen());
    }

    void failedReadBlockKeepsItsSlot() {
        // Block 9 is slot 4 (4*(1+1)+1). It keeps "old", while slot 5, block 10, is read as the
        // blank card's zeros.
        m_model.failBlock(9);
        MemoryTransport port(deviceOf(m_model));
        CardReading read;
        read.image[4] = QStringLiteral("old");
        ReadCardImage(port, configFor("1", "4"), read);
        QCOMPARE(read.result, int(BlockFailed));
        QCOMPARE(read.image[4], QStringLiteral("old"));
        QCOMPARE(read.image[5], QString(32, '0'));
    }

    // A block whose reply fails or comes late keeps its slot as it was, and
    // every other slot holds its own block's data: nothing is shifted.
    void failedReadBlockShiftsNothing_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("times");
        QTest::addColumn<QList<int>>("failedSlots");
        // The fault hits the first `times` block-read replies, which belong to slots 0 up to
        // times-1.
        QTest::newRow("first block late") << int(ReplyFault::LateReply) << 1 << QList<int>{0};
        QTest::newRow("three blocks late")
            << int(ReplyFault::LateReply) << 3 << QList<int>{0, 1, 2};
        QTest::newRow("first block short") << int(ReplyFault::ShortReply) << 1 << QList<int>{0};
        QTest::newRow("first block unanswered") << int(ReplyFault::NoReply) << 1 << QList<int>{0};
    }
    void failedReadBlockShiftsNothing() {
        QFETCH(int, fault);
        QFETCH(int, times);
        QFETCH(QList<int>, failedSlots);
        MemoryTransport writer(deviceOf(m_model));
        // The card is written first, so that every slot has distinct data and a shifted slot would
        // show.
        QCOMPARE(WriteCardImage(writer, configFor("1", "4"), encodedImage()), TransferOk);
        m_model.addFault(ReplyFault(fault), ReplyCommand::ReadBlock, times);
        MemoryTransport port(deviceOf(m_model));
        const CardReading read = readOverOldSlots(port, configFor("1", "4"));
        QCOMPARE(read.result, int(BlockFailed));
        compareSlots(read, *m_model.card(), failedSlots);
    }

    // A block reply later than the drain before the next frame lands after
    // that frame's purge. Every block read after the one that timed out is
    // then read again once the line is quiet: no slot shows another block.
    void replyLaterThanTheDrainIsNeverShownAsData_data() {
        QTest::addColumn<int>("lateSlot");
        QTest::newRow("first block") << 0;
        QTest::newRow("a middle block") << 5;
        QTest::newRow("last but one block") << 10;
    }
    void replyLaterThanTheDrainIsNeverShownAsData() {
        QFETCH(int, lateSlot);
        MemoryTransport writer(deviceOf(m_model));
        QCOMPARE(WriteCardImage(writer, configFor("1", "4"), encodedImage()), TransferOk);
        // Example: slot 5 gives block 10, and slot 10 gives 4*(1+3)+1 = 17.
        const quint8 lateBlock = quint8(4 * (1 + lateSlot / 3) + lateSlot % 3);
        bool lateSent = false;
        const MemoryDevice device = deviceOf(m_model);
        // For the first read of lateBlock, the wrapper withholds the on-time bytes and returns
        // them only as the reply's third member. Every other frame passes through unchanged.
        MemoryTransport port([&](const QByteArray& frame) {
            MemoryReply reply = device(frame);
            if (!lateSent && quint8(frame.at(2)) == kReadBlockCommand &&
                quint8(frame.at(3)) == lateBlock) {
                lateSent = true;
                return MemoryReply{{}, {}, reply.onTime};
            }
            return reply;
        });
        const CardReading read = readOverOldSlots(port, configFor("1", "4"));
        QCOMPARE(read.result, int(BlockFailed));
        compareSlots(read, *m_model.card(), {lateSlot});
        // Exactly one quiet wait is made before the blocks after the late one are read again.
        QCOMPARE(port.quietWaits().size(), 1);
    }

    // The read names the card that answered; the write names it before it
    // writes the first block.
    void transferNamesTheCardBySerialNumber() {
        MemoryTransport writer(deviceOf(m_model));
        QString found;
        // This starts at -1, so the check loop is skipped if the callback never runs; the test
        // still fails on found in that case.
        qsizetype framesBefore = -1;
        QCOMPARE(WriteCardImage(writer, configFor("1", "4"), encodedImage(), {}, nullptr,
                                [&](const QString& serial) {
                                    found = serial;
                                    framesBefore = m_model.frames().size();
                                }),
                 TransferOk);
        QCOMPARE(found, QStringLiteral("1A2B3C4D"));
        QVERIFY(!writtenBlocks(m_model).isEmpty());
        // No frame sent before the callback ran was a block write.
        for (qsizetype i = 0; i < framesBefore; ++i)
            QVERIFY(quint8(m_model.frames()[i].at(2)) != kWriteBlockCommand);

        CardReading read;
        // A stale serial is replaced by the card's. After the card is removed, it is cleared to an
        // empty string.
        read.serial = QStringLiteral("stale");
        MemoryTransport reader(deviceOf(m_model));
        ReadCardImage(reader, configFor("1", "4"), read);
        QCOMPARE(read.serial, QStringLiteral("1A2B3C4D"));

        m_model.removeCard();
        ReadCardImage(reader, configFor("1", "4"), read);
        QCOMPARE(read.result, int(NoCard));
        QCOMPARE(read.serial, QString());
    }

    // A card-serial reply that comes late is not taken for the retry's, nor
    // for a block's.
    void lateCardSerialReplyIsNotTakenForABlock() {
        MemoryTransport writer(deviceOf(m_model));
        QCOMPARE(WriteCardImage(writer, configFor("1", "4"), encodedImage()), TransferOk);
        // The first card-serial reply of the read comes late. The read must neither take it for
        // the retry's reply nor for a block's, and it drains the line exactly once.
        m_model.addFault(ReplyFault::LateReply, ReplyCommand::CardSerial, 1);
        MemoryTransport port(deviceOf(m_model));
        CardReading read;
        ReadCardImage(port, configFor("1", "4"), read);
        QCOMPARE(read.result, int(TransferOk));
        for (int slot = 0; slot < 12; ++slot)
            QCOMPARE(read.image[slot], blockText(*m_model.card(), 4 * (1 + slot / 3) + slot % 3));
        QCOMPARE(port.drains(), 1);
    }

    void progressNeverPassesHundred() {
        MemoryTransport port(deviceOf(m_model));
        QList<int> progress;
        QCOMPARE(WriteCardImage(port, configFor("11", "15"), encodedImage(),
                                [&](int percent) { progress.append(percent); }),
                 TransferOk);
        // Sectors 11 to 15 still report steps after 60, but each of them is capped at 100.
        QCOMPARE(progress, (QList<int>{0, 50, 60, 100, 100, 100, 100, 100, 100}));
    }

    void unusableRangeIsRefusedBeforeThePort_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Each row breaks one rule: sectors must be decimal, from 1 upward, at most five of them
        // and in order, and the port must be COM followed by a non-zero number.
        QTest::newRow("not a number") << "COM3"
                                      << "1"
                                      << "x4";
        QTest::newRow("sector 0 holds the serial") << "COM3"
                                                   << "0"
                                                   << "3";
        QTest::newRow("beyond the card") << "COM3"
                                         << "12"
                                         << "16";
        QTest::newRow("six sectors") << "COM3"
                                     << "1"
                                     << "6";
        QTest::newRow("first after last") << "COM3"
                                          << "4"
                                          << "3";
        QTest::newRow("port without number") << "COM"
                                             << "1"
                                             << "4";
        QTest::newRow("port zero") << "COM0"
                                   << "1"
                                   << "4";
        QTest::newRow("not a COM port") << "LPT1"
                                        << "1"
                                        << "4";
    }
    void unusableRangeIsRefusedBeforeThePort() {
        QFETCH(QString, port);
        QFETCH(QString, first);
        QFETCH(QString, last);
        CardSettings config = configFor(first, last);
        config.port = port;
        MemoryTransport line(deviceOf(m_model));
        // Both calls throw ConversionError before touching the line. openedPort() staying 0 and no
        // frames sent prove the port was never opened.
        QVERIFY_THROWS_EXCEPTION(ConversionError, WriteCardImage(line, config, encodedImage()));
        CardReading read;
        QVERIFY_THROWS_EXCEPTION(ConversionError, ReadCardImage(line, config, read));
        QCOMPARE(line.openedPort(), 0);
        QVERIFY(line.sentFrames().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCardTransfer)
#include "test_card_transfer.moc"
