/*
 * Builds each service card for community 258, compares its first one or two 32-character hex slots
 * with exact strings, and requires the remaining slots to be filler or empty. The cards covered
 * are property, owner and property blacklists, immediate and timed control, setting, and clear
 * cards. Most cases also read the image back through AsReadBack and the matching Describe function
 * and compare the display lines. Text that cannot be converted raises ConversionError, while
 * overfull lists, a missing mode and unknown devices raise CardRefusal.
 */
#include "core/cards/blacklist_cards.h"
#include "core/cards/card_refusal.h"
#include "core/cards/clear_card.h"
#include "core/cards/immediate_control_card.h"
#include "core/cards/property_card.h"
#include "core/cards/setting_card.h"
#include "core/cards/timed_control_card.h"
#include "core/reader/codecs.h"
#include "core/records/card_lookups.h"
#include "support/card_test_support.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Only communityNumber is set, and every header below starts with it as 0102 (258 is 0x0102).
CardSettings Community258() {
    CardSettings info;
    info.communityNumber = QStringLiteral("258");
    return info;
}

// Slots from firstFiller up to kEncodedSlots must be all F, and slots from kEncodedSlots up to
// kImageSlots empty.
void VerifyFillerSlots(const CardImage& image, int firstFiller) {
    for (int slot = firstFiller; slot < kEncodedSlots; ++slot)
        QCOMPARE(image[slot], Fs(32));
    for (int slot = kEncodedSlots; slot < kImageSlots; ++slot)
        QVERIFY(image[slot].isEmpty());
}

// Yields "1" through count as decimal text, used to fill a blacklist to capacity.
QStringList Numbers(int count) {
    QStringList numbers;
    for (int n = 1; n <= count; ++n)
        numbers << QString::number(n);
    return numbers;
}

// Floors are 1-based: floor n ticks index n − 1, so callers pass floors from 1 up to the array
// size.
FloorTicks TickedFloors(std::initializer_list<int> floors) {
    FloorTicks ticks{};
    for (int floor : floors)
        ticks[floor - 1] = true;
    return ticks;
}

// Yzweek box order: Sunday, Saturday, Friday, ..., Monday.
const WeekdayTicks kMondayToFriday{false, false, true, true, true, true, true};

} // namespace

class TestServiceCards : public QObject {
    Q_OBJECT

private slots:
    void propertyCard() {
        // 65001 is FDE9, placed after the 0102 community bytes; the description shows it back in
        // decimal.
        const CardImage image = BuildPropertyImage(Community258(), "65001");
        QCOMPARE(image[0], "0102FDE903" + Fs(22));
        VerifyFillerSlots(image, 1);
        QCOMPARE(DescribePropertyCard(AsReadBack(image)),
                 (QStringList{"读取的IC卡为：物业卡", "IC卡编号为：65001"}));
    }

