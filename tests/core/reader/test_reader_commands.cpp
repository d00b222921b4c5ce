/*
 * Checks reader command frames byte for byte and how commands read their replies, using
 * MemoryTransport over a scripted device in place of a serial line. Each frame is 0xEE, a count
 * byte, the command and its payload, a checksum and 0xDD. The transport records each poll, drain
 * and sent frame, so tests can check how a command waited. A scripted reply is split into what
 * arrives at once and what arrives late, which shows that late bytes are drained and never taken
 * for the next command's reply.
 */
#include "core/reader/memory_transport.h"
#include "core/reader/reader_commands.h"

#include <QTest>

using namespace corvanta;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// A reader that answers each frame with the next scripted reply.
struct ScriptedReader {
    // Replies are taken from the front, one per frame; once the list is empty, each frame gets a
    // default, empty MemoryReply.
    QList<MemoryReply> replies;
    MemoryDevice device() {
        // The lambda captures this, so the reader must outlive the transport holding it; each test
        // declares the reader before the port so it is destroyed after it.
        return [this](const QByteArray&) {
            return replies.isEmpty() ? MemoryReply{} : replies.takeFirst();
        };
    }
};

// A full reply is 0xEE, 0x12, the status, a fixed 0x04, sixteen data bytes, 0x00 and 0xDD, 22
// bytes in all; a smaller length cuts it short to model a partial reply.
QByteArray blockReply(quint8 status, const QByteArray& data, int length = 22) {
    return (hex("EE12") + char(status) + char(0x04) + data + hex("00DD")).left(length);
}

} // namespace

// Lets QFETCH carry a MemoryReply column in the drain test.
Q_DECLARE_METATYPE(MemoryReply)

