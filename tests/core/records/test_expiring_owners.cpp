/*
 * Checks the list of owner cards that are near their expiry date. Each owner is seeded with a
 * limit type and an expiry date a set number of days from a fixed today. The checks cover who is
 * listed, in what order, the last field (days left, or 已过期 once the date has passed), the count of
 * cards not yet expired and the notice text. The clock is fixed at the last second of today, so a
 * date equal to today still counts as not expired. Only limit types "01" and "11" are listed; "10"
 * and "00" never are.
 */
#include "core/base/clock.h"
#include "core/records/expiring_owners.h"
#include "support/card_test_support.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

const QDate kToday(2026, 11, 13);

// Dates are written as yyyy/MM/dd. A date in another form, such as "2026-11-14", is treated as
// having no date at all.
QString dateIn(int days) {
    return kToday.addDays(days).toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

class TestExpiringOwners : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDatabase> m_store;

    CardStore& db() { return m_store->db(); }

    // Name, phone and address all come from the card number, so every field of a listed owner can
    // be predicted.
    void addOwner(const QString& cardNo, const QString& limitType, int days) {
        m_store->addOwner(cardNo, {{"姓名", "业主" + cardNo},
                                   {"电话", "555" + cardNo},
                                   {"住址", "1 号楼 " + cardNo},
                                   {"限制类型", limitType},
                                   {"有效日期", dateIn(days)}});
    }

    QStringList cardNumbers(const QList<ExpiringOwner>& owners) {
        QStringList numbers;
        for (const ExpiringOwner& owner : owners)
            numbers << owner.owner.cardNo;
        return numbers;
    }

private slots:
    void init() {
        m_store = std::make_unique<CardDatabase>();
        // At 23:59:59 even a card dated today has not expired, so the "today" row must show 0 days
        // left.
        Clock::setFixed(QDateTime(kToday, QTime(23, 59, 59)));
    }
    void cleanup() { Clock::reset(); }

    // One owner, its date so many days from today: within the days it is
    // listed with the days left, past them not; past today it has expired
    // whatever the days. Only the expiry limit counts.
    void ownerIsListedWithinTheDays_data() {
        QTest::addColumn<QString>("limitType");
        QTest::addColumn<int>("daysFromToday");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("shown"); // the last field; empty when not listed
        QTest::newRow("today") << "01" << 0 << 30 << "0";
        QTest::newRow("in 29 days") << "01" << 29 << 30 << "29";
        // The window includes its last day: 30 days ahead is listed, 31 is not, unless the window
        // is widened to 31.
        QTest::newRow("in 30 days") << "01" << 30 << 30 << "30";
        QTest::newRow("in 31 days") << "01" << 31 << 30 << "";
        QTest::newRow("in 31 days, looking 31 ahead") << "01" << 31 << 31 << "31";
        QTest::newRow("today, looking 0 ahead") << "01" << 0 << 0 << "0";
        QTest::newRow("tomorrow, looking 0 ahead") << "01" << 1 << 0 << "";
        QTest::newRow("yesterday") << "01" << -1 << 30 << "已过期";
        // An expired card is listed whatever the window, even 0 days, but only if it has the
        // expiry limit.
        QTest::newRow("long ago") << "01" << -400 << 0 << "已过期";
        QTest::newRow("both limits") << "11" << 5 << 30 << "5";
        QTest::newRow("use count limit only") << "10" << 5 << 30 << "";
        QTest::newRow("no limit") << "00" << 5 << 30 << "";
        QTest::newRow("no limit, expired") << "00" << -5 << 30 << "";
    }
    void ownerIsListedWithinTheDays() {
        QFETCH(QString, limitType);
        QFETCH(int, daysFromToday);
        QFETCH(int, days);
        QFETCH(QString, shown);
        addOwner("12", limitType, daysFromToday);
        const QList<ExpiringOwner> owners = expiringOwners(db(), days);
        // When nobody is listed, the notice is an empty string.
        if (shown.isEmpty()) {
            QVERIFY(owners.isEmpty());
            QCOMPARE(expiringNotice(expiringCount(owners), days), QString());
            return;
        }
        QCOMPARE(owners.size(), 1);
        QCOMPARE(expiringFields(owners.first()),
                 (QStringList{"12", "业主12", "55512", "1 号楼 12", dateIn(daysFromToday), shown}));
        // An expired owner is listed but does not count towards the notice.
        QCOMPARE(expiringCount(owners), daysFromToday < 0 ? 0 : 1);
    }

    // Soonest first, then the expired ones, the latest first; the notice
    // counts those not expired yet.
    void ownersAreListedSoonestFirst() {
        // With the default window of 30 days, card 4 at 45 days falls outside it and card 7 has no
        // limit. That leaves 3 (0 days), 6 (7), 1 (20), then the expired 2 (-3) and 5 (-30).
        addOwner("1", "01", 20);
        addOwner("2", "01", -3);
        addOwner("3", "11", 0);
        addOwner("4", "01", 45);
        addOwner("5", "01", -30);
        addOwner("6", "01", 7);
        addOwner("7", "00", 1);
        const QList<ExpiringOwner> owners = expiringOwners(db());
        QCOMPARE(cardNumbers(owners), (QStringList{"3", "6", "1", "2", "5"}));
        QCOMPARE(expiringCount(owners), 3);
        QCOMPARE(expiringNotice(expiringCount(owners)),
                 QStringLiteral("3 张业主卡将在 30 天内到期"));
        // List rows hold three fields: card, name and address. An expired owner's name gains 已过期
        // in brackets.
        QCOMPARE(expiringListRows(owners).value(3),
                 (QStringList{"2", "业主2（已过期）", "1 号楼 2"}));
        QCOMPARE(expiringListRows(owners).value(0), (QStringList{"3", "业主3", "1 号楼 3"}));
        QCOMPARE(expiringCaptions(),
                 (QStringList{"卡号", "姓名", "电话", "住址", "有效日期", "剩余天数"}));
    }

    // A date that cannot be read is no date: such an owner never expires.
    void unreadableDateNeverExpires() {
        // A dashed date and an empty date are both unreadable, so neither owner is listed.
        m_store->addOwner("12", {{"限制类型", "01"}, {"有效日期", "2026-11-14"}});
        m_store->addOwner("13", {{"限制类型", "01"}, {"有效日期", ""}});
        QVERIFY(expiringOwners(db()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestExpiringOwners)
#include "test_expiring_owners.moc"
