/*
 * Table-driven checks of the hex, decimal and bit conversion helpers. Each helper has a data slot
 * and a test slot that makes one call per row. The rows pin the edge behaviour: padding to a
 * width, cutting to the low byte or word, wrapping at 32 bits, and whether a non-hex character
 * counts as zero, is skipped, or makes the helper throw ConversionError.
 */
#include "core/reader/codecs.h"

#include <QTest>

using namespace corvanta;

class TestCodecs : public QObject {
    Q_OBJECT

private slots:
    void byteToHex_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("hex");
        QTest::newRow("zero") << 0 << "00";
        QTest::newRow("ten is one digit padded") << 10 << "0A";
        QTest::newRow("high nibble first") << 0xA5 << "A5";
        QTest::newRow("max") << 255 << "FF";
    }
    void byteToHex() {
        QFETCH(int, value);
        QFETCH(QString, hex);
        QCOMPARE(ByteToHex(static_cast<quint8>(value)), hex);
    }

    void decToHex_data() {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("hex");
        QTest::newRow("pads to two") << "5" << 2 << "05";
        QTest::newRow("upper case") << "171" << 2 << "AB";
        // 300 is 0x12C, so only its low byte 2C is kept; 256 is 0x100 and leaves 00.
        QTest::newRow("cut to low byte") << "300" << 2 << "2C";
        QTest::newRow("256 wraps to zero") << "256" << 2 << "00";
        // 65500 is 0xFFDC, which already fills the four digits.
        QTest::newRow("four digits") << "65500" << 4 << "FFDC";
        QTest::newRow("no card number") << "65534" << 4 << "FFFE";
        QTest::newRow("pads to four") << "258" << 4 << "0102";
        QTest::newRow("cut to low word") << "65536" << 4 << "0000";
        // A width other than 2 or 4 gives the decimal text back unconverted.
        QTest::newRow("other width unchanged") << "42" << 3 << "42";
    }
    void decToHex() {
        QFETCH(QString, decimal);
        QFETCH(int, width);
        QFETCH(QString, hex);
        QCOMPARE(DecToHex(decimal, width), hex);
    }

    void decToHexRefusesWhatIsNotANumber_data() {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<int>("width");
        QTest::newRow("empty") << "" << 2;
        QTest::newRow("letters") << "abc" << 4;
        QTest::newRow("trailing junk") << "12x" << 2;
        QTest::newRow("hex is not decimal") << "1F" << 2;
        QTest::newRow("negative") << "-1" << 4;
        // 4294967296 is 2^32, one past the largest 32-bit value.
        QTest::newRow("beyond 32 bits") << "4294967296" << 4;
        // The text is validated before the width is looked at, so width 3 still throws here.
        QTest::newRow("checked before the width") << "abc" << 3;
    }
    void decToHexRefusesWhatIsNotANumber() {
        QFETCH(QString, decimal);
        QFETCH(int, width);
        QVERIFY_THROWS_EXCEPTION(ConversionError, DecToHex(decimal, width));
    }

    void hexToValue_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<qint32>("value");
        QTest::newRow("upper") << "FF" << 255;
        QTest::newRow("lower") << "ff" << 255;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("prefix counts nothing") << "0x" << 0;
        // A non-hex character counts as zero but keeps its place: "1G" is 1*16 + 0 = 16.
        QTest::newRow("stray char keeps its position") << "1G" << 16;
        QTest::newRow("zeros keep positions") << "100" << 256;
        // Nine digits shift the top 1 out of 32 bits, leaving 1. Eight F digits read as -1 because
        // the result is a signed qint32.
        QTest::newRow("wraps at 32 bits") << "100000001" << 1;
        QTest::newRow("all ones") << "FFFFFFFF" << -1;
    }
    void hexToValue() {
        QFETCH(QString, hex);
        QFETCH(qint32, value);
        QCOMPARE(HexToValue(hex), value);
    }

    void hexPairValue_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<int>("value");
        QTest::newRow("mixed case") << "1f" << 31;
        QTest::newRow("max") << "FF" << 255;
        // Only the first two characters count. A missing second digit counts as zero, so "A" gives
        // 10*16 = 160.
        QTest::newRow("only two looked at") << "0123" << 1;
        QTest::newRow("non-hex counts zero") << "G5" << 5;
        QTest::newRow("missing second") << "A" << 160;
        QTest::newRow("empty") << "" << 0;
    }
    void hexPairValue() {
        QFETCH(QString, hex);
        QFETCH(int, value);
        QCOMPARE(HexPairValue(hex), value);
    }

    void hexDigitsToInt_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<qint32>("value");
        QTest::newRow("lower") << "ff" << 255;
        QTest::newRow("upper") << "FF" << 255;
        QTest::newRow("empty") << "" << 0;
        // Unlike HexToValue, non-hex characters are dropped entirely: "1G2" and "-12" both read as
        // 0x12 = 18.
        QTest::newRow("stray char takes no position") << "1G2" << 18;
        QTest::newRow("sign skipped") << "-12" << 18;
        QTest::newRow("spaces skipped") << "FF FF FF" << 0xFFFFFF;
        QTest::newRow("signed at 32 bits") << "FFFFFFFF" << -1;
        // Nine digits wrap at 32 bits, so the leading 1 is lost and FFFFFFFF, which is -1,
        // remains.
        QTest::newRow("wraps") << "1FFFFFFFF" << -1;
    }
    void hexDigitsToInt() {
        QFETCH(QString, hex);
        QFETCH(qint32, value);
        QCOMPARE(HexDigitsToInt(hex), value);
    }

    void hexToDecText_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("leading zero dropped") << "0A"
                                              << "10";
        QTest::newRow("zero") << "00"
                              << "0";
        QTest::newRow("four digits") << "FFFE"
                                     << "65534";
        QTest::newRow("lower case") << "0102"
                                    << "258";
        QTest::newRow("lower case digits") << "ff"
                                           << "255";
        // This helper is unsigned, so eight F digits give 4294967295 and not -1, and a ninth digit
        // is refused.
        QTest::newRow("32 bits unsigned") << "FFFFFFFF"
                                          << "4294967295";
    }
    void hexToDecText() {
        QFETCH(QString, hex);
        QFETCH(QString, decimal);
        QCOMPARE(HexToDecText(hex), decimal);
    }

    void hexToDecTextRefusesNonHex_data() {
        QTest::addColumn<QString>("hex");
        QTest::newRow("letter") << "0G";
        QTest::newRow("sign") << "-1";
        QTest::newRow("prefix") << "0x1";
        QTest::newRow("space") << " 1";
        QTest::newRow("beyond 32 bits") << "100000000";
    }
    void hexToDecTextRefusesNonHex() {
        QFETCH(QString, hex);
        QVERIFY_THROWS_EXCEPTION(ConversionError, HexToDecText(hex));
    }

    void hexToBits_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("bits");
        QTest::newRow("one") << "01"
                             << "10000000";
        QTest::newRow("A5") << "A5"
                            << "10100101";
        QTest::newRow("lower case") << "a5"
                                    << "10100101";
        // Bits come least significant first, starting from the last digit. 1 gives "1000", 2 gives
        // "0100", 4 gives "0010", and 8 gives "0001".
        QTest::newRow("last digit first") << "8421"
                                          << "1000010000100001";
        QTest::newRow("empty") << ""
                               << "";
    }
    void hexToBits() {
        QFETCH(QString, hex);
        QFETCH(QString, bits);
        QCOMPARE(HexToBits(hex), bits);
    }

    void hexToBitsRefusesNonHex() { QVERIFY_THROWS_EXCEPTION(ConversionError, HexToBits(u"1G")); }

    void bitsToInt_data() {
        QTest::addColumn<QString>("bits");
        QTest::addColumn<qint32>("value");
        // Character i is bit i, so the first character is worth 1. Anything other than '1' counts
        // as zero, and characters past bit 31 are lost.
        QTest::newRow("first char is bit 0") << "10000000" << 1;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("non-one is zero") << "2" << 0;
        QTest::newRow("A5") << "10100101" << 0xA5;
        QTest::newRow("bit 31") << QString(31, u'0') + u'1' << qint32(0x80000000u);
        QTest::newRow("past 32 bits lost") << QString(32, u'0') + u'1' << 0;
    }
    void bitsToInt() {
        QFETCH(QString, bits);
        QFETCH(qint32, value);
        QCOMPARE(BitsToInt(bits), value);
    }

    void bitsToIntUndoesHexToBits_data() {
        QTest::addColumn<QString>("hex");
        QTest::newRow("byte") << "A5";
        QTest::newRow("word") << "FFDC";
        QTest::newRow("eight digits") << "80000001";
    }
    void bitsToIntUndoesHexToBits() {
        QFETCH(QString, hex);
        // Going through bits and back must give the same value as reading the hex directly, even
        // with bit 31 set.
        QCOMPARE(BitsToInt(HexToBits(hex)), HexToValue(hex));
    }
};

QTEST_APPLESS_MAIN(TestCodecs)
#include "test_codecs.moc"
