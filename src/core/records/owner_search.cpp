#include "core/records/owner_search.h"

#include "core/store/owner_table.h"

namespace corvanta {

QList<QStringList> searchOwners(const TDM4& db, const QString& condition, const QString& text) {
    QList<QStringList> entries;
    const std::optional<OwnerKey> key = ownerKeyNamed(condition);
    if (!key)
        return entries;
    for (const OwnerSummary& owner : ownersWhere(db, *key, text))
        entries << QStringList{owner.cardNo, owner.name, owner.address};
    return entries;
}

} // namespace corvanta
