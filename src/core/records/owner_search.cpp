/*
 * Searches owners by one column chosen by its caption; an unknown caption gives an empty list with
 * no query.
 */
#include "core/records/owner_search.h"

#include "core/store/tables/owner_table.h"

namespace corvanta {

QList<QStringList> searchOwners(const CardStore& db, const QString& condition,
                                const QString& text) {
    const std::optional<OwnerKey> key = ownerKeyNamed(condition);
    if (!key)
        return {};
    return ownerListRowsWhere(db, *key, text);
}

} // namespace corvanta
