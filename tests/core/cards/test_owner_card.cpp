/*
 * Checks owner-card encoding end to end: each case seeds an in-memory store with devices and one
 * owner row, loads config and that owner's inputs, and compares one 32-character hex slot of the
 * resulting card image. Built images are also read back through AsReadBack and DescribeCard and
 * checked against the expected display lines. Malformed record text must raise ConversionError
 * from Build before any image is returned. Loading through LoadOwnerRecord and LoadOwnerCardInputs
 * is tested on its own, and one case encodes after the store is destroyed.
 */
#include "core/cards/card_refusal.h"
#include "core/cards/owner_card.h"
#include "core/reader/codecs.h"
#include "core/records/card_lookups.h"
#include "core/store/tables/load_config.h"
#include "support/card_test_support.h"
#include "support/floor_flags.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Buildings in slots 2 (A栋, device 10) and 5 (B栋, device 12), no limits.
Row BaseOwner() {
    // Every case edits this baseline through withChanges. 限制类型 "00" and 时段标志 "0" switch off the
    // count, date and time-window limits, so slots 1 and 3 come out as the no-limit patterns used
    // below.
    return {{"卡号", "1234"},
            {"姓名", "张三"},
            {"电话", "13800000000"},
            {"住址", "3-201"},
            {"注销", "1"},
            {"限制类型", "00"},
            {"有效次数", "0"},
            {"有效日期", "2099/01/01"},
            {"星期限制", "0000000"},
            {"起始时间", "01:00:00"},
            {"截止时间", "23:59:59"},
            {"时段标志", "0"},
            {"创建日期", "2024/01/02"},
            {"创建时间", "10:00:00"},
            {"kzqname2", "A栋"},
            {"lc2", floorFlags({1, 8, 9, 80})},
            {"kzqname5", "B栋"},
            {"lc5", floorFlags({70})}};
}

// The cases pair the first digit of 限制类型 with the count ("10" with 9999 uses) and the second with
// the date ("01" with 2099/12/31); "11" enables both.
const Row kLimits{{"限制类型", "11"}, {"有效次数", "100"}, {"有效日期", "2024/03/15"}};
// The weekday string runs from Sunday to Monday. "0011111" becomes mask 0x1F in slot 3 and
// "1000001" becomes 0x41, so the character at position i from the left sets bit 6 − i.
const Row kWindow{
    {"时段标志", "1"}, {"星期限制", "0011111"}, {"起始时间", "08:30:00"}, {"截止时间", "17:00:00"}};

// For BaseOwner, slot 0 starts with 0102 (community 258) and 04D2 (card 1234). After the next byte
// come eight device bytes, one per building slot: 0A for device 10 in slot 2, 0C for device 12 in
// slot 5, FF elsewhere. The final byte changes with the limits (4A, 1A and 12 in the cases below).
const QString kNoLimitsSlot0 = "010204D202FF0AFFFF0CFFFFFFFFFF4A";
// FBFBFB means no date limit, and the five zero bytes are the switched-off weekday and time
// window. The last two bytes change with the date but not with the window, e.g. E87E for
// 2024/03/15.
const QString kNoLimitsSlot3 = "FBFBFB0000000000FFFFFFFFFFFF04F3";

} // namespace

// init rebuilds m_store before every test function, so each case starts from the same five devices
// and no owner row.
class TestOwnerCard : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDatabase> m_store;

    // Adds BaseOwner with the case's overrides, loads config into fresh settings, then encodes
    // card 1234. Any exception from these steps escapes to the caller, which the error tests rely
    // on.
    CardImage Build(const Row& overrides) {
        CardStore& db = m_store->db();
        addOwner(db, withChanges(BaseOwner(), overrides));
        CardSettings info;
        LoadConfig(db, info);
        return BuildOwnerImage(info, LoadOwnerCardInputs(db, "1234"));
    }

