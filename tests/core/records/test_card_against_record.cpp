/*
 * Checks CompareCardWithRecord, which compares a card image as read back against the owner or
 * property row its number names and returns Chinese report lines. Before every test, init builds a
 * fresh in-memory CardDatabase with three devices and one owner, then loads settings from it. Each
 * owner test makes the card from the row first and changes the store afterwards, so the expected
 * lines name exactly what the change made differ. ReadCardCheckLines is also checked, for placing
 * its damage warning ahead of the record lines.
 */
#include "core/cards/card_integrity.h"
#include "core/cards/owner_card.h"
#include "core/cards/property_card.h"
#include "core/cards/setting_card.h"
#include "core/records/card_against_record.h"
#include "core/records/card_lookups.h"
#include "core/store/tables/load_config.h"
#include "support/card_test_support.h"
#include "support/floor_flags.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// In the rows below, "注销" "1" reads as in service and "0" as blacklisted. In "限制类型", the first
// digit goes with the use count and the second with the expiry. Buildings sit in kzqname2 and
// kzqname5 with floors in lc2 and lc5; which slot each uses matters to the short-range test.
Row Owner() {
    return {{"卡号", "1234"},         {"姓名", "张三"},         {"注销", "1"},
            {"限制类型", "11"},       {"有效次数", "100"},      {"有效日期", "2024/03/15"},
            {"时段标志", "1"},        {"星期限制", "0011111"},  {"起始时间", "08:30:00"},
            {"截止时间", "17:00:00"}, {"kzqname2", "A栋"},      {"lc2", floorFlags({1, 8, 9, 80})},
            {"kzqname5", "B栋"},      {"lc5", floorFlags({70})}};
}

// kDiffers is a prefix. The differing parts are appended to it, joined by "、", in the fixed order
// shown by the "everything" row: 楼宇、楼层、有效次数、有效日期、星期时段.
const QString kMatches = QStringLiteral("档案核对：卡片内容与业主当前档案一致");
const QString kDiffers = QStringLiteral("档案核对：卡片内容与业主当前档案不一致，不同之处：");
const QString kCancelled = QStringLiteral("档案核对：该业主已注销（已列入黑名单），此卡不应再使用");

} // namespace

class TestCardAgainstRecord : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDatabase> m_store;
    // Cleared and reloaded in init, so a test that narrows the sector range changes only itself.
    CardSettings m_config;

    CardStore& db() { return m_store->db(); }

    // The owner's card as a read gives it back after it was made from the row.
    CardImage MadeCard(const QString& cardNo = QStringLiteral("1234")) {
        // Uses m_config as it stands at call time, so a test must set any sector range before
        // calling this for the range to shape the image.
        return AsReadBack(BuildOwnerImage(m_config, LoadOwnerCardInputs(db(), cardNo)));
    }

