#include "core/records/blacklist_rules.h"

#include "core/records/building_slots.h"
#include "core/store/tdm4.h"

namespace corvanta {

namespace {

const QString kCardNo = QStringLiteral("卡号");

// "kzqname1 = ? OR ... OR kzqname8 = ?" and the name bound once per slot. The
// database picks the building's owners out, so a click on a building of a
// large estate reads only that building's rows.
QString slotCondition() {
    QStringList tests;
    for (int slot = 1; slot <= kBuildingSlots; ++slot)
        tests << QStringLiteral("\"kzqname%1\" = ?").arg(slot);
    return QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QVariantList slotValues(const QString& buildingName) {
    QVariantList values;
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        values << buildingName;
    return values;
}

// Sets `注销` of the owners, many in one statement.
void setStates(TDM4& db, const QStringList& cardNos, const QString& state) {
    db.updateEach(QStringLiteral("UserIcinfo"), kCardNo, cardNos,
                  {{QStringLiteral("注销"), state}});
}

} // namespace

BuildingOwners ownersOfBuilding(const TDM4& db, const QString& buildingName) {
    BuildingOwners owners;
    QSqlQuery query = db.exec(QStringLiteral("SELECT \"卡号\", \"姓名\", \"注销\" FROM "
                                             "\"UserIcinfo\" WHERE %1 ORDER BY \"id\"")
                                  .arg(slotCondition()),
                              slotValues(buildingName));
    for (; query.isValid(); query.next()) {
        const QString state = query.value(2).toString();
        const BlacklistEntry owner{query.value(0).toString(), query.value(1).toString()};
        if (state == u"1")
            owners.inService << owner;
        else if (state == u"0")
            owners.blacklisted << owner;
    }
    return owners;
}

QList<BlacklistEntry> searchOwnersInService(const TDM4& db, const QString& condition,
                                            const QString& text, const QString& buildingName) {
    static const QStringList searchable{kCardNo, QStringLiteral("姓名"), QStringLiteral("住址")};
    QList<BlacklistEntry> found;
    if (!searchable.contains(condition))
        return found;
    // The column is one of the three names above, never typed text.
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT \"卡号\", \"姓名\" FROM \"UserIcinfo\" WHERE \"%1\" = ? "
                               "AND \"注销\" = ? AND %2 ORDER BY \"id\"")
                    .arg(condition, slotCondition()),
                QVariantList{text, QStringLiteral("1")} + slotValues(buildingName));
    for (; query.isValid(); query.next())
        found << BlacklistEntry{query.value(0).toString(), query.value(1).toString()};
    return found;
}

QString splitCaption(const BlacklistEntry& owner) {
    return owner.cardNo.leftJustified(6, u' ') + owner.name;
}

QString movedCaption(const BlacklistEntry& owner) {
    return owner.cardNo + QStringLiteral("  ") + owner.name;
}

void storeBlacklistStates(TDM4& db, const QStringList& inService, const QStringList& blacklisted) {
    db.transaction([&] {
        setStates(db, inService, QStringLiteral("1"));
        setStates(db, blacklisted, QStringLiteral("0"));
    });
}

} // namespace corvanta
