/*
 * Checks the owner card rules on a fresh database for each test, with the clock fixed at
 * 2026/03/04 05:06:07. The tests cover card number suggestion and validation, how add and modify
 * map OwnerFields onto UserIcinfo columns, their refusals, the detail lines, exact-text search,
 * and a timed run over 19999 owners. ownerWithOneBuilding fills every limit field but leaves every
 * limit switch off. Comparing its stored row with one saved with the switches on shows what an off
 * limit writes. Buildings are placed into numbered slots, each a kzqnameN and lcN pair from 1 to
 * 8.
 */
#include "core/base/clock.h"
#include "core/records/owner_details.h"
#include "core/records/owner_rules.h"
#include "core/records/owner_search.h"
#include "support/database_fixture.h"
#include "support/floor_flags.h"

#include <QElapsedTimer>
#include <QTest>

using namespace corvanta;

namespace {

// The limit switches keep their default values, which limitsOffStoreTheirOffValues shows are off.
OwnerFields ownerWithOneBuilding(const QString& cardNo) {
    OwnerFields owner;
    owner.cardNo = cardNo;
    owner.name = QStringLiteral("张三");
    owner.useCount = QStringLiteral("55");
    owner.expiryDate = QStringLiteral("2030/05/06");
    owner.weekMask = QStringLiteral("1111111");
    owner.startTime = QStringLiteral("08:00:00");
    owner.endTime = QStringLiteral("18:00:00");
    // place puts A栋 into the first empty slot, which is kzqname1 with lc1.
    owner.buildings.place(QStringLiteral("A栋"), floorFlags({1, 80}));
    return owner;
}

} // namespace

