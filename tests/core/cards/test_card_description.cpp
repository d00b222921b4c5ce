/*
 * Checks that each card type's encoder output, passed through AsReadBack and then DescribeCard,
 * gives exactly the expected description lines. initTestCase fills one store with device 12 in
 * building B栋 and owner 64999, then loads the settings every builder is given, so roundTrip_data
 * depends on it having run first. The other tests feed hand-made slot 0 contents. They show that
 * the case of the hex digits does not change a description, and that a missing, short or unknown
 * type code gives no lines.
 */
#include "core/cards/blacklist_cards.h"
#include "core/cards/clear_card.h"
#include "core/cards/immediate_control_card.h"
#include "core/cards/owner_card.h"
#include "core/cards/property_card.h"
#include "core/cards/setting_card.h"
#include "core/cards/timed_control_card.h"
#include "core/records/card_lookups.h"
#include "core/store/tables/load_config.h"
#include "support/card_test_support.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

// Every encoder's image, through the write's byte exchange and the read, finds
// its describer by the type code and reads as predicted.
class TestCardDescription : public QObject {
    Q_OBJECT

    CardDatabase m_store;
    // Settings loaded from the store in initTestCase and passed to every builder.
    CardSettings m_info;

    // Turns 1-based floor numbers into ticks: floor 1 sets index 0, and floor 40 sets index 39.
    static FloorTicks Floors(std::initializer_list<int> floors) {
        FloorTicks ticks{};
        for (int floor : floors)
            ticks[floor - 1] = true;
        return ticks;
    }

private slots:
    void initTestCase() {
        CardStore& db = m_store.db();
        addDevice(db, addedDeviceRow("12", "B栋"));
        // 80 floor flags with only index 1 set, which is floor 2, the owner description's only
        // floor "2层".
        QString floors(80, u'0');
        floors[1] = u'1';
        // The owner's fields are chosen so that each shows in the description. They are 9999 uses,
        // the date 2099/12/31 (which reads back as 无限制), the weekday string 1100000 and the 08:30
        // to 17:00 window, on building B栋.
        addOwner(db, "64999",
                 {{"姓名", "李四"},
                  {"限制类型", "11"},
                  {"有效次数", "9999"},
                  {"有效日期", "2099/12/31"},
                  {"时段标志", "1"},
                  {"星期限制", "1100000"},
                  {"起始时间", "08:30:00"},
                  {"截止时间", "17:00:00"},
                  {"kzqname3", "B栋"},
                  {"lc3", floors}});
        // Fills m_info from the store's configuration; the owner lines expect its community number
        // to read as 258.
        LoadConfig(db, m_info);
    }

