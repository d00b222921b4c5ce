/*
 * Applies the rule that two holders must not share a card number, for owners and for property
 * cards alike. Each table is wrapped in a HolderTable of function pointers, so taken, others,
 * refuseShared and groupLines hold the logic once and the public functions only pick kOwners or
 * kPropertyCards. Looking up holders by number, as opposed to exact text, is left to the table
 * functions these pointers call. cardNumberKey gives the number-as-text form on its own, with no
 * database access.
 */
#include "core/records/shared_card_numbers.h"

#include "core/cards/card_refusal.h"
#include "core/store/tables/owner_table.h"
#include "core/store/tables/property_card_table.h"

#include <algorithm>

namespace corvanta {

namespace {

// One table of card holders, as the rule sees it.
struct HolderTable {
    // Also the prefix of the refusal text, where it appears twice.
    QString kind; // how the operator is told which table: "业主", "物业卡"
    // Whether a holder with exactly this text as its card number exists.
    bool (*stored)(const CardStore& db, const QString& cardNo);
    // Holders whose card number is the same number, however it is written.
    QList<CardHolder> (*withNumber)(const CardStore& db, const QString& number);
    // Every group of holders that share one number.
    QList<QList<CardHolder>> (*sharing)(const CardStore& db);
};

CardHolder holderOf(const OwnerRecord& owner) {
    return {owner.cardNo, owner.name};
}

CardHolder holderOf(const PropertyCardRecord& card) {
    return {card.cardNo, card.holderName};
}

// Turns table records into the CardHolder form the shared helpers work on, keeping their order.
template <typename Record> QList<CardHolder> holdersOf(const QList<Record>& records) {
    QList<CardHolder> holders;
    for (const Record& record : records)
        holders << holderOf(record);
    return holders;
}

const HolderTable kOwners{QStringLiteral("业主"), ownerCardNoStored,
                          [](const CardStore& db, const QString& number) {
                              return holdersOf(ownersWithNumber(db, number));
                          },
                          [](const CardStore& db) {
                              QList<QList<CardHolder>> groups;
                              for (const QList<OwnerRecord>& group : ownersSharingNumbers(db))
                                  groups << holdersOf(group);
                              return groups;
                          }};

// A property card is stored when it can be found by its card number.
const HolderTable kPropertyCards{QStringLiteral("物业卡"),
                                 [](const CardStore& db, const QString& cardNo) {
                                     return findPropertyCard(db, cardNo).has_value();
                                 },
                                 [](const CardStore& db, const QString& number) {
                                     return holdersOf(propertyCardsOfNumber(db, number));
                                 },
                                 [](const CardStore& db) {
                                     QList<QList<CardHolder>> groups;
                                     for (const QList<PropertyCardRecord>& group :
                                          propertyCardsSharingNumber(db))
                                         groups << holdersOf(group);
                                     return groups;
                                 }};

// How a holder is named to the operator: its card number and its name.
QString named(const CardHolder& holder) {
    const QString cardNo = QStringLiteral("“%1”").arg(holder.cardNo);
    // A holder without a name is shown by its quoted card number alone.
    return holder.name.isEmpty() ? cardNo : QStringLiteral("%1（%2）").arg(cardNo, holder.name);
}

// One line per group of holders sharing a number, the holders joined by the Chinese list
// separator.
QStringList groupLines(const CardStore& db, const HolderTable& table) {
    QStringList lines;
    for (const QList<CardHolder>& group : table.sharing(db)) {
        QStringList holders;
        for (const CardHolder& holder : group)
            holders << named(holder);
        lines << holders.join(QStringLiteral("、"));
    }
    return lines;
}

bool taken(const CardStore& db, const HolderTable& table, const QString& cardNo) {
    // Either an exact match or any holder whose number is the same counts as taken.
    return table.stored(db, cardNo) || !table.withNumber(db, cardNo).isEmpty();
}

QList<CardHolder> others(const CardStore& db, const HolderTable& table, const QString& cardNo) {
    QList<CardHolder> holders = table.withNumber(db, cardNo);
    // Holders with exactly this text are dropped, so only other spellings of the number remain.
    holders.removeIf([&](const CardHolder& holder) { return holder.cardNo == cardNo; });
    return holders;
}

void refuseShared(const CardStore& db, const HolderTable& table, const QString& cardNo) {
    // Surrounding spaces are trimmed before the lookup and again in the message.
    const QList<CardHolder> holders = others(db, table, cardNo.trimmed());
    if (holders.isEmpty())
        return;
    // Only the first other holder is named, even when there are several.
    throw CardRefusal(QStringLiteral("%1“%2”与%1%3的卡号是同一个号码，制出的卡无法区分，不能制卡。"
                                     "请删除其中一条记录，再用别的卡号重新添加。")
                          .arg(table.kind, cardNo.trimmed(), named(holders.first())));
}

} // namespace

// Runs on every row of an import, so it looks at the characters themselves.
QString cardNumberKey(const QString& cardNo) {
    // Empty text and text with any non-digit are returned unchanged, so "A7" and "7" never match.
    if (cardNo.isEmpty() ||
        !std::all_of(cardNo.begin(), cardNo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return cardNo;
    qsizetype zeros = 0;
    // The loop stops before the last character, so "007" gives "7" (two zeros skipped) and "000"
    // gives "0" instead of empty text.
    while (zeros + 1 < cardNo.size() && cardNo[zeros] == u'0')
        ++zeros;
    return cardNo.mid(zeros);
}

bool ownerCardNumberTaken(const CardStore& db, const QString& cardNo) {
    return taken(db, kOwners, cardNo);
}

bool propertyCardNumberTaken(const CardStore& db, const QString& cardNo) {
    return taken(db, kPropertyCards, cardNo);
}

QList<CardHolder> otherOwnersOfNumber(const CardStore& db, const QString& cardNo) {
    return others(db, kOwners, cardNo);
}

QList<CardHolder> otherPropertyCardsOfNumber(const CardStore& db, const QString& cardNo) {
    return others(db, kPropertyCards, cardNo);
}

// Empty when neither table has a group; otherwise a heading line, then owner groups before
// property card groups, one per line.
QString sharedCardNumbersWarning(const CardStore& db) {
    const QStringList owners = groupLines(db, kOwners);
    const QStringList propertyCards = groupLines(db, kPropertyCards);
    if (owners.isEmpty() && propertyCards.isEmpty())
        return QString();
    QStringList lines{QStringLiteral("下列记录的卡号写法不同，却是同一个号码，制出的卡无法区分，"
                                     "制卡时会被拒绝。请删除多余的记录，再用别的卡号重新添加：")};
    for (const QString& line : owners)
        lines << QStringLiteral("业主：") + line;
    for (const QString& line : propertyCards)
        lines << QStringLiteral("物业卡：") + line;
    return lines.join(u'\n');
}

void refuseSharedOwnerCardNumber(const CardStore& db, const QString& cardNo) {
    refuseShared(db, kOwners, cardNo);
}

void refuseSharedPropertyCardNumber(const CardStore& db, const QString& cardNo) {
    refuseShared(db, kPropertyCards, cardNo);
}

} // namespace corvanta
