/*
 * Converts owner records to and from the stored owner table and builds the owner queries the store
 * runs. eachField pairs every record field with its column, so ownerRow and ownerFromRow stay in
 * step. The list, search and building queries are SQL text built from quoted column names, with
 * the user's values bound separately. Each result row is copied into a small summary type in table
 * order. Writes pass whole rows to the store, keyed by card number.
 */
#include "core/store/tables/owner_table.h"

#include "core/store/engine/statement_names.h"

namespace corvanta {

namespace columns = owner_columns;

// Slots count from 0 but stored names from 1: slot 0 gives kBuildingPrefix followed by "1", and
// slot 7 gives it followed by "8".
QString owner_columns::building(int slot) {
    return kBuildingPrefix + QString::number(slot + 1);
}

QString owner_columns::floors(int slot) {
    return kFloorsPrefix + QString::number(slot + 1);
}

// All building columns come before any floors column, so the two loops cannot be merged without
// changing the order; eachField visits each slot's pair together instead.
QStringList owner_columns::all() {
    QStringList names{kCardNo,  kName,       kAddress,        kTel,         kInService, kLimitType,
                      kUses,    kExpiry,     kChargeStandard, kChargeFlag,  kWeekMask,  kStartTime,
                      kEndTime, kWindowFlag, kCreatedDate,    kCreatedTime, kRemark};
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        names << building(slot);
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        names << floors(slot);
    return names;
}

namespace {

// The owner's fields beside their columns: the one place a row becomes a
// record and a record a row.
template <typename Owner, typename Visit> void eachField(Owner& owner, Visit&& visit) {
    // With a const owner the visitor gets const references and only reads; with a mutable one it
    // gets references and assigns. A column missing here is neither written by ownerRow nor filled
    // by ownerFromRow.
    visit(columns::kCardNo, owner.cardNo);
    visit(columns::kName, owner.name);
    visit(columns::kAddress, owner.address);
    visit(columns::kTel, owner.tel);
    visit(columns::kInService, owner.inService);
    visit(columns::kLimitType, owner.limitType);
    visit(columns::kUses, owner.uses);
    visit(columns::kExpiry, owner.expiry);
    visit(columns::kChargeStandard, owner.chargeStandard);
    visit(columns::kChargeFlag, owner.chargeFlag);
    visit(columns::kWeekMask, owner.weekMask);
    visit(columns::kStartTime, owner.startTime);
    visit(columns::kEndTime, owner.endTime);
    visit(columns::kWindowFlag, owner.windowFlag);
    visit(columns::kCreatedDate, owner.createdDate);
    visit(columns::kCreatedTime, owner.createdTime);
    visit(columns::kRemark, owner.remark);
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        visit(columns::building(slot), owner.buildings[slot]);
        visit(columns::floors(slot), owner.floors[slot]);
    }
}

QList<OwnerRecord> records(const QList<Row>& rows) {
    QList<OwnerRecord> owners;
    owners.reserve(rows.size());
    for (const Row& row : rows)
        owners << ownerFromRow(row);
    return owners;
}

// CardNo, and any value outside the three enumerators, falls through to the card-number column, so
// every path returns a long-lived constant.
const QString& keyColumn(OwnerKey key) {
    switch (key) {
    case OwnerKey::Name:
        return columns::kName;
    case OwnerKey::Address:
        return columns::kAddress;
    case OwnerKey::CardNo:
        break;
    }
    return columns::kCardNo;
}

// The owner list's columns, and the blacklist's state after them.
const QStringList& summaryColumns() {
    // summaries reads by this order: 0 card number, 1 name, 2 address, 3 in-service state.
    static const QStringList names{columns::kCardNo, columns::kName, columns::kAddress,
                                   columns::kInService};
    return names;
}
const qsizetype kListColumns = 3;

// The loop tests isValid before its first next(), so it relies on exec returning a query already
// on its first row.
QList<OwnerSummary> summaries(QSqlQuery query) {
    QList<OwnerSummary> owners;
    for (; query.isValid(); query.next())
        owners << OwnerSummary{query.value(0).toString(), query.value(1).toString(),
                               query.value(2).toString(), query.value(3).toString()};
    return owners;
}

// The condition is pasted into the SQL as given and must hold only quoted columns and ?
// placeholders. With columnCount 3, only card number, name and address are selected.
QString summarySelect(const QString& condition, qsizetype columnCount = kListColumns + 1) {
    QStringList selected;
    for (const QString& column : summaryColumns().mid(0, columnCount))
        selected << quoted(column);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY \"id\"")
        .arg(selected.join(QStringLiteral(", ")), quoted(columns::kTable), condition);
}