class TestReaderCommands : public QObject {
    Q_OBJECT

private slots:
    void framesAreExact_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("expected");
        BlockBytes ff;
        ff.fill(0xFF);
        // The checksum is the low byte of the sum of every byte before it: 0xEE + 0x03 + 0x12 +
        // 0x04 + 0x00 = 0x107, giving 0x07. The count 0x03 covers the command, the block and a
        // zero byte.
        QTest::newRow("read block 4") << ReadBlockFrame(4) << hex("EE0312040007DD");
        QTest::newRow("write FF to block 4")
            << WriteBlockFrame(4, ff) << hex("EE121504") + QByteArray(16, char(0xFF)) + hex("09DD");
        QTest::newRow("card serial") << CardSerialFrame() << hex("EE011403DD");
        QTest::newRow("done") << SignalDoneFrame() << hex("EE011807DD");
        // Count 0x09 covers the command, two zero bytes and the three key bytes sent twice; both
        // key rows put 0x00 in the checksum place.
        QTest::newRow("key, zero in the checksum place")
            << LoadKeyFrame("123456") << hex("EE0911000012345612345600DD");
        QTest::newRow("blank key") << LoadKeyFrame("FFFFFF") << hex("EE09110000FFFFFFFFFFFF00DD");
        BlockBytes counting;
        for (int i = 0; i < 16; ++i)
            counting[i] = quint8(i);
        // 0xEE + 0x12 + 0x15 + 0x21 + (0 + ... + 15) = 0x1AE
        QTest::newRow("write checksum covers the data")
            << WriteBlockFrame(0x21, counting)
            << hex("EE121521000102030405060708090A0B0C0D0E0FAEDD");
    }
    void framesAreExact() {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, expected);
        QCOMPARE(frame.toHex(' '), expected.toHex(' '));
    }

    void keyBytesFromKeyText_data() {
        QTest::addColumn<QString>("keyCode");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("digit pairs") << "123456" << hex("123456");
        QTest::newRow("lower case") << "abcdef" << hex("ABCDEF");
        QTest::newRow("empty") << "" << hex("000000");
        QTest::newRow("other characters skipped") << "12-34 5:6" << hex("123456");
        // Seven digits keep only the last six: 1234567 gives 23 45 67.
        QTest::newRow("more digits keep the low three bytes") << "1234567" << hex("234567");
        QTest::newRow("negative value, signed remainders") << "FFFFFFFF" << hex("0000FF");
    }
    void keyBytesFromKeyText() {
        QFETCH(QString, keyCode);
        QFETCH(QByteArray, key);
        const auto bytes = KeyBytes(keyCode);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), 3).toHex(), key.toHex());
        // Bytes 5 to 10 of the load-key frame follow 0xEE, the count, the command and two zero
        // bytes, and hold the key bytes twice.
        QCOMPARE(LoadKeyFrame(keyCode).mid(5, 6).toHex(), (key + key).toHex());
    }

    void blockReadReply_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("delivered");
        const QByteArray data = hex("00112233445566778899AABBCCDDEEFF");
        QTest::newRow("complete") << blockReply(0, data) << 0 << true;
        // A 21-byte reply is one byte short of the 22 a block read needs; the buffer keeps its
        // 0x5A fill whenever nothing is delivered.
        QTest::newRow("one byte short") << blockReply(0, data, 21) << ShortReply << false;
        QTest::newRow("two bytes only") << blockReply(0, data, 2) << ShortReply << false;
        // A nonzero reader status is returned as it is, and its data bytes are not copied.
        QTest::newRow("reader error") << blockReply(3, QByteArray(16, 0)) << 3 << false;
        QTest::newRow("nothing") << QByteArray() << NoReply << false;
    }
    void blockReadReply() {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(bool, delivered);
        ScriptedReader reader{{MemoryReply{reply, {}}}};
        MemoryTransport port(reader.device());
        port.OpenPort(1);
        BlockBytes data;
        data.fill(0x5A);
        QCOMPARE(ReadBlock(port, 4, data), status);
        // The whole read records a single poll of kind Reply, with the value 46; the card serial
        // below records 36.
        QCOMPARE(port.polls(), QList<int>{46});
        QCOMPARE(port.pollKinds(), QList<PollKind>{PollKind::Reply});
        QCOMPARE(data[0], delivered ? 0x00 : 0x5A);
        QCOMPARE(data[15], delivered ? 0xFF : 0x5A);
    }

    void cardSerialReply() {
        // The four serial bytes follow the 0x00 status, between 0xEE, count 0x05 and the closing
        // bytes.
        ScriptedReader reader{{MemoryReply{hex("EE0500A1B2C3D4FFDD"), {}}}};
        MemoryTransport port(reader.device());
        port.OpenPort(1);
        CardSerial serial{};
        QCOMPARE(GetCardSerial(port, serial), 0);
        QCOMPARE(serial, (CardSerial{0xA1, 0xB2, 0xC3, 0xD4}));
        QCOMPARE(port.polls(), QList<int>{36});
        QCOMPARE(port.pollKinds(), QList<PollKind>{PollKind::Reply});
    }

    // A success that came too late for its own block must not pass for the
    // next block's reply.
    void lateReplyIsNotTakenForTheNext() {
        // The first write gets nothing at once, and its success reply for block 4 arrives late;
        // the second script entry is empty, so the second write could only succeed by taking those
        // late bytes as its own.
        ScriptedReader reader{{MemoryReply{{}, hex("EE020004F4DD")}, MemoryReply{}}};
        MemoryTransport port(reader.device());
        port.OpenPort(1);
        const BlockBytes data{};
        QCOMPARE(WriteBlock(port, 4, data), NoReply);
        QCOMPARE(WriteBlock(port, 5, data), NoReply);
        // One drain cleared the late bytes before the second write read its reply.
        QCOMPARE(port.drains(), 1);
    }

    // What a failed command's reply still brings is drained before the next
    // frame, so the next command reads only its own reply; a command that got
    // its whole reply leaves nothing to drain.
    void lateBytesAreDrainedBeforeTheNextFrame_data() {
        QTest::addColumn<MemoryReply>("first");
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("drains");
        const QByteArray block4 = blockReply(0, QByteArray(16, char(0x44)));
        // Each row's first read leaves late bytes or none; in every row the second read must then
        // get block 5's sixteen 0x55 bytes whole.
        QTest::newRow("no reply, then late") << MemoryReply{{}, block4} << int(NoReply) << 1;
        QTest::newRow("short reply, rest late")
            << MemoryReply{block4.left(10), block4.mid(10)} << int(ShortReply) << 1;
        QTest::newRow("whole reply") << MemoryReply{block4, {}} << 0 << 0;
    }
    void lateBytesAreDrainedBeforeTheNextFrame() {
        QFETCH(MemoryReply, first);
        QFETCH(int, firstStatus);
        QFETCH(int, drains);
        const QByteArray block5 = blockReply(0, QByteArray(16, char(0x55)));
        ScriptedReader reader{{first, MemoryReply{block5, {}}}};
        MemoryTransport port(reader.device());
        port.OpenPort(1);
        BlockBytes data{};
        QCOMPARE(ReadBlock(port, 4, data), firstStatus);
        QCOMPARE(ReadBlock(port, 5, data), 0);
        QCOMPARE(data, (BlockBytes{0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
                                   0x55, 0x55, 0x55, 0x55, 0x55}));
        QCOMPARE(port.drains(), drains);
    }

    void keyAndDoneReadNothing() {
        ScriptedReader reader;
        MemoryTransport port(reader.device());
        port.OpenPort(1);
        LoadKey(port, "FFFFFF");
        SignalDone(port);
        // Two frames go out but only the key's poll is recorded; SignalDone adds no poll.
        QCOMPARE(port.polls(), QList<int>{36});
        // The key is never answered: its poll is a pause of 1 ms tries.
        QCOMPARE(port.pollKinds(), QList<PollKind>{PollKind::Pause});
        QCOMPARE(port.sentFrames().size(), 2);
    }

    void probe_data() {
        QTest::addColumn<int>("openResult");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("probed");
        // A failed open gives -1 and sends nothing; an opened port with no answer gives 0; the
        // ten-byte reply in the last row gives 10.
        QTest::newRow("no port") << int(PortMissing) << QByteArray() << -1;
        QTest::newRow("settings refused") << int(PortSettingsRefused) << QByteArray() << -1;
        QTest::newRow("no reader") << int(PortOpened) << QByteArray() << 0;
        QTest::newRow("reader") << int(PortOpened) << hex("EE0501000000000000DD") << 10;
    }
    void probe() {
        QFETCH(int, openResult);
        QFETCH(QByteArray, reply);
        QFETCH(int, probed);
        ScriptedReader reader{{MemoryReply{reply, {}}}};
        MemoryTransport port(reader.device());
        port.setOpenResult(PortOpening(openResult));
        QCOMPARE(ProbeReader(port, 7), probed);
        QCOMPARE(port.openedPort(), 7);
        // In every row the probe leaves the port closed, whatever the open returned.
        QVERIFY(!port.IsOpen());
        QCOMPARE(port.sentFrames().size(), probed < 0 ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestReaderCommands)
#include "test_reader_commands.moc"
