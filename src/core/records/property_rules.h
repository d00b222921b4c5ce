#pragma once

#include "core/base/record_limits.h"
#include "core/records/other_desk_edits.h"
#include "core/store/tables/property_card_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvanta {

class CardStore;

// A property card as the add and modify windows edit it.
struct PropertyFields {
    QString cardNo;
    QString name;
    QString tel;
    QString department;
    QString remark;
};

// A row as the modify window opened it: its fields and the row it came from.
struct PropertyRow {
    QString id;
    PropertyFields fields;
};

enum class PropertySave {
    Saved,
    Placeholder, // the card number still shows its hint
    OutOfRange,  // not a whole number kFirstPropertyCardNo..kLastPropertyCardNo
    CardTaken,
    NotFound, // modify: the row has gone or carries another card number
    Conflict, // modify: a field changed here was changed by another desk too
};

// The hint the add window's card-number field shows while it is empty.
inline QString propertyCardNoPlaceholder() {
    return QStringLiteral("%1-%2").arg(kFirstPropertyCardNo).arg(kLastPropertyCardNo);
}

// A whole number kFirstPropertyCardNo..kLastPropertyCardNo written with
// kPropertyCardNoDigits digits.
bool isPropertyCardNo(QStringView cardNo);

// The caption ("提示" or "警告") and text a window shows for a refused save;
// empty for Saved, and for Conflict, which the window tells with what it offers.
struct PropertySaveMessage {
    bool warning = false;
    QString text;
};
PropertySaveMessage propertySaveMessage(PropertySave outcome);

// What the add window stores for a new card: its fields, in service.
PropertyCardRecord newPropertyCard(const PropertyFields& card);

// Checks the number and appends a card not cancelled, in one transaction, so a
// number taken meanwhile is refused rather than stored twice; a number is
// taken by the same number written with other leading zeros too. Throws StoreError
// on a database failure.
PropertySave addPropertyCard(CardStore& db, const PropertyFields& card);
// The first card whose number is exactly cardNo.
std::optional<PropertyRow> loadPropertyCard(const CardStore& db, const QString& cardNo);
// Rewrites holder, telephone, department and remark of exactly the row opened,
// and only while it still carries the card number it was opened with and no
// other card's number is the same number (CardTaken). Fields another desk
// changed since the opening keep that desk's values; one changed on both
// refuses the save. What was found goes to edits.
PropertySave modifyPropertyCard(CardStore& db, const PropertyRow& opened,
                                const PropertyFields& card, OtherDeskEdits* edits = nullptr);
// Deletes the first row with that card number; false when there is none.
bool deletePropertyCard(CardStore& db, const QString& cardNo);
// What the desks changed of the card since a list that took the mark showed
// it as this propertyListEntry, or that it is gone.
OtherDeskEdits propertyCardChangedSinceShown(const CardStore& db, qint64 mark,
                                             const QStringList& entry);

// A card as the property list shows it: number, holder, telephone, department,
// cancelled in words, remark.
QStringList propertyListEntry(const PropertyCardRecord& card);

// The list entries of the cards whose field, chosen by the caption of the
// search condition (number, holder or department), equals text exactly.
QList<QStringList> searchPropertyCards(const CardStore& db, const QString& condition,
                                       const QString& text);

// A card as the cancellation window lists it; the lists' shownMark makes a
// change of any column since ask again, shown or not.
struct PropertyListed {
    QString cardNo;
    QString name;
};
struct PropertyCancellation {
    QList<PropertyListed> inService; // kPropertyCardInService
    QList<PropertyListed> cancelled; // any other value
    qint64 mark = 0;
};
PropertyCancellation propertyCancellationLists(const CardStore& db);
// Each card of the lists as shown that another desk deleted, cancelled or put
// back in service, or changed otherwise, since, by card number in the lists'
// order.
QList<std::pair<QString, OtherDeskEdits>>
propertyCancellationChangesSinceShown(const CardStore& db, const PropertyCancellation& shown);
// Stores the states the two lists show, all or none: "0" for the cards in
// service, "1" for the cancelled ones.
void storePropertyCancellation(CardStore& db, const QStringList& inService,
                               const QStringList& cancelled);

} // namespace corvanta