class TestOwnerRules : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture.freshDatabase();
        Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    }
    void cleanup() { Clock::reset(); }
    void cleanupTestCase() { m_fixture.close(); }

    void suggestedCardNo_data() {
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("empty table") << QStringList{} << "1";
        QTest::newRow("1,2") << QStringList{"1", "2"} << "3";
        QTest::newRow("1,3") << QStringList{"1", "3"} << "2";
        QTest::newRow("2,3") << QStringList{"2", "3"} << "1";
    }
    void suggestedCardNo() {
        QFETCH(QStringList, cards);
        QFETCH(QString, suggested);
        for (const QString& card : cards)
            m_fixture.addOwner(card);
        QCOMPARE(suggestOwnerCardNo(m_fixture.db()), suggested);
    }

    // Each check runs with card 7 already present. Text that is not plain digits gives
    // Placeholder, even with only a trailing line break. 64999 is the largest accepted number, and
    // "007" is taken by 7.
    void nextPageChecks_data() {
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<int>("check");
        QTest::newRow("empty") << "" << int(CardNoCheck::Empty);
        QTest::newRow("existing") << "7" << int(CardNoCheck::Taken);
        QTest::newRow("placeholder") << "1-65000" << int(CardNoCheck::Placeholder);
        QTest::newRow("not a number") << "1 2" << int(CardNoCheck::Placeholder);
        QTest::newRow("65000") << "65000" << int(CardNoCheck::TooLarge);
        QTest::newRow("64999") << "64999" << int(CardNoCheck::Ok);
        QTest::newRow("0") << "0" << int(CardNoCheck::Ok);
        // The card holds the number, so leading zeros make no other card.
        QTest::newRow("007 is 7's card") << "007" << int(CardNoCheck::Taken);
        QTest::newRow("70 is another") << "70" << int(CardNoCheck::Ok);
        QTest::newRow("line break after the number") << "12\n" << int(CardNoCheck::Placeholder);
    }
    void nextPageChecks() {
        QFETCH(QString, cardNo);
        QFETCH(int, check);
        m_fixture.addOwner(QStringLiteral("7"));
        QCOMPARE(int(checkNewCardNo(m_fixture.db(), cardNo)), check);
    }

    void limitsOffStoreTheirOffValues() {
        OwnerFields owner = ownerWithOneBuilding(QStringLiteral("12"));
        owner.remark = QStringLiteral("第一行\n第二行");
        QCOMPARE(addOwner(m_fixture.db(), owner), OwnerSave::Saved);
        const Row row = *m_fixture.db().firstRow(QStringLiteral("UserIcinfo"));
        // With the limits off, fixed values are stored instead of the owner's 55, 2030/05/06, week
        // mask and times. The creation date and time come from the fixed clock, and the remark
        // keeps its line break.
        const Row expected{{"卡号", "12"},
                           {"姓名", "张三"},
                           {"注销", "1"},
                           {"限制类型", "00"},
                           {"有效次数", "0"},
                           {"有效日期", "2099/01/01"},
                           {"时段标志", "0"},
                           {"星期限制", "0000000"},
                           {"起始时间", "01:00:00"},
                           {"截止时间", "23:59:59"},
                           {"收费标准", ""},
                           {"收费标志", "0"},
                           {"创建日期", "2026/03/04"},
                           {"创建时间", "05:06:07"},
                           {"备注信息", "第一行\n第二行"},
                           {"kzqname1", "A栋"},
                           {"lc1", floorFlags({1, 80})}};
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(row.value(it.key()), it.value());
    }

    void limitsOnStoreTheFields() {
        OwnerFields owner = ownerWithOneBuilding(QStringLiteral("12"));
        // Turning on both the use count and expiry limits gives limit type "11". Turning on the
        // window sets 时段标志 to 1 and stores the week mask and times as given.
        owner.useCountOn = owner.expiryOn = owner.windowOn = true;
        owner.weekMask = QStringLiteral("0000001");
        QCOMPARE(addOwner(m_fixture.db(), owner), OwnerSave::Saved);
        const Row row = *m_fixture.db().firstRow(QStringLiteral("UserIcinfo"));
        QCOMPARE(row.value("限制类型"), QStringLiteral("11"));
        QCOMPARE(row.value("有效次数"), QStringLiteral("55"));
        QCOMPARE(row.value("有效日期"), QStringLiteral("2030/05/06"));
        QCOMPARE(row.value("时段标志"), QStringLiteral("1"));
        QCOMPARE(row.value("星期限制"), QStringLiteral("0000001"));
        QCOMPARE(row.value("起始时间"), QStringLiteral("08:00:00"));
        QCOMPARE(row.value("截止时间"), QStringLiteral("18:00:00"));
    }

    void addRefusals() {
        OwnerFields owner = ownerWithOneBuilding(QStringLiteral("7"));
        m_fixture.addOwner(QStringLiteral("7"), {{"姓名", "李四"}});
        // Both refusals leave the table untouched: one row, still named 李四.
        QCOMPARE(addOwner(m_fixture.db(), owner), OwnerSave::CardTaken);
        owner.cardNo = QStringLiteral("8");
        owner.buildings.clear();
        QCOMPARE(addOwner(m_fixture.db(), owner), OwnerSave::NoBuilding);
        QCOMPARE(m_fixture.db().count(QStringLiteral("UserIcinfo")), 1);
        QCOMPARE(m_fixture.db().firstRow(QStringLiteral("UserIcinfo"))->value("姓名"),
                 QStringLiteral("李四"));
    }

    void modifyWritesAllSlotsAndPutsBackInService() {
        m_fixture.addOwner(QStringLiteral("7"), {{"注销", "0"},
                                                 {"kzqname2", "B栋"},
                                                 {"lc2", floorFlags({2})},
                                                 {"kzqname5", "E栋"},
                                                 {"lc5", floorFlags({5})}});
        // The lookup with " 7 " finds card 7, and modify with " 7" stores "7", so the card number
        // is trimmed. names[1] is slot 2, so clearSlot(4) empties slot 5.
        OwnerFields owner = *loadOwner(m_fixture.db(), QStringLiteral(" 7 "));
        QCOMPARE(owner.buildings.names[1], QStringLiteral("B栋"));
        owner.buildings.clearSlot(4);
        // Slot 1 is free, so A栋 lands there while B栋 stays in slot 2.
        owner.buildings.place(QStringLiteral("A栋"), floorFlags({3}));
        owner.cardNo = QStringLiteral(" 7");
        QCOMPARE(modifyOwner(m_fixture.db(), owner), OwnerSave::Saved);
        const Row row = *m_fixture.db().firstRow(QStringLiteral("UserIcinfo"));
        QCOMPARE(row.value("卡号"), QStringLiteral("7"));
        QCOMPARE(row.value("注销"), QStringLiteral("1"));
        // The row shows the fixed clock's date after the modify.
        QCOMPARE(row.value("创建日期"), QStringLiteral("2026/03/04"));
        QCOMPARE(row.value("kzqname1"), QStringLiteral("A栋"));
        QCOMPARE(row.value("lc1"), floorFlags({3}));
        QCOMPARE(row.value("kzqname2"), QStringLiteral("B栋"));
        QCOMPARE(row.value("kzqname5"), QString());
        QCOMPARE(row.value("lc5"), QString());

        owner.cardNo = QStringLiteral("8");
        // Card 8 with a building gives NotFound. With no building the result is NoBuilding, so the
        // building check comes before the card lookup.
        QCOMPARE(modifyOwner(m_fixture.db(), owner), OwnerSave::NotFound);
        owner.buildings.clear();
        QCOMPARE(modifyOwner(m_fixture.db(), owner), OwnerSave::NoBuilding);
    }

    // A lookup with empty text finds every value the windows leave empty.
    void emptyValuesAreStoredAsEmptyText() {
        CardStore& db = m_fixture.db();
        const QString table = QStringLiteral("UserIcinfo");
        const QString empty = QStringLiteral("");
        QCOMPARE(addOwner(db, ownerWithOneBuilding(QStringLiteral("12"))), OwnerSave::Saved);
        QCOMPARE(db.count(table, QStringLiteral("收费标准"), empty), 1);
        OwnerFields owner = *loadOwner(db, QStringLiteral("12"));
        owner.buildings.place(QStringLiteral("B栋"), floorFlags({2}));
        QCOMPARE(modifyOwner(db, owner), OwnerSave::Saved);
        QCOMPARE(db.count(table, QStringLiteral("收费标准"), empty), 1);
        // The owner fills slots 1 and 2. Slots 3 to 8 must read back as empty text, one row each.
        for (int slot = 3; slot <= 8; ++slot) {
            QCOMPARE(db.count(table, QStringLiteral("kzqname%1").arg(slot), empty), 1);
            QCOMPARE(db.count(table, QStringLiteral("lc%1").arg(slot), empty), 1);
        }
    }

    // 注销 "1" reads 否, "0" reads 已注销, and empty gives no line. Type 10 shows the use count, 11 adds
    // the date, and 01 with 时段标志 set adds week and times. 00:00:00 to 23:59:59 shows both times as
    // 无限制, but 07:30:00 to 23:59:59 is shown as stored. The week mask is read from the right:
    // "0000001" is 星期一 and "1000001" is 星期一 星期日, each name followed by a space.
    void detailLines_data() {
        QTest::addColumn<Row>("columns");
        QTest::addColumn<QStringList>("limitLines");
        const Row base{
            {"注销", "1"},           {"有效次数", "30"},       {"有效日期", "2030/01/02"},
            {"星期限制", "1000001"}, {"起始时间", "00:00:00"}, {"截止时间", "23:59:59"}};
        Row countOnly = base;
        countOnly.insert("限制类型", "10");
        QTest::newRow("10") << countOnly << QStringList{"注销: 否", "有效次数: 30次"};
        Row both = base;
        both.insert("限制类型", "11");
        both.insert("注销", "0");
        QTest::newRow("11, cancelled")
            << both << QStringList{"注销: 已注销", "有效次数: 30次", "有效日期: 2030/01/02"};
        Row window = base;
        window.insert("限制类型", "01");
        window.insert("时段标志", "1");
        QTest::newRow("window without limit")
            << window
            << QStringList{"注销: 否", "有效日期: 2030/01/02", "星期限制: 星期一 星期日 ",
                           "起始时间: 无限制", "截止时间: 无限制"};
        Row times = window;
        times.insert("起始时间", "07:30:00");
        times.insert("星期限制", "0000001");
        times.insert("注销", "");
        QTest::newRow("window with times")
            << times
            << QStringList{"有效日期: 2030/01/02", "星期限制: 星期一 ", "起始时间: 07:30:00",
                           "截止时间: 23:59:59"};
    }
    void detailLines() {
        QFETCH(Row, columns);
        QFETCH(QStringList, limitLines);
        Row row = columns;
        row.insert("姓名", "张三");
        row.insert("电话", "555");
        row.insert("住址", "1-101");
        m_fixture.addOwner(QStringLiteral("9"), row);
        const OwnerDetails details = *ownerDetails(m_fixture.db(), QStringLiteral("9"));
        QCOMPARE(details.lines,
                 QStringList({"卡号: 9", "姓名: 张三", "电话: 555", "住址: 1-101"}) + limitLines);
    }

    void detailBuildingsAndFloors() {
        // lc4 has no kzqname4 and is ignored. A栋 has no lc1, so it lists no floors. Buildings come
        // out in slot order, and each floor reads as N层.
        m_fixture.addOwner(QStringLiteral("9"), {{"kzqname3", "C栋"},
                                                 {"lc3", floorFlags({2, 10})},
                                                 {"kzqname1", "A栋"},
                                                 {"lc4", floorFlags({1})}});
        const OwnerDetails details = *ownerDetails(m_fixture.db(), QStringLiteral("9"));
        QCOMPARE(details.buildings.size(), 2);
        QCOMPARE(details.buildings[0].first, QStringLiteral("A栋"));
        QCOMPARE(details.buildings[1].first, QStringLiteral("C栋"));
        QCOMPARE(floorItems(details.buildings[1].second), QStringList({"2层", "10层"}));
        QVERIFY(floorItems(details.buildings[0].second).isEmpty());
        QVERIFY(!ownerDetails(m_fixture.db(), QStringLiteral("10")));
    }

    void searchIsExactWholeText() {
        m_fixture.addOwner(QStringLiteral("1"), {{"姓名", "张三"}, {"住址", "1-101"}});
        m_fixture.addOwner(QStringLiteral("2"), {{"姓名", "张三丰"}, {"kzqname1", "张三"}});
        m_fixture.addOwner(QStringLiteral("3"), {{"姓名", "张三"}, {"住址", "2-202"}});
        CardStore& db = m_fixture.db();
        // Owner 2's name is 张三丰, and its kzqname1 of 张三 does not match a name search. Each result
        // row holds card, name and address.
        QCOMPARE(searchOwners(db, QStringLiteral("姓名"), QStringLiteral("张三")),
                 QList<QStringList>({{"1", "张三", "1-101"}, {"3", "张三", "2-202"}}));
        QVERIFY(searchOwners(db, QStringLiteral("姓名"), QStringLiteral("张")).isEmpty());
        QCOMPARE(searchOwners(db, QStringLiteral("卡号"), QStringLiteral("2")).size(), 1);
        QCOMPARE(searchOwners(db, QStringLiteral("住址"), QStringLiteral("2-202")).size(), 1);
        // 设备 is not a searchable column, so the search returns nothing.
        QVERIFY(searchOwners(db, QStringLiteral("设备"), QStringLiteral("张三")).isEmpty());
    }

    void twentyThousandOwners() {
        CardStore& db = m_fixture.db();
        db.transaction([&] {
            // Card numbers 1 to 19999 are inserted in one transaction. Names repeat every 50
            // cards, so 业主7 belongs to cards 7, 57, up to 19957, which makes 400 owners.
            for (int card = 1; card <= 19999; ++card)
                m_fixture.addOwner(QString::number(card),
                                   {{"姓名", QStringLiteral("业主%1").arg(card % 50)}});
        });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(suggestOwnerCardNo(db), QStringLiteral("20000"));
        // timer.restart returns the milliseconds since the last start, so each log line times one
        // call.
        qInfo("card number suggestion with 19999 owners: %lld ms", timer.restart());
        QCOMPARE(searchOwners(db, QStringLiteral("姓名"), QStringLiteral("业主7")).size(), 400);
        qInfo("search by name among 19999 owners: %lld ms", timer.restart());
        m_fixture.addOwner(QStringLiteral("30000"));
        // After card 30000 is added, the expected suggestion is 0.
        QCOMPARE(suggestOwnerCardNo(db), QStringLiteral("0"));
    }

private:
    // The fixture is shared by all test functions. init replaces its database each time, and
    // cleanupTestCase closes it once.
    DatabaseFixture m_fixture;
};

QTEST_GUILESS_MAIN(TestOwnerRules)
#include "test_owner_rules.moc"