// "kzqname1 = ? OR ... OR kzqname8 = ?", the name bound once per slot.
QString slotCondition() {
    QStringList tests;
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        tests << quoted(columns::building(slot)) + QStringLiteral(" = ?");
    // The parentheses matter: ownersNamingBuildingInService joins this with AND, and without them
    // the other tests would bind only to the first slot's comparison.
    return QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QVariantList slotValues(const QString& buildingName) {
    // One copy of the name per ? that slotCondition writes, so the counts of values and
    // placeholders match.
    return QVariantList(kBuildingSlots, buildingName);
}

} // namespace

// Captions are compared with the column names themselves; a caption equal to none of them yields
// nullopt.
std::optional<OwnerKey> ownerKeyNamed(const QString& caption) {
    for (OwnerKey key : {OwnerKey::CardNo, OwnerKey::Name, OwnerKey::Address})
        if (caption == keyColumn(key))
            return key;
    return std::nullopt;
}

Row ownerRow(const OwnerRecord& owner) {
    Row row;
    eachField(owner,
              [&](const QString& column, const QString& value) { row.insert(column, value); });
    return row;
}

OwnerRecord ownerFromRow(const Row& row) {
    OwnerRecord owner;
    // The id is read on its own because eachField does not visit it.
    owner.id = row.value(QStringLiteral("id"));
    eachField(owner, [&](const QString& column, QString& value) { value = row.value(column); });
    return owner;
}

std::optional<OwnerRecord> findOwner(const CardStore& db, const QString& cardNo) {
    // An exact match, leading zeros included; ownersWithNumber is the search that ignores them.
    const std::optional<Row> row = db.findFirst(columns::kTable, columns::kCardNo, cardNo);
    if (!row)
        return std::nullopt;
    return ownerFromRow(*row);
}

QList<OwnerRecord> ownersWithNumber(const CardStore& db, const QString& number) {
    return records(db.findNumber(columns::kTable, columns::kCardNo, number));
}

QList<QList<OwnerRecord>> ownersSharingNumbers(const CardStore& db) {
    QList<QList<OwnerRecord>> groups;
    for (const QList<Row>& group : db.rowsSharingNumber(columns::kTable, columns::kCardNo))
        groups << records(group);
    return groups;
}

bool ownerCardNoStored(const CardStore& db, const QString& cardNo) {
    return db.count(columns::kTable, columns::kCardNo, cardNo) > 0;
}

int ownerCount(const CardStore& db) {
    return db.count(columns::kTable);
}

QStringList ownerCardNumbers(const CardStore& db) {
    return db.columnValues(columns::kTable, columns::kCardNo);
}

QList<QStringList> ownerServiceStates(const CardStore& db) {
    return db.columnsOf(columns::kTable, {columns::kCardNo, columns::kInService});
}

QList<QStringList> ownerListRows(const CardStore& db) {
    return db.columnsOf(columns::kTable, {columns::kCardNo, columns::kName, columns::kAddress});
}

