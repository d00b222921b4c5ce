/*
 * Tests that owner and property card numbers are compared by value, so "7", "07" and "007" count
 * as one number. Each test starts from a fresh database from the fixture; rows are planted either
 * by the fixture's addOwner or by appending straight to the store, which skips the rules, so that
 * shared numbers can exist as in an older file. The rules under test are the add and modify
 * functions, the start-up warning that lists each group of shared numbers, and the refusal thrown
 * before a card is made.
 */
#include "core/cards/card_refusal.h"
#include "core/records/owner_rules.h"
#include "core/records/property_rules.h"
#include "core/records/shared_card_numbers.h"
#include "support/database_fixture.h"
#include "support/floor_flags.h"

#include <QTest>

using namespace corvanta;

namespace {

// Table names as the store knows them, used to read back the card number column.
const QString kOwners = QStringLiteral("UserIcinfo");
const QString kPropertyCards = QStringLiteral("wuyecard");

// A complete owner with one building placed, so that only the card number decides whether the save
// is refused.
OwnerFields ownerNumbered(const QString& cardNo) {
    OwnerFields owner;
    owner.cardNo = cardNo;
    owner.name = QStringLiteral("王五");
    owner.buildings.place(QStringLiteral("A栋"), floorFlags({1}));
    return owner;
}

// Returns the 卡号 column of every row in the given table, in the order the store returns them, as
// stored text.
QStringList cardNumbers(const CardStore& db, const QString& table) {
    QStringList numbers;
    for (const Row& row : db.rows(table))
        numbers << row.value("卡号");
    return numbers;
}

} // namespace