private slots:
    void init() {
        m_store = std::make_unique<CardDatabase>();
        // Device numbers 10, 12 and 14 back buildings A, B and C. Renumbering B later is reported
        // as a 楼宇 difference even though the owner row is untouched.
        addDevice(db(), "10", "A栋");
        addDevice(db(), "12", "B栋");
        addDevice(db(), "14", "C栋");
        addOwner(db(), Owner());
        // Reset before loading, so settings a previous test set by hand do not carry into this
        // one.
        m_config = {};
        LoadConfig(db(), m_config);
    }

    // The card was made from the row; then the row (or a building) changed.
    void ownerCardAfterChange_data() {
        QTest::addColumn<Row>("change");
        QTest::addColumn<QStringList>("lines");
        // An empty change skips the update, leaving the single match line.
        QTest::newRow("nothing changed") << Row{} << QStringList{kMatches};
        QTest::newRow("floors") << Row{{"lc5", floorFlags({70, 71})}}
                                << QStringList{kDiffers + "楼层"};
        QTest::newRow("number of uses")
            << Row{{"有效次数", "99"}} << QStringList{kDiffers + "有效次数"};
        // Switching a limit off is reported under the limited value's name, here 有效次数, not as a
        // line of its own.
        QTest::newRow("use count limit off")
            << Row{{"限制类型", "01"}} << QStringList{kDiffers + "有效次数"};
        QTest::newRow("expiry") << Row{{"有效日期", "2025/03/15"}}
                                << QStringList{kDiffers + "有效日期"};
        QTest::newRow("expiry limit off")
            << Row{{"限制类型", "10"}} << QStringList{kDiffers + "有效日期"};
        QTest::newRow("building moved to another device")
            << Row{{"kzqname2", "C栋"}} << QStringList{kDiffers + "楼宇"};
        // A new building with floors differs in both 楼宇 and 楼层. Blanking kzqname5 alone gives the
        // same pair, because its floors go with it.
        QTest::newRow("building added") << Row{{"kzqname3", "C栋"}, {"lc3", floorFlags({2})}}
                                        << QStringList{kDiffers + "楼宇、楼层"};
        QTest::newRow("building removed")
            << Row{{"kzqname5", ""}} << QStringList{kDiffers + "楼宇、楼层"};
        QTest::newRow("weekdays") << Row{{"星期限制", "1011111"}}
                                  << QStringList{kDiffers + "星期时段"};
        QTest::newRow("window end")
            << Row{{"截止时间", "18:00:00"}} << QStringList{kDiffers + "星期时段"};
        QTest::newRow("everything")
            << Row{{"lc2", floorFlags({1})},
                   {"kzqname2", "C栋"},
                   {"有效次数", "5"},
                   {"有效日期", "2030/01/01"},
                   {"时段标志", "0"}}
            << QStringList{kDiffers + "楼宇、楼层、有效次数、有效日期、星期时段"};
        // Blacklisting does not make the card differ. The match or difference line still comes
        // first, and the cancel line follows as a second entry.
        QTest::newRow("blacklisted") << Row{{"注销", "0"}} << QStringList{kMatches, kCancelled};
        QTest::newRow("blacklisted and floors changed")
            << Row{{"注销", "0"}, {"lc2", floorFlags({2})}}
            << QStringList{kDiffers + "楼层", kCancelled};
        // When the row cannot be turned into a card image, one error line replaces the whole
        // comparison.
        QTest::newRow("row no longer makes a card")
            << Row{{"有效日期", "not a date"}}
            << QStringList{"档案核对：该业主的档案有误，无法按档案生成卡片内容进行核对"};
    }
    void ownerCardAfterChange() {
        QFETCH(Row, change);
        QFETCH(QStringList, lines);
        // The card is made before the change, so it reflects the original row.
        const CardImage card = MadeCard();
        if (!change.isEmpty())
            db().update("UserIcinfo", "卡号", "1234", change);
        QCOMPARE(CompareCardWithRecord(db(), m_config, card), lines);
    }

    void ownerCardAfterDeviceRenumbered() {
        const CardImage card = MadeCard();
        db().update("controlinfo", "ControlName", "B栋", {{"ControlNo", "13"}});
        QCOMPARE(CompareCardWithRecord(db(), m_config, card), QStringList{kDiffers + "楼宇"});
    }

    // The card is made under community 259 and compared under the loaded settings. With the record
    // otherwise equal, only 小区编号 differs.
    void ownerCardOfAnotherCommunity() {
        CardSettings other = m_config;
        other.communityNumber = "259";
        const CardImage card =
            AsReadBack(BuildOwnerImage(other, LoadOwnerCardInputs(db(), "1234")));
        QCOMPARE(CompareCardWithRecord(db(), m_config, card), QStringList{kDiffers + "小区编号"});
    }

    // A range of two sectors holds slots 0 to 5: the floors of building slot
    // 5 are not on the card, so a change there is no difference.
    void shortRangeComparesWhatIsOnTheCard_data() {
        QTest::addColumn<Row>("change");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("floors of slot 5") << Row{{"lc5", floorFlags({2})}} << QStringList{kMatches};
        QTest::newRow("floors of slot 2")
            << Row{{"lc2", floorFlags({2})}} << QStringList{kDiffers + "楼层"};
        QTest::newRow("uses") << Row{{"有效次数", "7"}} << QStringList{kDiffers + "有效次数"};
    }
    void shortRangeComparesWhatIsOnTheCard() {
        QFETCH(Row, change);
        QFETCH(QStringList, lines);
        // Set before MadeCard, so the image is built for sectors 1 to 2.
        m_config.firstSector = "1";
        m_config.lastSector = "2";
        CardImage card = MadeCard();
        // Clearing slots 6 up to kImageSlots leaves the image as a two-sector read gives it.
        for (int slot = 6; slot < kImageSlots; ++slot)
            card[slot].clear();
        db().update("UserIcinfo", "卡号", "1234", change);
        QCOMPARE(CompareCardWithRecord(db(), m_config, card), lines);
    }

    void ownerDeleted() {
        const CardImage card = MadeCard();
        db().remove("UserIcinfo", "卡号", "1234");
        QCOMPARE(CompareCardWithRecord(db(), m_config, card),
                 QStringList{"档案核对：数据库中已没有该卡号的业主"});
    }

    // An owner window or an import may keep a number with leading zeros: the
    // card carries the number, and is still that owner's card.
    void ownerNumberStoredWithLeadingZeros_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("007") << "007" << false;
        QTest::newRow("007, blacklisted") << "007" << true;
        QTest::newRow("00000") << "00000" << false;
    }
    void ownerNumberStoredWithLeadingZeros() {
        QFETCH(QString, stored);
        QFETCH(bool, cancelled);
        // The owner is renumbered to the padded text before the card is made, so the lookup has to
        // find the row stored with leading zeros.
        db().update("UserIcinfo", "卡号", "1234", {{"卡号", stored}});
        const CardImage card = MadeCard(stored);
        // The blacklist update is keyed by the stored text, zeros included.
        if (cancelled)
            db().update("UserIcinfo", "卡号", stored, {{"注销", "0"}});
        const QStringList expected =
            cancelled ? QStringList{kMatches, kCancelled} : QStringList{kMatches};
        QCOMPARE(CompareCardWithRecord(db(), m_config, card), expected);
    }

    // The plain number is the card's owner before one stored with zeros.
    void plainNumberComesFirst() {
        // Worked case: row "7" keeps 100 uses and row "007" has 5. The "007" card carries 5 uses
        // but is checked against row "7", so 有效次数 differs.
        db().update("UserIcinfo", "卡号", "1234", {{"卡号", "7"}});
        Row zeros = Owner();
        zeros.insert("卡号", "007");
        zeros.insert("有效次数", "5");
        addOwner(db(), zeros);
        QCOMPARE(CompareCardWithRecord(db(), m_config, MadeCard("7")), QStringList{kMatches});
        QCOMPARE(CompareCardWithRecord(db(), m_config, MadeCard("007")),
                 QStringList{kDiffers + "有效次数"});
    }

    // A saved image whose card number is not hex names no record, and the
    // warning still comes.
    void garbledCardNumberNamesNoRecord() {
        CardImage card = MadeCard();
        // Characters 4 to 7 of slot 0 become "ZZZZ". The compare then names no record and returns
        // nothing, while ReadCardCheckLines still returns the warning alone.
        card[0] = card[0].left(4) + "ZZZZ" + card[0].mid(8);
        QCOMPARE(CompareCardWithRecord(db(), m_config, card), QStringList{});
        QCOMPARE(ReadCardCheckLines(db(), m_config, card, QString()),
                 QStringList{kDamagedCardWarning});
    }

    // A read image saved in lower case is the same card.
    void lowerCaseImageIsTheSameCard() {
        CardImage card = MadeCard();
        for (QString& slot : card)
            slot = slot.toLower();
        QCOMPARE(CompareCardWithRecord(db(), m_config, card), QStringList{kMatches});
    }

    void propertyCard_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("in service") << "0" << QStringList{"档案核对：该物业卡在册，未注销"};
        QTest::newRow("cancelled")
            << "1" << QStringList{"档案核对：该物业卡已注销，此卡不应再使用"};
        QTest::newRow("unknown") << "" << QStringList{"档案核对：数据库中没有该卡号的物业卡"};
    }
    void propertyCard() {
        QFETCH(QString, state);
        QFETCH(QStringList, lines);
        // The "unknown" row adds no 65001 record. The cancelled 65002 card is added in every row,
        // so the lookup must match the exact number.
        if (!state.isEmpty())
            addPropertyCard(db(), "65001", {{"注销状态", state}});
        addPropertyCard(db(), "65002", {{"注销状态", "1"}});
        const CardImage card = AsReadBack(BuildPropertyImage(m_config, "65001"));
        QCOMPARE(CompareCardWithRecord(db(), m_config, card), lines);
    }

    // Under the description: the warning for a card that is not whole comes
    // before the card against its record.
    void readCardCheckLines() {
        CardImage card = MadeCard();
        // The card is made under the default range, then the settings are narrowed to sectors 1 to
        // 4; the unchanged image still matches. Zeroing slot 8 afterwards brings the warning first
        // and a floor difference after it.
        m_config.firstSector = "1";
        m_config.lastSector = "4";
        QCOMPARE(ReadCardCheckLines(db(), m_config, card, QString()), QStringList{kMatches});
        card[8] = QString(32, u'0');
        QCOMPARE(ReadCardCheckLines(db(), m_config, card, QString()),
                 (QStringList{"注意：卡片数据不完整或已损坏，请重新制卡", kDiffers + "楼层"}));
    }

    // Service cards carry no record; a read that found no card gives no line.
    void otherCardsHaveNoRecord() {
        DeviceRecord device;
        device.number = "12";
        // A setting card for device 12 returns no lines, and neither does an empty image.
        device.manualResponse = device.automaticResponse = device.actionResponse =
            device.visitorWait = "5";
        QCOMPARE(CompareCardWithRecord(db(), m_config,
                                       AsReadBack(BuildSettingImage(m_config, device, {}))),
                 QStringList{});
        QCOMPARE(CompareCardWithRecord(db(), m_config, CardImage{}), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestCardAgainstRecord)
#include "test_card_against_record.moc"
