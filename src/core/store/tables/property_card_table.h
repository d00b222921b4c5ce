#pragma once

#include "core/store/tables/card_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvanta {

// The stored names of the property-card table.
namespace property_card_columns {
inline const QString kTable = QStringLiteral("wuyecard");
inline const QString kCardNo = QStringLiteral("卡号");
inline const QString kHolderName = QStringLiteral("持卡人姓名");
inline const QString kHolderTel = QStringLiteral("持卡人电话");
inline const QString kDepartment = QStringLiteral("所属部门");
inline const QString kCancelled = QStringLiteral("注销状态");
inline const QString kRemark = QStringLiteral("备注");
// Every column in stored order.
QStringList all();
} // namespace property_card_columns

// The values `注销状态` holds: a card in service, a cancelled one.
inline const QString kPropertyCardInService = QStringLiteral("0");
inline const QString kPropertyCardCancelled = QStringLiteral("1");

// One row of the property-card table, as stored.
struct PropertyCardRecord {
    QString id; // the row's insertion-order key; empty for a row not stored yet
    QString cardNo;
    QString holderName;
    QString holderTel;
    QString department;
    QString cancelled; // kPropertyCardInService, kPropertyCardCancelled, or as a file brought it
    QString remark;
};

// The row the record is stored as. The import stores the rows of every table
// through one path, so it takes the row rather than the record.
Row propertyCardRow(const PropertyCardRecord& card);

// Every card, in table order (the property list shows all its columns).
QList<PropertyCardRecord> allPropertyCards(const CardStore& db);
// The first card whose number is exactly cardNo.
std::optional<PropertyCardRecord> findPropertyCard(const CardStore& db, const QString& cardNo);
std::optional<PropertyCardRecord> findPropertyCardById(const CardStore& db, const QString& id);
// The cards whose number is the whole number `number` stands for, whatever
// leading zeros either is written with.
QList<PropertyCardRecord> propertyCardsOfNumber(const CardStore& db, const QString& number);
// Every group of two or more cards whose numbers are one number written in
// different ways; groups in the order of their numbers, cards in table order.
QList<QList<PropertyCardRecord>> propertyCardsSharingNumber(const CardStore& db);
// The cards whose column, named by the caption the search shows ("卡号",
// "持卡人姓名", "所属部门"), equals text exactly, case included; none for any
// other caption.
QList<PropertyCardRecord> propertyCardsWhere(const CardStore& db, const QString& caption,
                                             const QString& text);

// Appends the card at the end of table order and returns its id.
QString appendPropertyCard(CardStore& db, const PropertyCardRecord& card);
// Rewrites every column of the row card.id names; the number of rows changed.
int updatePropertyCard(CardStore& db, const PropertyCardRecord& card);
// Deletes the row of that id; the number of rows deleted.
int removePropertyCard(CardStore& db, const QString& id);
// Sets `注销状态` of the cards with exactly these numbers, nothing else of them.
void setPropertyCardsCancelled(CardStore& db, const QStringList& cardNos, bool cancelled);

} // namespace corvanta
