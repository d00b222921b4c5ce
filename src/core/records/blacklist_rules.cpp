/*
 * Links the blacklist tab to the owner table. It reads a building's owners into in-service and
 * blacklisted lists by their `注销` value, and searches in-service owners by a chosen column. It
 * also formats the list captions and stores both lists in one transaction. Finally, it reports the
 * shown owners whose state was changed elsewhere, by comparing each shown state with the stored
 * one and with the change log since a mark.
 */
#include "core/records/blacklist_rules.h"

#include "core/store/tables/owner_table.h"

namespace corvanta {

BuildingOwners ownersOfBuilding(const CardStore& db, const QString& buildingName) {
    BuildingOwners owners;
    for (const OwnerSummary& owner : ownersNamingBuilding(db, buildingName)) {
        const BlacklistEntry entry{owner.cardNo, owner.name};
        if (owner.inService == u"1")
            owners.inService << entry;
        else if (owner.inService == u"0")
            owners.blacklisted << entry;
    }
    return owners;
}

QList<BlacklistEntry> searchOwnersInService(const CardStore& db, const QString& condition,
                                            const QString& text, const QString& buildingName) {
    QList<BlacklistEntry> found;
    const std::optional<OwnerKey> key = ownerKeyNamed(condition);
    // An unknown caption returns before any query runs.
    if (!key)
        return found;
    for (const OwnerSummary& owner : ownersNamingBuildingInService(db, buildingName, *key, text))
        found << BlacklistEntry{owner.cardNo, owner.name};
    return found;
}

QString splitCaption(const BlacklistEntry& owner) {
    // leftJustified pads without cutting. For example, "123" becomes "123   ", while a number
    // longer than six keeps all its characters.
    return owner.cardNo.leftJustified(6, u' ') + owner.name;
}

QString movedCaption(const BlacklistEntry& owner) {
    return owner.cardNo + QStringLiteral("  ") + owner.name;
}

void storeBlacklistStates(CardStore& db, const QStringList& inService,
                          const QStringList& blacklisted) {
    // Both updates share one transaction, so a failure in either leaves neither stored.
    db.transaction([&] {
        setOwnersInService(db, inService, QStringLiteral("1"));
        setOwnersInService(db, blacklisted, QStringLiteral("0"));
    });
}

QList<std::pair<QString, OtherDeskEdits>>
blacklistChangesSinceShown(const CardStore& db, qint64 mark, const ShownStates& shown) {
    const QList<ChangeLogEntry> unseen = unseenChanges(db, owner_columns::kTable, mark);
    // One read for every owner shown, not one each; the first owner of a
    // card number is the one the lists stand for.
    QHash<QString, QString> storedStates;
    for (const QStringList& owner : ownerServiceStates(db))
        if (!storedStates.contains(owner[0]))
            storedStates.insert(owner[0], owner[1]);
    QStringList cardNos = shown.keys();
    // Sorting makes the result follow card-number order rather than hash order.
    cardNos.sort();
    QList<std::pair<QString, OtherDeskEdits>> changed;
    for (const QString& cardNo : cardNos) {
        const auto stored = storedStates.constFind(cardNo);
        // A shown card number without a stored row is passed as no row at all, rather than as an
        // empty state.
        const OtherDeskEdits edits = changedSinceShown(
            db, owner_columns::kTable, cardNo, {{owner_columns::kInService, shown.value(cardNo)}},
            stored == storedStates.cend()
                ? std::nullopt
                : std::optional<Row>(Row{{owner_columns::kInService, *stored}}),
            unseen);
        // Only owners whose edits report refused() go into the result.
        if (edits.refused())
            changed << std::pair{cardNo, edits};
    }
    return changed;
}

} // namespace corvanta