// A card holds its number, not the text it was typed as: "7", "07" and "007"
// are one card, so a second of them is refused wherever a number is taken, and
// a file that already holds such rows is told and makes no card for them.
class TestSharedCardNumbers : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a new database, so rows planted by one test never affect another.
    void init() { m_fixture.freshDatabase(); }
    void cleanupTestCase() { m_fixture.close(); }

    void ownerAddRefusesTheSameNumber_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("taken");
        QTest::newRow("zeros added") << "7"
                                     << "007" << true;
        QTest::newRow("zeros stored") << "07"
                                      << "7" << true;
        QTest::newRow("both with zeros") << "07"
                                         << "0007" << true;
        // All-zero strings also collapse to one number: "0" and "00" are the same card.
        QTest::newRow("zero and 00") << "0"
                                     << "00" << true;
        // A trailing zero changes the value, so 70 is a different number from 7 and is saved.
        QTest::newRow("another number") << "7"
                                        << "70" << false;
    }
    void ownerAddRefusesTheSameNumber() {
        QFETCH(QString, stored);
        QFETCH(QString, added);
        QFETCH(bool, taken);
        m_fixture.addOwner(stored);
        // The check used before saving and the save itself must agree on whether the number is
        // taken.
        QCOMPARE(checkNewCardNo(m_fixture.db(), added) == CardNoCheck::Taken, taken);
        QCOMPARE(addOwner(m_fixture.db(), ownerNumbered(added)),
                 taken ? OwnerSave::CardTaken : OwnerSave::Saved);
        // A refused add leaves only the stored row; an accepted one keeps both numbers as typed,
        // without stripping zeros.
        QCOMPARE(cardNumbers(m_fixture.db(), kOwners),
                 taken ? QStringList{stored} : QStringList({stored, added}));
    }

    // A file from before the rule may hold both; neither is saved again until
    // one is gone, and an owner of its own number still is.
    void ownerModifyRefusesWhileANumberIsShared() {
        m_fixture.addOwner(QStringLiteral("7"), {{"姓名", "张三"}});
        m_fixture.addOwner(QStringLiteral("07"), {{"姓名", "李四"}});
        m_fixture.addOwner(QStringLiteral("8"), {{"姓名", "赵六"}});
        // Both owners of a shared number are refused, whichever spelling the save uses.
        for (const QString& cardNo : {QStringLiteral("7"), QStringLiteral("07")})
            QCOMPARE(modifyOwner(m_fixture.db(), ownerNumbered(cardNo)), OwnerSave::CardTaken);
        // No row took the name 王五 from the refused saves, so the refusal wrote nothing.
        QCOMPARE(m_fixture.db().count(kOwners, "姓名", "王五"), 0);
        // Owner 8 does not share its number, so its save goes through while 7 and 07 are stuck.
        QCOMPARE(modifyOwner(m_fixture.db(), ownerNumbered(QStringLiteral("8"))), OwnerSave::Saved);
        QVERIFY(deleteOwner(m_fixture.db(), QStringLiteral("07")));
        // With 07 deleted, 7 no longer shares its number and saves again.
        QCOMPARE(modifyOwner(m_fixture.db(), ownerNumbered(QStringLiteral("7"))), OwnerSave::Saved);
    }

    void propertyCardAddAndModifyRefuseTheSameNumber() {
        CardStore& db = m_fixture.db();
        // Only a file from before the rule holds a property number with zeros.
        db.append(kPropertyCards, {{"卡号", "065001"}, {"持卡人姓名", "甲"}});
        // Card number, holder's name, then three empty fields; the number matches the planted
        // 065001 by value only.
        PropertyFields card{QStringLiteral("65001"), QStringLiteral("乙"), {}, {}, {}};
        QCOMPARE(addPropertyCard(db, card), PropertySave::CardTaken);
        QCOMPARE(propertySaveMessage(PropertySave::CardTaken).text,
                 QStringLiteral("输入的物业卡号已存在，请重新填写!"));
        // The refused add wrote no row, so the store still holds only the planted number.
        QCOMPARE(cardNumbers(db, kPropertyCards), QStringList{"065001"});

        // Planting 65001 beside 065001 makes the number shared, so even an edit of an existing
        // card is refused.
        db.append(kPropertyCards, {{"卡号", "65001"}, {"持卡人姓名", "乙"}});
        const PropertyRow opened = *loadPropertyCard(db, QStringLiteral("65001"));
        card.name = QStringLiteral("丙");
        QCOMPARE(modifyPropertyCard(db, opened, card), PropertySave::CardTaken);
        // The refused modify did not store the new holder's name.
        QCOMPARE(db.count(kPropertyCards, "持卡人姓名", "丙"), 0);
    }

    void startUpWarningNamesEverySharedNumber() {
        CardStore& db = m_fixture.db();
        // With no shared number the warning is an empty string.
        QCOMPARE(sharedCardNumbersWarning(db), QString());
        m_fixture.addOwner(QStringLiteral("7"), {{"姓名", "张三"}});
        m_fixture.addOwner(QStringLiteral("12"), {{"姓名", "孙七"}});
        m_fixture.addOwner(QStringLiteral("007"), {{"姓名", "李四"}});
        m_fixture.addOwner(QStringLiteral("07"));
        m_fixture.addOwner(QStringLiteral("012"), {{"姓名", "周八"}});
        // The first line is skipped; each later line lists one group of owners in the order they
        // were added, each with the name in brackets when the row has one (07 has none).
        QCOMPARE(sharedCardNumbersWarning(db).split(u'\n').mid(1),
                 (QStringList{"业主：“7”（张三）、“007”（李四）、“07”",
                              "业主：“12”（孙七）、“012”（周八）"}));
        db.append(kPropertyCards, {{"卡号", "65002"}, {"持卡人姓名", "甲"}});
        db.append(kPropertyCards, {{"卡号", "065002"}});
        // Property card groups come after the owner groups, in the same form.
        QCOMPARE(sharedCardNumbersWarning(db).split(u'\n').last(),
                 QStringLiteral("物业卡：“65002”（甲）、“065002”"));
    }

    void noCardIsMadeForASharedNumber_data() {
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("other");
        QTest::newRow("the plain number") << "7"
                                          << "“07”（李四）";
        // The given number is trimmed before the lookup and in the message, and still finds its
        // partner 7.
        QTest::newRow("the one with zeros, given with blanks") << " 07 "
                                                               << "“7”（张三）";
    }
    void noCardIsMadeForASharedNumber() {
        QFETCH(QString, cardNo);
        QFETCH(QString, other);
        m_fixture.addOwner(QStringLiteral("7"), {{"姓名", "张三"}});
        m_fixture.addOwner(QStringLiteral("07"), {{"姓名", "李四"}});
        m_fixture.addOwner(QStringLiteral("8"), {{"姓名", "赵六"}});
        try {
            refuseSharedOwnerCardNumber(m_fixture.db(), cardNo);
            QFAIL("a card was allowed for a shared number");
        } catch (const CardRefusal& refusal) {
            // The refusal names the owner asked for, then the other holder of the same number; the
            // failure shows the actual message.
            QVERIFY2(
                refusal.message().startsWith(QStringLiteral("业主“%1”与业主%2的卡号是同一个号码")
                                                 .arg(cardNo.trimmed(), other)),
                qPrintable(refusal.message()));
        }
        // An owner whose number is not shared passes without an exception.
        refuseSharedOwnerCardNumber(m_fixture.db(), QStringLiteral("8"));
    }

    void noPropertyCardIsMadeForASharedNumber() {
        m_fixture.db().append(kPropertyCards, {{"卡号", "65001"}});
        // A single row with this number is not shared, so nothing is thrown until 065001 is added.
        refuseSharedPropertyCardNumber(m_fixture.db(), QStringLiteral("65001"));
        m_fixture.db().append(kPropertyCards, {{"卡号", "065001"}, {"持卡人姓名", "甲"}});
        QVERIFY_THROWS_EXCEPTION(
            CardRefusal, refuseSharedPropertyCardNumber(m_fixture.db(), QStringLiteral("65001")));
    }

private:
    DatabaseFixture m_fixture;
};

QTEST_GUILESS_MAIN(TestSharedCardNumbers)
#include "test_shared_card_numbers.moc"
