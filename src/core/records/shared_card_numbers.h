#pragma once

#include "core/store/tables/card_store.h"

#include <QList>
#include <QString>

namespace corvanta {

// A card holds its number, not the text it was typed as: owners "7", "07" and
// "007" would get one card, which a blacklist card stops all together and a
// read names only one of. The same holds for property cards.

// The number a card number stands for, as text: its digits without leading
// zeros ("0" for zero). Text that is not digits is its own key.
QString cardNumberKey(const QString& cardNo);

// Whoever holds a card number: an owner or a property card's holder.
struct CardHolder {
    QString cardNo;
    QString name;
};

// A card number already held by an owner (a property card), as the same text
// or as the same number.
bool ownerCardNumberTaken(const CardStore& db, const QString& cardNo);
bool propertyCardNumberTaken(const CardStore& db, const QString& cardNo);
// The owners (property cards), other than those holding exactly cardNo, whose
// card number is the same number.
QList<CardHolder> otherOwnersOfNumber(const CardStore& db, const QString& cardNo);
QList<CardHolder> otherPropertyCardsOfNumber(const CardStore& db, const QString& cardNo);

// The warning the desk gives once at start-up for a file whose owners or
// property cards already share a number; empty when none do.
QString sharedCardNumbersWarning(const CardStore& db);

// Throws CardRefusal, naming the other holder, when another owner's card
// number is the same number as cardNo's: the card made would be theirs too.
void refuseSharedOwnerCardNumber(const CardStore& db, const QString& cardNo);
// The same for a property card.
void refuseSharedPropertyCardNumber(const CardStore& db, const QString& cardNo);

} // namespace corvanta
