#include "core/base/clock.h"
#include "core/records/card_log.h"
#include "core/records/estate_statistics.h"
#include "support/card_test_support.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

const QDate kToday(2026, 11, 13);

QList<int> monthly(std::initializer_list<std::pair<int, int>> counts) {
    QList<int> months(kStatisticsMonths, 0);
    for (const auto& [month, count] : counts)
        months[month] = count;
    return months;
}

} // namespace

// The figures the statistics window draws, on a small estate.
class TestEstateStatistics : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDatabase> m_store;

    CardStore& db() { return m_store->db(); }

    void logCard(const QString& time, const QString& command, const QString& cardType,
                 const QString& result, const QString& check) {
        AppendCardLog(db(), {time, "admin", command, cardType, "12", "", result, check});
    }

private slots:
    void init() {
        m_store = std::make_unique<CardDatabase>();
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
    }
    void cleanup() { Clock::reset(); }

    // The twelve months up to this one, and the twelve from this one on.
    void monthsAreTheLastAndNextTwelve() {
        const EstateStatistics figures = loadEstateStatistics(db());
        QCOMPARE(figures.pastMonths.size(), kStatisticsMonths);
        QCOMPARE(figures.pastMonths.first(), QDate(2025, 12, 1));
        QCOMPARE(figures.pastMonths.last(), QDate(2026, 11, 1));
        QCOMPARE(figures.nextMonths.first(), QDate(2026, 11, 1));
        QCOMPARE(figures.nextMonths.last(), QDate(2027, 10, 1));
        QCOMPARE(monthCaption(figures.nextMonths.last()), QStringLiteral("2027-10"));
        QVERIFY(figures.cardsPerMonth.isEmpty());
        QVERIFY(figures.ownersPerBuilding.isEmpty());
        QCOMPARE(figures.expiringPerMonth, monthly({}));
    }

    // A card made is a write that went through and did not fail its check;
    // reads, failures and months before the twelve are not counted.
    void cardsMadeAreCountedPerMonthAndType() {
        logCard("2025-11-30 23:59:59", "制作业主卡", "业主卡", "0", "校验通过");
        logCard("2025-12-01 00:00:00", "制作业主卡", "业主卡", "0", "校验通过");
        logCard("2026-10-10 10:00:00", "制作物业卡", "物业卡", "0", "校验通过");
        logCard("2026-11-02 10:00:00", "制作业主卡", "业主卡", "0", "校验通过");
        logCard("2026-11-03 10:00:00", "读卡", "业主卡", "0", "");
        logCard("2026-11-04 10:00:00", "制作业主卡", "业主卡", "4", "未校验");
        logCard("2026-11-05 10:00:00", "制作业主卡", "业主卡", "0", "未校验");
        logCard("2026-11-06 10:00:00", "制作业主卡", "业主卡", "0", "校验失败：读回内容不一致");
        logCard("2026-11-07 10:00:00", "制作业主卡", "业主卡", "", "写卡未完成");
        const EstateStatistics figures = loadEstateStatistics(db());
        QCOMPARE(figures.cardsPerMonth.size(), 2);
        QCOMPARE(figures.cardsPerMonth[0].first, QStringLiteral("业主卡"));
        QCOMPARE(figures.cardsPerMonth[0].second, monthly({{0, 1}, {11, 2}}));
        QCOMPARE(figures.cardsPerMonth[1].first, QStringLiteral("物业卡"));
        QCOMPARE(figures.cardsPerMonth[1].second, monthly({{10, 1}}));
    }

    // An owner counts once in each building it names, in whichever slots.
    void ownersAreCountedPerBuilding() {
        m_store->addOwner("1", {{"kzqname1", "1 号楼"}, {"kzqname2", "2 号楼"}});
        m_store->addOwner("2", {{"kzqname1", "1 号楼"}});
        m_store->addOwner("3", {{"kzqname3", "1 号楼"}, {"kzqname8", "1 号楼"}});
        m_store->addOwner("4");
        const EstateStatistics figures = loadEstateStatistics(db());
        QCOMPARE(figures.ownersPerBuilding,
                 (QList<std::pair<QString, int>>{{"1 号楼", 3}, {"2 号楼", 1}}));
    }

    // Cards with the expiry limit on, from today to the end of the twelfth
    // month; expired ones and those without the limit are not counted.
    void expiringCardsAreCountedPerMonth() {
        const auto owner = [this](const QString& cardNo, const QString& limit,
                                  const QString& date) {
            m_store->addOwner(cardNo, {{"限制类型", limit}, {"有效日期", date}});
        };
        owner("1", "01", "2026/11/13");
        owner("2", "01", "2026/11/12");
        owner("3", "01", "2026/11/30");
        owner("4", "01", "2027/01/01");
        owner("5", "01", "2027/10/31");
        owner("6", "01", "2027/11/01");
        owner("7", "11", "2026/12/15");
        owner("8", "10", "2026/12/15");
        owner("9", "00", "2026/12/15");
        const EstateStatistics figures = loadEstateStatistics(db());
        QCOMPARE(figures.expiringPerMonth, monthly({{0, 2}, {1, 1}, {2, 1}, {11, 1}}));
    }
};

QTEST_GUILESS_MAIN(TestEstateStatistics)
#include "test_estate_statistics.moc"
