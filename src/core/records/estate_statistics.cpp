/*
 * Gathers the estate statistics: cards made per month and card type over the last
 * kStatisticsMonths months, owners per building, and owner cards expiring per month over the next
 * kStatisticsMonths. All three reads run inside one db snapshot, so they see the same state of the
 * database. Months are held as their first days and matched to card log counts by their yyyy-MM
 * caption.
 */
#include "core/records/estate_statistics.h"

#include "core/base/clock.h"
#include "core/reader/card_transfer.h"
#include "core/records/card_log.h"
#include "core/store/tables/card_log_table.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/owner_table.h"

#include <algorithm>

namespace corvanta {

namespace {

QList<QDate> monthsFrom(const QDate& first) {
    QList<QDate> months;
    for (int month = 0; month < kStatisticsMonths; ++month)
        months << first.addMonths(month);
    return months;
}

QList<std::pair<QString, QList<int>>> cardsPerMonth(const CardStore& db,
                                                    const QList<QDate>& months) {
    // Only log rows whose check is NotChecked or Matched and whose transfer result is TransferOk
    // count as made.
    const QStringList made{WriteCheckText(WriteCheck::NotChecked),
                           WriteCheckText(WriteCheck::Matched)};
    QStringList captions;
    for (const QDate& month : months)
        captions << monthCaption(month);
    QList<std::pair<QString, QList<int>>> series;
    const QString from = months.first().toString(QStringLiteral("yyyy-MM-dd"));
    for (const CardLogMonthCount& count :
         cardLogCountsByMonth(db, from, QString::number(TransferOk), made)) {
        // A count for a month outside the window is dropped.
        const qsizetype month = captions.indexOf(count.month);
        if (month < 0)
            continue;
        auto type = std::find_if(series.begin(), series.end(),
                                 [&](const auto& entry) { return entry.first == count.cardType; });
        // A card type gets its row of zeros the first time it appears, so types keep the order in
        // which the counts first name them.
        if (type == series.end()) {
            series.append({count.cardType, QList<int>(kStatisticsMonths, 0)});
            type = series.end() - 1;
        }
        type->second[month] += count.count;
    }
    return series;
}

QList<int> expiringPerMonth(const CardStore& db, const QDate& today, const QList<QDate>& months) {
    QList<int> counts(kStatisticsMonths, 0);
    for (const OwnerExpiry& owner : ownersWithExpiryLimit(db)) {
        // Dates are stored as yyyy/MM/dd. An unreadable date or one before today is not counted.
        const QDate expiry = QDate::fromString(owner.expiry, QStringLiteral("yyyy/MM/dd"));
        if (!expiry.isValid() || expiry < today)
            continue;
        // This is the month index from the first next month. With that month 2026-11, an expiry in
        // 2027-02 gives (2027-2026)*12 + 2 - 11 = 3. Index 0 is this month; indexes of 12 and up
        // are dropped.
        const int month =
            (expiry.year() - months.first().year()) * 12 + expiry.month() - months.first().month();
        if (month < kStatisticsMonths)
            ++counts[month];
    }
    return counts;
}

} // namespace

QString monthCaption(const QDate& month) {
    return month.toString(QStringLiteral("yyyy-MM"));
}

EstateStatistics loadEstateStatistics(CardStore& db) {
    const QDate today = Clock::now().date();
    const QDate thisMonth(today.year(), today.month(), 1);
    EstateStatistics statistics;
    // This month less eleven: the past months end with this month, and the next months start with
    // it.
    statistics.pastMonths = monthsFrom(thisMonth.addMonths(1 - kStatisticsMonths));
    statistics.nextMonths = monthsFrom(thisMonth);
    db.snapshot([&] {
        statistics.cardsPerMonth = cardsPerMonth(db, statistics.pastMonths);
        statistics.ownersPerBuilding = ownerCountsByBuilding(db);
        statistics.expiringPerMonth = expiringPerMonth(db, today, statistics.nextMonths);
    });
    return statistics;
}

} // namespace corvanta
