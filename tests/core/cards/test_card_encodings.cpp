/*
 * Pins down the byte encodings the card formats share: the five-byte header, the 80-floor bitmap,
 * the weekday byte and the minute-and-hour pair, plus reading header fields back from slot 0. Each
 * check is data-driven. An input text is paired with the exact upper-case hex it must become, or
 * with a ConversionError when the text is not a usable number or time.
 */
#include "core/cards/card_header.h"
#include "core/cards/shared_encodings.h"
#include "core/reader/codecs.h"

#include <QTest>

using namespace corvanta;

class TestCardEncodings : public QObject {
    Q_OBJECT

private slots:
    void header_data() {
        QTest::addColumn<QString>("community");
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("header");
        // The header is the community as four hex digits, the card number as four, then the type
        // code: 258 is 0102 and 1234 is 04D2, giving 010204D202.
        QTest::newRow("community 258") << "258"
                                       << "1234"
                                       << "010204D202";
        // 65001 is FDE9, which fills the card number's two bytes.
        QTest::newRow("property card 65001") << "258"
                                             << "65001"
                                             << "0102FDE902";
        // 65537 is 0x10001; only its low 16 bits, 0001, are kept, with no error.
        QTest::newRow("community beyond 16 bits wraps") << "65537"
                                                        << "0"
                                                        << "0001000002";
    }
    void header() {
        QFETCH(QString, community);
        QFETCH(QString, cardNo);
        QFETCH(QString, header);
        CardSettings info;
        info.communityNumber = community;
        QCOMPARE(CardHeader(info, cardNo, "02"), header);
    }

    // An empty community number or a card number containing a letter cannot be converted, so
    // CardHeader throws ConversionError.
    void headerNeedsDecimalNumbers_data() {
        QTest::addColumn<QString>("community");
        QTest::addColumn<QString>("cardNo");
        QTest::newRow("no configuration row") << ""
                                              << "1";
        QTest::newRow("card number not decimal") << "258"
                                                 << "12a";
    }
    void headerNeedsDecimalNumbers() {
        QFETCH(QString, community);
        QFETCH(QString, cardNo);
        CardSettings info;
        info.communityNumber = community;
        QVERIFY_THROWS_EXCEPTION(ConversionError, CardHeader(info, cardNo, "02"));
    }

    // In slot 0 as read, the community comes low byte first (02 01 gives 258) while the card
    // number reads high byte first (FD E9 gives 65001). An empty image reads as card number "0"
    // with an empty type code.
    void readsHeaderOfCardInCardOrder() {
        CardImage card;
        card[0] = "0201FDE903" + QString(22, u'F');
        QCOMPARE(CommunityNumber(card), 258);
        QCOMPARE(CardNumberText(card), QStringLiteral("65001"));
        QCOMPARE(TypeCode(card), QStringLiteral("03"));
        QCOMPARE(CardNumberText(CardImage{}), QStringLiteral("0"));
        QVERIFY(TypeCode(CardImage{}).isEmpty());
    }

    void floorBitmap_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("bitmap");
        // Builds an 80-character flag string with '1' at index floor - 1 for each floor given.
        auto floors = [](std::initializer_list<int> set) {
            QString flags(80, u'0');
            for (int floor : set)
                flags[floor - 1] = u'1';
            return flags;
        };
        // Floor n is bit (n-1) mod 8 of byte (n-1)/8. Floors 1 and 8 make byte 0 0x81, floor 9
        // sets bit 0 of byte 1, and floor 80 sets bit 7 of byte 9.
        QTest::newRow("1 8 9") << floors({1, 8, 9}) << "81010000000000000000";
        QTest::newRow("1 8 9 80") << floors({1, 8, 9, 80}) << "81010000000000000080";
        // Floor 70 is index 69: byte 8, bit 5, value 0x20.
        QTest::newRow("70 is bit 5 of byte 8") << floors({70}) << "00000000000000002000";
        QTest::newRow("all") << QString(80, u'1') << "FFFFFFFFFFFFFFFFFFFF";
        // Floors missing from a short string count as unset: "11" sets floors 1 and 2, so byte 0
        // is 03. An empty string gives ten zero bytes.
        QTest::newRow("short text") << "11"
                                    << "03000000000000000000";
        QTest::newRow("empty") << ""
                               << "00000000000000000000";
    }
    void floorBitmap() {
        QFETCH(QString, flags);
        QFETCH(QString, bitmap);
        QCOMPARE(FloorBitmap(flags), bitmap);
    }

    // FloorFlags writes the given character for ticked floors and the other one for the rest. With
    // '1' only floors 1 and 80 are set (01 … 80); with '0' every other floor is set (FE … 7F).
    void floorFlagsFollowTheBoxes() {
        FloorTicks ticks{};
        ticks[0] = ticks[79] = true;
        QCOMPARE(FloorBitmap(FloorFlags(ticks, u'1')), QStringLiteral("01000000000000000080"));
        QCOMPARE(FloorBitmap(FloorFlags(ticks, u'0')), QStringLiteral("FEFFFFFFFFFFFFFFFF7F"));
    }

    void weekdayByte_data() {
        QTest::addColumn<QString>("sundayFirst");
        QTest::addColumn<QString>("byte");
        // Character i becomes bit 6 - i. So "1100000" sets bits 6 and 5 (0x60), "1000001" sets
        // bits 6 and 0 (0x41), and a one-character "1" sets only bit 6.
        QTest::newRow("Monday to Friday") << "0011111"
                                          << "1F";
        QTest::newRow("Saturday and Sunday") << "1100000"
                                             << "60";
        QTest::newRow("every day") << "1111111"
                                   << "7F";
        QTest::newRow("Sunday and Monday") << "1000001"
                                           << "41";
        QTest::newRow("none") << "0000000"
                              << "00";
        QTest::newRow("short text: missing days unset") << "1"
                                                        << "40";
    }
    void weekdayByte() {
        QFETCH(QString, sundayFirst);
        QFETCH(QString, byte);
        QCOMPARE(WeekdayByte(sundayFirst), byte);
    }

    void timeOfDay_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bytes");
        // The minute comes first, then the hour, one byte each: 23:59 gives 3B then 17. Seconds
        // are ignored and may be absent, and a single hour digit is accepted.
        QTest::newRow("23:59") << "23:59:00"
                               << "3B17";
        QTest::newRow("one o'clock") << "01:00:00"
                                     << "0001";
        QTest::newRow("08:30") << "08:30:00"
                               << "1E08";
        QTest::newRow("single hour digit") << "8:30:00"
                                           << "1E08";
        QTest::newRow("seconds dropped") << "17:00:59"
                                         << "0011";
        QTest::newRow("without seconds") << "17:05"
                                         << "0511";
    }
    void timeOfDay() {
        QFETCH(QString, text);
        QFETCH(QString, bytes);
        QCOMPARE(TimeOfDayBytes(text), bytes);
    }

    // An hour above 23, a minute above 59, empty text and words all throw ConversionError instead
    // of producing bytes.
    void malformedTimeIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("hour 24") << "24:00:00";
        QTest::newRow("minute 60") << "10:60:00";
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "noon";
    }
    void malformedTimeIsRefused() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(ConversionError, TimeOfDayBytes(text));
    }
};

QTEST_APPLESS_MAIN(TestCardEncodings)
#include "test_card_encodings.moc"
