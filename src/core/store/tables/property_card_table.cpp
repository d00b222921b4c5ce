/*
 * Converts property-card rows to records and back, and runs the table's reads and writes through
 * the store. Reads return records in table order, through the store's find, rows and number
 * lookups. Update and remove match on the row id. Cancellation matches on card number, inside one
 * transaction.
 */
#include "core/store/tables/property_card_table.h"

namespace corvanta {

QStringList property_card_columns::all() {
    return {kCardNo, kHolderName, kHolderTel, kDepartment, kCancelled, kRemark};
}

using namespace property_card_columns;

namespace {

PropertyCardRecord propertyCardOf(const Row& row) {
    // The values are positional and must follow PropertyCardRecord's field order; all fields are
    // QString, so reordering the struct would swap values silently.
    return {row.value(QStringLiteral("id")),
            row.value(kCardNo),
            row.value(kHolderName),
            row.value(kHolderTel),
            row.value(kDepartment),
            row.value(kCancelled),
            row.value(kRemark)};
}

QList<PropertyCardRecord> propertyCardsOf(const QList<Row>& rows) {
    QList<PropertyCardRecord> cards;
    cards.reserve(rows.size());
    for (const Row& row : rows)
        cards << propertyCardOf(row);
    return cards;
}

// Returns nullopt for no match, otherwise the first row in the order the store returned.
std::optional<PropertyCardRecord> firstOf(const QList<Row>& rows) {
    if (rows.isEmpty())
        return std::nullopt;
    return propertyCardOf(rows.first());
}

} // namespace

// The row carries no id, so an update keyed by id never rewrites the id itself.
Row propertyCardRow(const PropertyCardRecord& card) {
    return {{kCardNo, card.cardNo},       {kHolderName, card.holderName},
            {kHolderTel, card.holderTel}, {kDepartment, card.department},
            {kCancelled, card.cancelled}, {kRemark, card.remark}};
}

QList<PropertyCardRecord> allPropertyCards(const CardStore& db) {
    return propertyCardsOf(db.rows(kTable));
}

std::optional<PropertyCardRecord> findPropertyCard(const CardStore& db, const QString& cardNo) {
    return firstOf(db.find(kTable, kCardNo, cardNo));
}

std::optional<PropertyCardRecord> findPropertyCardById(const CardStore& db, const QString& id) {
    return firstOf(db.find(kTable, QStringLiteral("id"), id));
}

QList<PropertyCardRecord> propertyCardsOfNumber(const CardStore& db, const QString& number) {
    return propertyCardsOf(db.findNumber(kTable, kCardNo, number));
}

QList<QList<PropertyCardRecord>> propertyCardsSharingNumber(const CardStore& db) {
    QList<QList<PropertyCardRecord>> groups;
    for (const QList<Row>& group : db.rowsSharingNumber(kTable, kCardNo))
        groups << propertyCardsOf(group);
    return groups;
}

QList<PropertyCardRecord> propertyCardsWhere(const CardStore& db, const QString& caption,
                                             const QString& text) {
    // Only these three captions can be searched; any other caption returns an empty list without a
    // query.
    static const QMap<QString, QString> columnOf{{QStringLiteral("卡号"), kCardNo},
                                                 {QStringLiteral("持卡人姓名"), kHolderName},
                                                 {QStringLiteral("所属部门"), kDepartment}};
    const auto column = columnOf.constFind(caption);
    if (column == columnOf.cend())
        return {};
    return propertyCardsOf(db.find(kTable, *column, text));
}

QString appendPropertyCard(CardStore& db, const PropertyCardRecord& card) {
    return db.append(kTable, propertyCardRow(card));
}

int updatePropertyCard(CardStore& db, const PropertyCardRecord& card) {
    return db.update(kTable, QStringLiteral("id"), card.id, propertyCardRow(card));
}

int removePropertyCard(CardStore& db, const QString& id) {
    return db.remove(kTable, QStringLiteral("id"), id);
}

void setPropertyCardsCancelled(CardStore& db, const QStringList& cardNos, bool cancelled) {
    const Row state{{kCancelled, cancelled ? kPropertyCardCancelled : kPropertyCardInService}};
    // One update per card number inside a single transaction, so the changes land together or not
    // at all. A number that matches no card changes nothing.
    db.transaction([&] {
        for (const QString& cardNo : cardNos)
            db.update(kTable, kCardNo, cardNo, state);
    });
}

} // namespace corvanta
