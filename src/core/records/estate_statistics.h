#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace corvanta {

class CardStore;

// How many months the statistics look back on cards made and ahead on cards
// expiring.
inline constexpr int kStatisticsMonths = 12;

// The estate at a glance, read in one snapshot of the database.
struct EstateStatistics {
    // The first day of each month of the last twelve, this one last.
    QList<QDate> pastMonths;
    // Cards made per month by card type: the types in the order first made,
    // each with one count per past month.
    QList<std::pair<QString, QList<int>>> cardsPerMonth;
    // Owners per building by name; an owner of several buildings counts in each.
    QList<std::pair<QString, int>> ownersPerBuilding;
    // The first day of each month of the next twelve, this one first.
    QList<QDate> nextMonths;
    // Owners whose cards expire in each of those months, from today on.
    QList<int> expiringPerMonth;
};

// Today comes from the clock. A card made is a write that went through and
// did not fail its check. Throws StoreError.
EstateStatistics loadEstateStatistics(CardStore& db);

// A month as the charts name it: "2026-11".
QString monthCaption(const QDate& month);

} // namespace corvanta
