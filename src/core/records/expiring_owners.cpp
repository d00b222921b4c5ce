/*
 * Finds the owners with an expiry limit whose cards expire within a given number of days or
 * already have. It turns them into texts for the list, the table and the notice. Days count from
 * the clock's today. The result puts the owners still to come first and the expired ones after,
 * and expiringCount counts the former.
 */
#include "core/records/expiring_owners.h"

#include "core/base/clock.h"
#include "core/records/expiring_texts.h"

#include <algorithm>

namespace corvanta {

QList<ExpiringOwner> expiringOwners(const CardStore& db, int days) {
    const QDate today = Clock::now().date();
    QList<ExpiringOwner> coming;
    QList<ExpiringOwner> expired;
    for (const OwnerExpiry& owner : ownersWithExpiryLimit(db)) {
        const QDate expiry = QDate::fromString(owner.expiry, QStringLiteral("yyyy/MM/dd"));
        if (!expiry.isValid())
            continue;
        // daysTo gives 0 on the expiry day and -1 the day after, so an owner expiring today is
        // still coming.
        const int left = int(today.daysTo(expiry));
        if (left < 0)
            expired << ExpiringOwner{owner, expiry, left};
        else if (left <= days)
            coming << ExpiringOwner{owner, expiry, left};
    }
    const auto byDate = [](const ExpiringOwner& a, const ExpiringOwner& b) {
        return a.expiry < b.expiry;
    };
    // Stable sorts keep the store's order among owners of one date. Expired owners sort by latest
    // date first because the arguments are swapped.
    std::stable_sort(coming.begin(), coming.end(), byDate);
    std::stable_sort(expired.begin(), expired.end(),
                     [&](const ExpiringOwner& a, const ExpiringOwner& b) { return byDate(b, a); });
    return coming + expired;
}

int expiringCount(const QList<ExpiringOwner>& owners) {
    return int(std::count_if(owners.begin(), owners.end(),
                             [](const ExpiringOwner& owner) { return !owner.expired(); }));
}

QStringList expiringCaptions() {
    using namespace expiring_text;
    return {kCardNo, kName, kTel, kAddress, kExpiry, kDaysLeft};
}

QStringList expiringFields(const ExpiringOwner& entry) {
    const OwnerExpiry& owner = entry.owner;
    return {
        owner.cardNo, owner.name,
        owner.tel,    owner.address,
        owner.expiry, entry.expired() ? expiring_text::kExpired : QString::number(entry.daysLeft)};
}

QList<QStringList> expiringListRows(const QList<ExpiringOwner>& owners) {
    QList<QStringList> rows;
    for (const ExpiringOwner& entry : owners) {
        const OwnerExpiry& owner = entry.owner;
        rows << QStringList{
            owner.cardNo,
            entry.expired() ? QStringLiteral("%1（%2）").arg(owner.name, expiring_text::kExpired)
                            : owner.name,
            owner.address};
    }
    return rows;
}

QString expiringNotice(int count, int days) {
    // No owners gives no notice at all, rather than a count of zero.
    if (count == 0)
        return {};
    return QStringLiteral("%1 张业主卡将在 %2 天内到期").arg(count).arg(days);
}

} // namespace corvanta