QList<QStringList> ownerListRowsWhere(const CardStore& db, OwnerKey key, const QString& text) {
    QList<QStringList> rows;
    // Only kListColumns columns are selected, so each row holds card number, name and address.
    for (QSqlQuery query = db.exec(
             summarySelect(quoted(keyColumn(key)) + QStringLiteral(" = ?"), kListColumns), {text});
         query.isValid(); query.next())
        rows << QStringList{query.value(0).toString(), query.value(1).toString(),
                            query.value(2).toString()};
    return rows;
}

QList<OwnerExpiry> ownersWithExpiryLimit(const CardStore& db) {
    // The limit type's second flag is the expiry date's.
    QList<OwnerExpiry> owners;
    // '01' and '11' are the two limit types whose second character is 1; '00' and '10' are left
    // out. The five values are read back by index in the select's order.
    for (QSqlQuery query = db.exec(
             QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 IN ('01', '11') "
                            "ORDER BY \"id\"")
                 .arg(quoted(columns::kCardNo), quoted(columns::kName), quoted(columns::kTel),
                      quoted(columns::kAddress), quoted(columns::kExpiry), quoted(columns::kTable),
                      quoted(columns::kLimitType)));
         query.isValid(); query.next())
        owners << OwnerExpiry{query.value(0).toString(), query.value(1).toString(),
                              query.value(2).toString(), query.value(3).toString(),
                              query.value(4).toString()};
    return owners;
}

QList<std::pair<QString, int>> ownerCountsByBuilding(const CardStore& db) {
    // One row per owner and building named, so that an owner naming one
    // building in two slots counts once; the database does the counting.
    QStringList perSlot;
    // Each slot adds a select that skips empty names. For example, an owner naming one building in
    // slots 1 and 3 yields two identical rows from UNION ALL; DISTINCT leaves one, so that owner
    // counts once.
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        perSlot << QStringLiteral("SELECT \"id\", %1 AS building FROM %2 WHERE %1 <> ''")
                       .arg(quoted(columns::building(slot)), quoted(columns::kTable));
    QList<std::pair<QString, int>> counts;
    for (QSqlQuery query = db.exec(
             QStringLiteral(
                 "SELECT building, COUNT(*) FROM (SELECT DISTINCT \"id\", building FROM (%1) "
                 "AS named) AS owners GROUP BY building ORDER BY building")
                 .arg(perSlot.join(QStringLiteral(" UNION ALL "))));
         query.isValid(); query.next())
        counts.append({query.value(0).toString(), query.value(1).toInt()});
    return counts;
}

QList<OwnerSummary> ownersNamingBuilding(const CardStore& db, const QString& buildingName) {
    return summaries(db.exec(summarySelect(slotCondition()), slotValues(buildingName)));
}

QList<OwnerSummary> ownersNamingBuildingInService(const CardStore& db, const QString& buildingName,
                                                  OwnerKey key, const QString& text) {
    // The placeholders run key field, in-service state, then one per slot, so the bound list
    // follows that order: text, "1", then the slot values.
    const QString condition =
        QStringLiteral("%1 = ? AND %2 = ? AND %3")
            .arg(quoted(keyColumn(key)), quoted(columns::kInService), slotCondition());
    return summaries(db.exec(summarySelect(condition),
                             QVariantList{text, QStringLiteral("1")} + slotValues(buildingName)));
}

QString appendOwner(CardStore& db, const OwnerRecord& owner) {
    return db.append(columns::kTable, ownerRow(owner));
}

int updateOwner(CardStore& db, const OwnerRecord& owner) {
    // The card number is dropped because it is the key the update matches on, not a value to set.
    Row row = ownerRow(owner);
    row.remove(columns::kCardNo);
    return db.update(columns::kTable, columns::kCardNo, owner.cardNo, row);
}

int removeOwner(CardStore& db, const QString& cardNo) {
    return db.remove(columns::kTable, columns::kCardNo, cardNo);
}

void setOwnersInService(CardStore& db, const QStringList& cardNos, const QString& state) {
    db.updateEach(columns::kTable, columns::kCardNo, cardNos, {{columns::kInService, state}});
}

} // namespace corvanta