    void roundTrip_data() {
        QTest::addColumn<CardImage>("image");
        QTest::addColumn<QStringList>("lines");
        const CardStore& db = m_store.db();
        QTest::newRow("setting") << BuildSettingImage(m_info, LoadDeviceRecord(db, "B栋"),
                                                      std::nullopt)
                                 << QStringList{"读取的IC卡为：设置卡", "设备编号：12",
                                                "手动响应时间：5秒",    "单选响应时间：1秒",
                                                "设备响应时间：5秒",    "访客联动等待时间：120秒"};
        QTest::newRow("owner") << BuildOwnerImage(m_info, LoadOwnerCardInputs(db, "64999"))
                               << QStringList{"读取的IC卡为：业主卡",
                                              "IC卡编号为：64999",
                                              "小区编号为：258",
                                              "业主姓名：李四",
                                              "业主电话：",
                                              "业主住址：",
                                              "创建日期：",
                                              "创建时间：",
                                              "卡中次数：9999",
                                              "有效日期：无限制",
                                              "星期控制： 星期六  星期日 ",
                                              "起始时间：8时30分",
                                              "截止时间：17时0分",
                                              "设备名称：B栋",
                                              "设备编号：12",
                                              "可用楼层： 2层"};
        QTest::newRow("property") << BuildPropertyImage(m_info, "65300")
                                  << QStringList{"读取的IC卡为：物业卡", "IC卡编号为：65300"};
        // With floors 1 to 8 ticked, the immediate card lists floors 9 to 80 in nine lines of
        // eight, one per bitmap byte from 1 to 9. Byte 0 gives no line at all.
        QStringList controlled{"读取的IC卡为：立即管控卡"};
        for (int byte = 1; byte < 10; ++byte) {
            QString line = "控制楼层：";
            // For byte 1 this runs over floors 9 to 16, and each floor is followed by "层 ".
            for (int floor = 8 * byte + 1; floor <= 8 * byte + 8; ++floor)
                line += QString::number(floor) + "层 ";
            controlled << line;
        }
        QTest::newRow("immediate control, floors 1 to 8 open")
            << BuildImmediateControlImage(m_info, {Floors({1, 2, 3, 4, 5, 6, 7, 8}), true})
            << controlled;
        QTest::newRow("timed control")
            << BuildTimedControlImage(m_info, {TimedControlState::Mode::Release,
                                               {true, false, false, false, false, false, true},
                                               "01:00:00",
                                               "23:59:00",
                                               Floors({40})})
            << QStringList{"读取的IC卡为：定时管控卡", "星期限制:  星期日  星期一 ",
                           "起始时间: 1时0分", "截止时间: 23时59分", "控制楼层：40层 "};
        // The three numbers fill the first line; the ten lines after it carry no numbers but are
        // still present.
        QTest::newRow("owner blacklist")
            << BuildOwnerBlacklistImage(m_info, "12", {"5", "300", "64999"})
            << QStringList{"读取的IC卡为：黑名单卡", "注销卡号:  5 300 64999"} +
                   QStringList(10, "注销卡号: ");
        // A property blacklist must describe to an empty list, without even a type line.
        QTest::newRow("property blacklist has no describer")
            << BuildPropertyBlacklistImage(m_info, {"65001"}) << QStringList{};
        QTest::newRow("clear") << BuildClearImage(m_info, {true, false, false, true, false})
                               << QStringList{"读取的IC卡为：清零卡", "功能项：清除定时开放卡1信息",
                                              "功能项：清除黑名单2信息"};
    }
    void roundTrip() {
        // AsReadBack turns the encoded image into what a read of the card returns, and that is
        // what gets described.
        QFETCH(CardImage, image);
        QFETCH(QStringList, lines);
        QCOMPARE(DescribeCard(m_store.db(), AsReadBack(image)), lines);
    }

    // Lower-casing every slot must leave the description unchanged; the card used is the clear
    // card with only its fifth item ticked.
    void lowerCaseImageReadsTheSame() {
        CardImage card = AsReadBack(BuildClearImage(m_info, {false, false, false, false, true}));
        for (QString& slot : card)
            slot = slot.toLower();
        QCOMPARE(DescribeCard(m_store.db(), card),
                 (QStringList{"读取的IC卡为：清零卡", "功能项：取消所有楼层开放状态"}));
    }

    void unknownCodesHaveNoLines_data() {
        QTest::addColumn<QString>("slot0");
        // A null slot 0, type codes 09 and 00 at characters 8 and 9, and a slot that ends before
        // its two-digit code must all describe to nothing.
        QTest::newRow("failed read") << QString();
        QTest::newRow("code 09") << "0201FFFF09" + Fs(22);
        QTest::newRow("code 00") << "0201FFFF00" + Fs(22);
        QTest::newRow("slot cut short before the code") << "0201FFFF0";
    }
    void unknownCodesHaveNoLines() {
        QFETCH(QString, slot0);
        CardImage card;
        card[0] = slot0;
        QVERIFY(DescribeCard(m_store.db(), card).isEmpty());
    }
};

// No application object is created; nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestCardDescription)
#include "test_card_description.moc"
