/*
 * Checks, stores, loads and lists property cards, and keeps the modify and cancellation windows
 * from writing over other desks' changes. fieldsOf and setHolder map between window fields and
 * stored records, and holderColumns turns fields into the rows mergeWithStored and
 * changedSinceShown compare, so holder, telephone, department and remark are what take part. Cards
 * are found by number but written and deleted by row id, as a number may be carried by more than
 * one row. The cancellation lists take a shownMark when read, and
 * propertyCancellationChangesSinceShown checks them against the store before
 * storePropertyCancellation writes both lists in one transaction.
 */
#include "core/records/property_rules.h"

#include "core/records/list_entries.h"
#include "core/records/shared_card_numbers.h"
#include "core/records/whole_numbers.h"

#include <QHash>

namespace corvanta {

namespace {

const QString& kTable = property_card_columns::kTable;

PropertyFields fieldsOf(const PropertyCardRecord& card) {
    // The order follows PropertyFields: number, holder, telephone, department, remark.
    return {card.cardNo, card.holderName, card.holderTel, card.department, card.remark};
}

// Leaves the record's id, card number and cancelled state as they are.
void setHolder(PropertyCardRecord& stored, const PropertyFields& card) {
    stored.holderName = card.name;
    stored.holderTel = card.tel;
    stored.department = card.department;
    stored.remark = card.remark;
}

// The columns the modify window edits: the holder's.
Row holderColumns(const PropertyFields& card) {
    using namespace property_card_columns;
    return {{kHolderName, card.name},
            {kHolderTel, card.tel},
            {kDepartment, card.department},
            {kRemark, card.remark}};
}

} // namespace

bool isPropertyCardNo(QStringView cardNo) {
    // The digit count must equal kPropertyCardNoDigits exactly, and the value must lie in the
    // range, both ends included.
    return isDigits(cardNo, kPropertyCardNoDigits, kPropertyCardNoDigits) &&
           cardNo.toInt() >= kFirstPropertyCardNo && cardNo.toInt() <= kLastPropertyCardNo;
}

PropertySaveMessage propertySaveMessage(PropertySave outcome) {
    switch (outcome) {
    // The one message with warning false; Saved and Conflict fall through to an empty message.
    case PropertySave::Placeholder:
        return {false, QStringLiteral("请输入一个有效卡号!")};
    case PropertySave::OutOfRange:
        return {true, QStringLiteral("物业卡号只能是%1到%2之间的数字，请重新填写!")
                          .arg(kFirstPropertyCardNo)
                          .arg(kLastPropertyCardNo)};
    case PropertySave::CardTaken:
        return {true, QStringLiteral("输入的物业卡号已存在，请重新填写!")};
    case PropertySave::NotFound:
        return {true, QStringLiteral("该记录已被其他工作站删除")};
    case PropertySave::Saved:
    case PropertySave::Conflict:
        break;
    }
    return {};
}

PropertyCardRecord newPropertyCard(const PropertyFields& card) {
    PropertyCardRecord stored;
    stored.cardNo = card.cardNo;
    setHolder(stored, card);
    // Written rather than left to the column default, which a foreign
    // database may lack.
    stored.cancelled = kPropertyCardInService;
    return stored;
}

PropertySave addPropertyCard(CardStore& db, const PropertyFields& card) {
    // Tested before the range, so the hint, which isPropertyCardNo would reject, gets the request
    // for a valid number rather than the range warning.
    if (card.cardNo == propertyCardNoPlaceholder())
        return PropertySave::Placeholder;
    if (!isPropertyCardNo(card.cardNo))
        return PropertySave::OutOfRange;
    PropertySave outcome = PropertySave::Saved;
    db.transaction([&] {
        // The check and the append share one transaction, so the look and the write go together.
        if (propertyCardNumberTaken(db, card.cardNo)) {
            outcome = PropertySave::CardTaken;
            return;
        }
        appendPropertyCard(db, newPropertyCard(card));
    });
    return outcome;
}

std::optional<PropertyRow> loadPropertyCard(const CardStore& db, const QString& cardNo) {
    const std::optional<PropertyCardRecord> card = findPropertyCard(db, cardNo);
    if (!card)
        return std::nullopt;
    return PropertyRow{card->id, fieldsOf(*card)};
}

PropertySave modifyPropertyCard(CardStore& db, const PropertyRow& opened,
                                const PropertyFields& card, OtherDeskEdits* edits) {
    // Starts as NotFound, so every return that sets nothing else reports the row as gone.
    PropertySave outcome = PropertySave::NotFound;
    // An empty id means no row was opened; a card number changed in the window is refused the same
    // way, since the number is never rewritten.
    if (opened.id.isEmpty() || card.cardNo != opened.fields.cardNo)
        return outcome;
    db.transaction([&] {
        std::optional<PropertyCardRecord> stored = findPropertyCardById(db, opened.id);
        // The row is found by id, so a row that now carries another number counts as gone.
        if (!stored || stored->cardNo != opened.fields.cardNo)
            return;
        if (!otherPropertyCardsOfNumber(db, opened.fields.cardNo).isEmpty()) {
            outcome = PropertySave::CardTaken;
            return;
        }
        const Row asOpened = holderColumns(opened.fields);
        Row row = holderColumns(card);
        const OtherDeskEdits found =
            mergeWithStored(db, kTable, opened.fields.cardNo, asOpened, asOpened,
                            holderColumns(fieldsOf(*stored)), row);
        if (edits)
            *edits = found;
        if (!found.conflicts.isEmpty()) {
            outcome = PropertySave::Conflict;
            return;
        }
        // Starts from the window's fields and takes each holder column from row, where the merge
        // may have kept another desk's value.
        PropertyFields merged = card;
        merged.name = row.value(property_card_columns::kHolderName);
        merged.tel = row.value(property_card_columns::kHolderTel);
        merged.department = row.value(property_card_columns::kDepartment);
        merged.remark = row.value(property_card_columns::kRemark);
        // Only the holder columns change; id, number and cancelled state are written back as
        // stored.
        setHolder(*stored, merged);
        updatePropertyCard(db, *stored);
        outcome = PropertySave::Saved;
    });
    return outcome;
}

OtherDeskEdits propertyCardChangedSinceShown(const CardStore& db, qint64 mark,
                                             const QStringList& entry) {
    // Positions follow propertyListEntry; position 4, the cancelled state in words, is not
    // compared.
    const QString cardNo = entry.value(0);
    const std::optional<PropertyCardRecord> stored = findPropertyCard(db, cardNo);
    const PropertyFields shown{cardNo, entry.value(1), entry.value(2), entry.value(3),
                               entry.value(5)};
    return changedSinceShown(db, kTable, cardNo, holderColumns(shown),
                             stored ? std::optional<Row>(holderColumns(fieldsOf(*stored)))
                                    : std::nullopt,
                             unseenChanges(db, kTable, mark));
}

bool deletePropertyCard(CardStore& db, const QString& cardNo) {
    bool deleted = false;
    db.transaction([&] {
        // Found and removed in one transaction and by id, so only the first row of the number
        // goes, as it stands now.
        if (const std::optional<PropertyCardRecord> card = findPropertyCard(db, cardNo))
            deleted = removePropertyCard(db, card->id) > 0;
    });
    return deleted;
}

QStringList propertyListEntry(const PropertyCardRecord& card) {
    return {card.cardNo,
            card.holderName,
            card.holderTel,
            card.department,
            cancelledInWords(card.cancelled),
            card.remark};
}

QList<QStringList> searchPropertyCards(const CardStore& db, const QString& condition,
                                       const QString& text) {
    QList<QStringList> entries;
    for (const PropertyCardRecord& card : propertyCardsWhere(db, condition, text))
        entries << propertyListEntry(card);
    return entries;
}

PropertyCancellation propertyCancellationLists(const CardStore& db) {
    PropertyCancellation lists;
    // Taken before the cards are read, so a change landing between the mark and the read shows
    // later as unseen.
    lists.mark = shownMark(db);
    for (const PropertyCardRecord& card : allPropertyCards(db)) {
        const PropertyListed listed{card.cardNo, card.holderName};
        (card.cancelled == kPropertyCardInService ? lists.inService : lists.cancelled) << listed;
    }
    return lists;
}

QList<std::pair<QString, OtherDeskEdits>>
propertyCancellationChangesSinceShown(const CardStore& db, const PropertyCancellation& shown) {
    QList<std::pair<QString, OtherDeskEdits>> changed;
    const QList<ChangeLogEntry> unseen = unseenChanges(db, kTable, shown.mark);
    // One read for all the cards, not one each: the first card of a number
    // is the one the lists stand for.
    QHash<QString, PropertyCardRecord> storedCards;
    for (const PropertyCardRecord& card : allPropertyCards(db))
        if (!storedCards.contains(card.cardNo))
            storedCards.insert(card.cardNo, card);
    const auto look = [&](const QList<PropertyListed>& cards, bool inService) {
        for (const PropertyListed& card : cards) {
            const auto found = storedCards.constFind(card.cardNo);
            const std::optional<PropertyCardRecord> stored =
                found == storedCards.cend() ? std::nullopt : std::optional(*found);
            const bool storedInService = stored && stored->cancelled == kPropertyCardInService;
            // The cancelled list holds any value but "in service": only a
            // move across the line is a change.
            const QString shownState = inService                    ? kPropertyCardInService
                                       : stored && !storedInService ? stored->cancelled
                                                                    : kPropertyCardCancelled;
            // Only the cancelled column is compared as shown, the stored row given whole and the
            // log read once for all cards. A card on the cancelled list stored with any value
            // other than kPropertyCardInService is compared with that same value and shows no
            // change; one stored as in service differs from kPropertyCardCancelled and is named.
            const OtherDeskEdits edits = changedSinceShown(
                db, kTable, card.cardNo, {{property_card_columns::kCancelled, shownState}},
                stored ? std::optional<Row>(propertyCardRow(*stored)) : std::nullopt, unseen);
            // Only refused cards are kept, by number, the in-service list first and each list in
            // its shown order.
            if (edits.refused())
                changed << std::pair{card.cardNo, edits};
        }
    };
    look(shown.inService, true);
    look(shown.cancelled, false);
    return changed;
}

void storePropertyCancellation(CardStore& db, const QStringList& inService,
                               const QStringList& cancelled) {
    db.transaction([&] {
        // Both lists go in one transaction, so the states are stored all or none.
        setPropertyCardsCancelled(db, inService, false);
        setPropertyCardsCancelled(db, cancelled, true);
    });
}

} // namespace corvanta