    void blacklistImage_data() {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("blocks");
        // Owner numbers take two bytes each: 5, 300 and 64999 are 0005, 012C and FDE7, and unused
        // entries stay FF. The owner header carries device 12 as 0C, while the property header has
        // no device byte.
        QTest::newRow("owners 5 300 64999 of device 12")
            << true << QStringList{"5", "300", "64999"}
            << QStringList{"0102FFA4060C" + Fs(20), "0005012CFDE7" + Fs(20)};
        QTest::newRow("empty owner list is FF FF entries")
            << true << QStringList{} << QStringList{"0102FFA4060C" + Fs(20), Fs(32)};
        QTest::newRow("property cards 65001 65300")
            << false << QStringList{"65001", "65300"}
            << QStringList{"0102FFA507" + Fs(22), "FDE9FF14" + Fs(24)};
        QTest::newRow("empty property list")
            << false << QStringList{} << QStringList{"0102FFA507" + Fs(22), Fs(32)};
    }
    void blacklistImage() {
        QFETCH(bool, owner);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, blocks);
        const CardImage image = owner ? BuildOwnerBlacklistImage(Community258(), "12", numbers)
                                      : BuildPropertyBlacklistImage(Community258(), numbers);
        QCOMPARE(image[0], blocks[0]);
        QCOMPARE(image[1], blocks[1]);
        VerifyFillerSlots(image, 2);
    }

    // Blocks 1 to 11 hold eight numbers each, so 88 fit: block 1 holds 1–8 and block 11 holds
    // 81–88 (0x51–0x58). An 89th number is refused for both list kinds.
    void blacklistHoldsExactly88Numbers() {
        const CardImage image = BuildOwnerBlacklistImage(Community258(), "12", Numbers(88));
        QCOMPARE(image[1], QStringLiteral("00010002000300040005000600070008"));
        QCOMPARE(image[11], QStringLiteral("00510052005300540055005600570058"));
        QVERIFY_THROWS_EXCEPTION(CardRefusal,
                                 BuildOwnerBlacklistImage(Community258(), "12", Numbers(89)));
        QVERIFY_THROWS_EXCEPTION(CardRefusal,
                                 BuildPropertyBlacklistImage(Community258(), Numbers(89)));
    }

    // A non-decimal number and an empty device number both raise ConversionError.
    void blacklistNumbersMustBeDecimal() {
        QVERIFY_THROWS_EXCEPTION(ConversionError,
                                 BuildOwnerBlacklistImage(Community258(), "12", {"5", "x"}));
        QVERIFY_THROWS_EXCEPTION(ConversionError, BuildOwnerBlacklistImage(Community258(), "", {}));
    }

    void describesOwnerBlacklist_data() {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("5 300 64999")
            << QStringList{"5", "300", "64999"} << "注销卡号:  5 300 64999";
        QTest::newRow("empty") << QStringList{} << "注销卡号: ";
    }
    void describesOwnerBlacklist() {
        QFETCH(QStringList, numbers);
        QFETCH(QString, firstLine);
        const QStringList lines = DescribeOwnerBlacklistCard(
            AsReadBack(BuildOwnerBlacklistImage(Community258(), "12", numbers)));
        // The description has a title line plus one line per list block, 12 in all. Each block
        // line begins 注销卡号: and its numbers follow, each after a space, so an empty block reads
        // only the prefix.
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines[0], QStringLiteral("读取的IC卡为：黑名单卡"));
        QCOMPARE(lines[1], firstLine);
        for (int line = 2; line < 12; ++line)
            QCOMPARE(lines[line], QStringLiteral("注销卡号: "));
    }

    void unreadBlockOfBlacklistListsNoNumbers() {
        CardImage card = AsReadBack(BuildOwnerBlacklistImage(Community258(), "12", {"5"}));
        // A block cleared as if unread describes as an empty list instead of failing.
        card[2].clear();
        QCOMPARE(DescribeOwnerBlacklistCard(card)[2], QStringLiteral("注销卡号: "));
    }

    void immediateControl_data() {
        QTest::addColumn<FloorTicks>("open");
        QTest::addColumn<bool>("mainRelay");
        QTest::addColumn<QString>("slot0");
        QTest::addColumn<int>("floorLines");
        FloorTicks all;
        all.fill(true);
        FloorTicks allButFirst = all;
        allButFirst[0] = false;
        // A set bit marks a floor not ticked open: nothing open gives FF bytes, all open gives
        // zeros, and all but floor 1 gives 01 in the first floor byte. The preceding byte is 01
        // with the relay unticked and 00 with it ticked. The expected line counts match one 控制楼层
        // line per floor byte that has any bit set.
        QTest::newRow("nothing open, relay unticked")
            << FloorTicks{} << false << "0102FFA60401" + Fs(20) << 10;
        QTest::newRow("everything open, relay ticked")
            << all << true << "0102FFA60400" + QString(20, u'0') << 0;
        QTest::newRow("only floor 1 controlled")
            << allButFirst << false << "0102FFA6040101" + QString(18, u'0') << 1;
    }
    void immediateControl() {
        QFETCH(FloorTicks, open);
        QFETCH(bool, mainRelay);
        QFETCH(QString, slot0);
        QFETCH(int, floorLines);
        const CardImage image = BuildImmediateControlImage(Community258(), {open, mainRelay});
        QCOMPARE(image[0], slot0);
        VerifyFillerSlots(image, 1);
        const QStringList lines = DescribeImmediateControlCard(AsReadBack(image));
        QCOMPARE(lines.first(), QStringLiteral("读取的IC卡为：立即管控卡"));
        QCOMPARE(lines.size(), 1 + floorLines);
    }

    void immediateControlFloorLines() {
        const QStringList lines = DescribeImmediateControlCard(
            AsReadBack(BuildImmediateControlImage(Community258(), {})));
        // Each line lists the eight floors of one byte, 1–8 through 73–80, each followed by a
        // space.
        QCOMPARE(lines[1], QStringLiteral("控制楼层：1层 2层 3层 4层 5层 6层 7层 8层 "));
        QCOMPARE(lines[10], QStringLiteral("控制楼层：73层 74层 75层 76层 77层 78层 79层 80层 "));
    }

    void timedControl_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<WeekdayTicks>("weekdays");
        QTest::addColumn<QString>("slot0");
        QTest::addColumn<QString>("slot1");
        QTest::addColumn<QStringList>("lines");
        // Slot 1 holds the weekday mask, start and end as minute then hour (08:30 is 1E08, 17:00
        // is 0011), then the floor bytes and FF. Floors 2 and 80 give 02 first and 80 last. Set
        // writes 01 after the header and Release writes 02, and the weekdays are listed from
        // Friday down to Monday.
        QTest::newRow("set Monday to Friday 08:30 to 17:00, floors 2 and 80")
            << int(TimedControlState::Mode::Set) << kMondayToFriday << "0102FFA70501" + Fs(20)
            << "1F1E08001102000000000000000080FF"
            << QStringList{
                   "读取的IC卡为：定时管控卡", "星期限制:  星期五  星期四  星期三  星期二  星期一 ",
                   "起始时间: 8时30分",        "截止时间: 17时0分",
                   "控制楼层：2层 ",           "控制楼层：80层 "};
        QTest::newRow("release, no weekday")
            << int(TimedControlState::Mode::Release) << WeekdayTicks{} << "0102FFA70502" + Fs(20)
            << "001E08001102000000000000000080FF"
            << QStringList{"读取的IC卡为：定时管控卡", "星期限制: ",     "起始时间: 8时30分",
                           "截止时间: 17时0分",        "控制楼层：2层 ", "控制楼层：80层 "};
    }
    void timedControl() {
        QFETCH(int, mode);
        QFETCH(WeekdayTicks, weekdays);
        QFETCH(QString, slot0);
        QFETCH(QString, slot1);
        QFETCH(QStringList, lines);
        const TimedControlState state{TimedControlState::Mode(mode), weekdays, "08:30:00",
                                      "17:00:00", TickedFloors({2, 80})};
        const CardImage image = BuildTimedControlImage(Community258(), state);
        QCOMPARE(image[0], slot0);
        QCOMPARE(image[1], slot1);
        VerifyFillerSlots(image, 2);
        QCOMPARE(DescribeTimedControlCard(AsReadBack(image)), lines);
    }

    void timedControlShowsZeroTimes() {
        // Zero times, including "0:00:00" with a one-digit hour, are still listed as 0时0分, unlike
        // the owner card's midnight window.
        const TimedControlState state{TimedControlState::Mode::Set, {}, "00:00:00", "0:00:00", {}};
        const QStringList lines =
            DescribeTimedControlCard(AsReadBack(BuildTimedControlImage(Community258(), state)));
        QCOMPARE(lines.mid(2), (QStringList{"起始时间: 0时0分", "截止时间: 0时0分"}));
    }

    void timedControlNeedsModeAndTimes() {
        // A default state has no mode and is refused; once a mode is set, a 25:00:00 end time
        // becomes a ConversionError instead.
        TimedControlState state;
        QVERIFY_THROWS_EXCEPTION(CardRefusal, BuildTimedControlImage(Community258(), state));
        state.mode = TimedControlState::Mode::Set;
        state.endTime = "25:00:00";
        QVERIFY_THROWS_EXCEPTION(ConversionError, BuildTimedControlImage(Community258(), state));
    }

    void settingCard_data() {
        QTest::addColumn<QString>("deviceNo");
        QTest::addColumn<QDateTime>("clock");
        QTest::addColumn<QString>("slot0");
        const QString header = "0102FFFE01";
        // After header 0102FFFE01 come device 7 and the values 5, 1, 5 and 120 as 07 05 01 05 78,
        // then six FF bytes when no clock is given. A clock writes two-digit year, month, day,
        // weekday, hour and minute instead: 2014/07/30 08:05, a Wednesday, is 0E 07 1E 03 08 05,
        // and seconds are not written.
        QTest::newRow("no clock") << "7" << QDateTime() << header + "0705010578" + Fs(12);
        QTest::newRow("2014/07/30 08:05, a Wednesday")
            << "7" << QDateTime(QDate(2014, 7, 30), QTime(8, 5, 0))
            << header + "07050105780E071E030805";
        // Weekdays count from Sunday as 0: 2014/08/03 writes 00 and 2014/08/02 writes 06.
        QTest::newRow("a Sunday is weekday 0")
            << "7" << QDateTime(QDate(2014, 8, 3), QTime(23, 59, 59))
            << header + "07050105780E080300173B";
        QTest::newRow("a Saturday is weekday 6") << "7" << QDateTime(QDate(2014, 8, 2), QTime(0, 0))
                                                 << header + "07050105780E0802060000";
        QTest::newRow("device 300 keeps its low byte")
            << "300" << QDateTime() << header + "2C05010578" + Fs(12);
    }
    void settingCard() {
        QFETCH(QString, deviceNo);
        QFETCH(QDateTime, clock);
        QFETCH(QString, slot0);
        // The fields after the empty first one are number, name, then the three response times and
        // the visitor wait shown in the description test below.
        const DeviceRecord device{{}, deviceNo, "A栋", "5", "1", "5", "120"};
        const CardImage image = BuildSettingImage(
            Community258(), device, clock.isValid() ? std::optional(clock) : std::nullopt);
        QCOMPARE(image[0], slot0);
        VerifyFillerSlots(image, 1);
    }

    void settingCardRefusesInvalidClock_data() {
        QTest::addColumn<QDateTime>("clock");
        QTest::newRow("no date and time") << QDateTime();
        QTest::newRow("30 February") << QDateTime(QDate(2014, 2, 30), QTime(8, 5));
    }
    void settingCardRefusesInvalidClock() {
        QFETCH(QDateTime, clock);
        const DeviceRecord device{{}, "7", "A栋", "5", "1", "5", "120"};
        // Once a clock is passed it must be valid; an empty QDateTime or 30 February raises
        // ConversionError rather than being treated as no clock.
        QVERIFY_THROWS_EXCEPTION(ConversionError,
                                 BuildSettingImage(Community258(), device, std::optional(clock)));
    }

    void describesSettingCard() {
        const DeviceRecord device{{}, "7", "A栋", "5", "1", "5", "120"};
        const CardImage card = AsReadBack(
            BuildSettingImage(Community258(), device, QDateTime(QDate(2014, 7, 30), QTime(8, 5))));
        QCOMPARE(
            DescribeSettingCard(card),
            (QStringList{"读取的IC卡为：设置卡", "设备编号：7", "手动响应时间：5秒",
                         "单选响应时间：1秒", "设备响应时间：5秒", "访客联动等待时间：120秒"}));
    }

    void settingCardFromDeviceRow() {
        CardDatabase store;
        // A row from addedDeviceRow encodes the same values as the hand-made record. An unknown
        // name is refused, and an empty response time raises ConversionError.
        addDevice(store.db(), addedDeviceRow("7", "A栋"));
        const DeviceRecord device = LoadDeviceRecord(store.db(), "A栋");
        QCOMPARE(BuildSettingImage(Community258(), device, std::nullopt)[0],
                 "0102FFFE010705010578" + Fs(12));
        QVERIFY_THROWS_EXCEPTION(CardRefusal, LoadDeviceRecord(store.db(), "B栋"));
        QVERIFY_THROWS_EXCEPTION(
            ConversionError,
            BuildSettingImage(Community258(), {{}, "7", "A栋", "5", "", "5", "1"}, {}));
    }

    void clearCard_data() {
        QTest::addColumn<ClearCardItems>("items");
        QTest::addColumn<QString>("slot0");
        QTest::addColumn<QStringList>("itemLines");
        // Each item takes one byte after FFFFFF, in the order of the description lines: 11 when
        // ticked and FF when not. The owner blacklist is the third item.
        QTest::newRow("nothing ticked")
            << ClearCardItems{} << "0102FFDC08FFFFFF" + Fs(10) + "FFFFFF" << QStringList{};
        QTest::newRow("everything ticked")
            << ClearCardItems{true, true, true, true, true} << "0102FFDC08FFFFFF1111111111FFFFFF"
            << QStringList{"功能项：清除定时开放卡1信息", "功能项：清除定时开放卡2信息",
                           "功能项：清除黑名单1信息", "功能项：清除黑名单2信息",
                           "功能项：取消所有楼层开放状态"};
        QTest::newRow("only all floors")
            << ClearCardItems{false, false, false, false, true}
            << "0102FFDC08FFFFFFFFFFFFFF11FFFFFF" << QStringList{"功能项：取消所有楼层开放状态"};
        QTest::newRow("owner blacklist")
            << ClearCardItems{false, false, true, false, false}
            << "0102FFDC08FFFFFFFFFF11FFFFFFFFFF" << QStringList{"功能项：清除黑名单1信息"};
    }
    void clearCard() {
        QFETCH(ClearCardItems, items);
        QFETCH(QString, slot0);
        QFETCH(QStringList, itemLines);
        const CardImage image = BuildClearImage(Community258(), items);
        QCOMPARE(image[0], slot0);
        VerifyFillerSlots(image, 1);
        // The description lists only the ticked items, after the title line.
        QCOMPARE(DescribeClearCard(AsReadBack(image)),
                 QStringList{"读取的IC卡为：清零卡"} + itemLines);
    }
};

// Runs the test object without creating a QApplication; the included moc file supplies the
// Q_OBJECT slot table.
QTEST_APPLESS_MAIN(TestServiceCards)
#include "test_service_cards.moc"