private slots:
    // These devices cover the number cases: 300 does not fit one byte, D栋 has an empty number and
    // E栋's "1x" is not decimal. Z栋 is left out on purpose so that it acts as an unknown building.
    void init() {
        m_store = std::make_unique<CardDatabase>();
        CardStore& db = m_store->db();
        addDevice(db, "10", "A栋");
        addDevice(db, "12", "B栋");
        addDevice(db, "300", "C栋");
        addDevice(db, "", "D栋");
        addDevice(db, "1x", "E栋");
    }

    void image_data() {
        QTest::addColumn<Row>("overrides");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("expected");
        // Floor n sets bit (n − 1) % 8 of byte (n − 1) / 8. Floors 1 and 8 give 0x81 in byte 0,
        // floor 9 gives 0x01 in byte 1 and floor 80 gives 0x80 in byte 9; floor 70 gives 0x20 in
        // byte 8.
        const QString floorsOfSlot2 = "81010000000000000080FFFFFFFFFFFF";
        const QString noFloors = "00000000000000000000FFFFFFFFFFFF";
        QTest::newRow("header, devices of slots 2 and 5, check C 4A")
            << Row{} << 0 << kNoLimitsSlot0;
        // Slot 1 holds the use count as two big-endian bytes (100 is 0064), with FBFB meaning no
        // count limit; slot 2 holds the same value.
        QTest::newRow("no use limit") << Row{} << 1 << "FBFB" + Fs(28);
        QTest::newRow("slot 2 repeats the count") << Row{} << 2 << "FBFB" + Fs(28);
        QTest::newRow("no date limit, no window") << Row{} << 3 << kNoLimitsSlot3;
        // Slots 4 to 11 are the floor bitmaps of building slots 1 to 8, so building slot k lands
        // in image slot k + 3.
        QTest::newRow("empty building slot 1") << Row{} << 4 << noFloors;
        QTest::newRow("floors 1 8 9 80 of slot 2") << Row{} << 5 << floorsOfSlot2;
        QTest::newRow("empty building slot 3") << Row{} << 6 << noFloors;
        QTest::newRow("floor 70 of slot 5") << Row{} << 8 << "00000000000000002000FFFFFFFFFFFF";
        QTest::newRow("empty building slot 8") << Row{} << 11 << noFloors;
        QTest::newRow("100 uses, check C 1A") << kLimits << 0 << "010204D202FF0AFFFF0CFFFFFFFFFF1A";
        QTest::newRow("100 uses") << kLimits << 1 << "0064" + Fs(28);
        // Date bytes are day, month and two-digit year: 15, 3, 24 gives 0F0318, and 2099/12/31
        // gives 1F0C63.
        QTest::newRow("2024/03/15, K1 E8 K2 7E")
            << kLimits << 3 << "0F03180000000000FFFFFFFFFFFFE87E";
        QTest::newRow("9999 uses, check C 12") << Row{{"限制类型", "10"}, {"有效次数", "9999"}} << 0
                                               << "010204D202FF0AFFFF0CFFFFFFFFFF12";
        QTest::newRow("2099/12/31, K1 78 K2 8A")
            << Row{{"限制类型", "01"}, {"有效日期", "2099/12/31"}} << 3
            << "1F0C630000000000FFFFFFFFFFFF788A";
        // With the window on, slot 3 holds the weekday mask, then start and end as minute then
        // hour: 08:30 is 1E08 and 17:00 is 0011. The Sunday-and-Monday case keeps BaseOwner's
        // 01:00:00 and 23:59:59 as 0001 and 3B17.
        QTest::newRow("Monday to Friday 08:30 to 17:00")
            << kWindow << 3 << "FBFBFB1F1E080011FFFFFFFFFFFF04F3";
        QTest::newRow("Sunday and Monday") << Row{{"时段标志", "1"}, {"星期限制", "1000001"}} << 3
                                           << "FBFBFB4100013B17FFFFFFFFFFFF04F3";
        // When 时段标志 is not "1", the weekday and time fields are not encoded.
        QTest::newRow("window flags ignored when off")
            << Row{{"星期限制", "1111111"}, {"起始时间", "08:30:00"}} << 3 << kNoLimitsSlot3;
        // An unknown building gets device byte FF, but its floor bitmap is still written in its
        // slot.
        QTest::newRow("unknown building is FF")
            << Row{{"kzqname1", "Z栋"}, {"lc1", floorFlags({1})}} << 0 << kNoLimitsSlot0;
        QTest::newRow("floors of an unknown building still written")
            << Row{{"kzqname1", "Z栋"}, {"lc1", floorFlags({1})}} << 4
            << "01000000000000000000FFFFFFFFFFFF";
        // 300 is 0x12C, and only the low byte 2C reaches slot 0.
        QTest::newRow("device 300 keeps its low byte")
            << Row{{"kzqname1", "C栋"}} << 0 << "010204D2022C0AFFFF0CFFFFFFFFFF4A";
        QTest::newRow("device without a number is FF")
            << Row{{"kzqname1", "D栋"}} << 0 << kNoLimitsSlot0;
        // lc3 has no kzqname3, so its floor text is never loaded and the bitmap stays zero.
        QTest::newRow("free slot ignores its floor text")
            << Row{{"lc3", floorFlags({1, 2})}} << 6 << noFloors;
        QTest::newRow("cancelled owner still gets a card")
            << Row{{"注销", "0"}} << 0 << kNoLimitsSlot0;
    }
    // Besides the selected slot, every slot from kEncodedSlots up to kImageSlots must stay empty
    // in every row.
    void image() {
        QFETCH(Row, overrides);
        QFETCH(int, slot);
        QFETCH(QString, expected);
        const CardImage image = Build(overrides);
        QCOMPARE(image[slot], expected);
        for (int empty = kEncodedSlots; empty < kImageSlots; ++empty)
            QVERIFY(image[empty].isEmpty());
    }

    void describesReadCard_data() {
        QTest::addColumn<Row>("overrides");
        QTest::addColumn<QStringList>("limitLines");
        QTest::newRow("no limits")
            << Row{}
            << QStringList{"卡中次数：", "有效日期：", "星期控制：", "起始时间：", "截止时间："};
        QTest::newRow("100 uses until 2024/03/15")
            << kLimits
            << QStringList{"卡中次数：100", "有效日期：2024年3月15日", "星期控制：", "起始时间：",
                           "截止时间："};
        // A 2099 date is described as unlimited, and below, a 00:00 to 00:00 window is shown as no
        // window even with the flag on.
        QTest::newRow("2099 reads as unlimited")
            << Row{{"限制类型", "01"}, {"有效日期", "2099/12/31"}}
            << QStringList{"卡中次数：", "有效日期：无限制", "星期控制：", "起始时间：",
                           "截止时间："};
        QTest::newRow("Monday to Friday 08:30 to 17:00")
            << kWindow
            << QStringList{"卡中次数：", "有效日期：",
                           "星期控制： 星期一  星期二  星期三  星期四  星期五 ",
                           "起始时间：8时30分", "截止时间：17时0分"};
        QTest::newRow("midnight window reads as none")
            << Row{{"时段标志", "1"}, {"起始时间", "00:00:00"}, {"截止时间", "00:00:00"}}
            << QStringList{"卡中次数：", "有效日期：", "星期控制：", "起始时间：", "截止时间："};
    }
    // The owner lines list only floors 1, 8 and 9 for A栋 and none for B栋, even though the card
    // encodes floors 80 and 70.
    void describesReadCard() {
        QFETCH(Row, overrides);
        QFETCH(QStringList, limitLines);
        const CardImage card = AsReadBack(Build(overrides));
        const QStringList expected =
            QStringList{"读取的IC卡为：业主卡", "IC卡编号为：1234",      "小区编号为：258",
                        "业主姓名：张三",       "业主电话：13800000000", "业主住址：3-201",
                        "创建日期：2024/01/02", "创建时间：10:00:00"} +
            limitLines + QStringList{"设备名称：A栋", "设备编号：10", "可用楼层： 1层 8层 9层",
                                     "设备名称：B栋", "设备编号：12", "可用楼层："};
        QCOMPARE(DescribeCard(m_store->db(), card), expected);
    }

    // With the owner row and A栋's device row removed, the description stops after the limit lines,
    // with no owner or device lines.
    void cardOfUnknownOwnerAndBuildingShowsWhatIsOnIt() {
        const CardImage card =
            AsReadBack(Build({{"kzqname1", "Z栋"}, {"kzqname5", ""}, {"lc2", ""}}));
        m_store->db().remove("UserIcinfo", "卡号", "1234");
        m_store->db().remove("controlinfo", "ControlName", "A栋");
        QCOMPARE(
            DescribeCard(m_store->db(), card),
            (QStringList{"读取的IC卡为：业主卡", "IC卡编号为：1234", "小区编号为：258",
                         "卡中次数：", "有效日期：", "星期控制：", "起始时间：", "截止时间："}));
    }

    // 2024/02/30 fails as a day that does not exist, and 25:00:00 as an hour out of range.
    void badRecordTextStopsBeforeAnyImage_data() {
        QTest::addColumn<Row>("overrides");
        QTest::newRow("count not a number") << Row{{"限制类型", "10"}, {"有效次数", "abc"}};
        QTest::newRow("device number not a number") << Row{{"kzqname1", "E栋"}};
        QTest::newRow("date does not exist") << Row{{"限制类型", "01"}, {"有效日期", "2024/02/30"}};
        QTest::newRow("date not a date") << Row{{"限制类型", "01"}, {"有效日期", "soon"}};
        QTest::newRow("start not a time") << Row{{"时段标志", "1"}, {"起始时间", "25:00:00"}};
        QTest::newRow("end not a time") << Row{{"时段标志", "1"}, {"截止时间", "17h"}};
    }
    void badRecordTextStopsBeforeAnyImage() {
        QFETCH(Row, overrides);
        QVERIFY_THROWS_EXCEPTION(ConversionError, Build(overrides));
    }

    // Clearing config's xqno leaves no community number, which must also raise ConversionError.
    void missingCommunityStops() {
        m_store->db().update("config", "id", "1", {{"xqno", ""}});
        QVERIFY_THROWS_EXCEPTION(ConversionError, Build({}));
    }

    // The lookup trims " 1234 ". Arrays are zero-based, so kzqname2 fills buildings[1] and lc5
    // fills floors[4], while lc3 without kzqname3 leaves floors[2] empty.
    void loadsOwnerByTrimmedNumberAndOnlyUsedSlots() {
        addOwner(m_store->db(),
                 withChanges(BaseOwner(), {{"lc3", floorFlags({1})}, {"有效次数", "7"}}));
        const OwnerRecord owner = LoadOwnerRecord(m_store->db(), " 1234 ");
        QCOMPARE(owner.cardNo, QStringLiteral("1234"));
        QCOMPARE(owner.uses, QStringLiteral("7"));
        QCOMPARE(owner.buildings[1], QStringLiteral("A栋"));
        QCOMPARE(owner.floors[4], floorFlags({70}));
        QVERIFY(owner.buildings[2].isEmpty());
        QVERIFY(owner.floors[2].isEmpty());
    }

    // Devices are resolved per building slot by name: A栋 gives "10" and B栋 "12", while the unknown
    // Z栋 and the empty slots give an empty string.
    void devicesOfTheBuildingsAreLookedUpBeforeEncoding() {
        addOwner(m_store->db(), withChanges(BaseOwner(), {{"kzqname1", "Z栋"}}));
        const OwnerCardInputs inputs = LoadOwnerCardInputs(m_store->db(), "1234");
        QCOMPARE(inputs.owner.buildings[1], QStringLiteral("A栋"));
        QCOMPARE(inputs.devices, (BuildingDevices{"", "10", "", "", "12", "", "", ""}));
    }

    // The encoder reads nothing but what it is given: no database is open here.
    void encodesFromPlainInputs() {
        CardSettings info;
        info.communityNumber = "258";
        OwnerCardInputs inputs;
        inputs.owner.cardNo = "1234";
        inputs.owner.limitType = "00";
        inputs.owner.windowFlag = "0";
        inputs.owner.buildings = {"", "A栋", "", "", "B栋", "", "", ""};
        inputs.owner.floors = {"", floorFlags({1, 8, 9, 80}), "", "", floorFlags({70}), "", "", ""};
        inputs.devices = {"", "10", "", "", "12", "", "", ""};
        m_store.reset();
        const CardImage image = BuildOwnerImage(info, inputs);
        QCOMPARE(image[0], kNoLimitsSlot0);
        QCOMPARE(image[3], kNoLimitsSlot3);
        QCOMPARE(image[5], QStringLiteral("81010000000000000080FFFFFFFFFFFF"));
    }

    // Both an unknown number and an empty one are refused with CardRefusal.
    void unknownOwnerIsRefused() {
        QVERIFY_THROWS_EXCEPTION(CardRefusal, LoadOwnerRecord(m_store->db(), "4321"));
        QVERIFY_THROWS_EXCEPTION(CardRefusal, LoadOwnerRecord(m_store->db(), ""));
    }
};

// Runs the test object without creating a QApplication; the included moc file supplies the
// Q_OBJECT slot table.
QTEST_APPLESS_MAIN(TestOwnerCard)
#include "test_owner_card.moc"
