#pragma once

#include "core/store/tables/owner_table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

class CardStore;

// How many days ahead the desk looks for cards about to expire unless told.
inline constexpr int kDefaultExpiryDays = 30;

// An owner whose card's expiry date is near or past.
struct ExpiringOwner {
    OwnerExpiry owner;
    QDate expiry;
    int daysLeft; // 0 on the last day the card opens; below 0 once it has expired

    bool expired() const { return daysLeft < 0; }
};

// The owners whose expiry limit is on and whose date falls within `days`
// days of today, soonest first, then those already expired, the most recent
// first. An owner without the limit, or whose date cannot be read, never
// expires. Today comes from the clock. Throws StoreError.
QList<ExpiringOwner> expiringOwners(const CardStore& db, int days = kDefaultExpiryDays);
// Of those, the ones not expired yet.
int expiringCount(const QList<ExpiringOwner>& owners);

// The captions of a list of them, and an owner's fields under them: 卡号,
// 姓名, 电话, 住址, 有效日期, and the days left, or 已过期.
QStringList expiringCaptions();
QStringList expiringFields(const ExpiringOwner& owner);
// The owner list's entries of them (卡号, 姓名, 住址), an expired one's name
// marked 已过期.
QList<QStringList> expiringListRows(const QList<ExpiringOwner>& owners);
// "N 张业主卡将在 30 天内到期"; empty when none is.
QString expiringNotice(int count, int days = kDefaultExpiryDays);

} // namespace corvanta
