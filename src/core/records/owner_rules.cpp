/*
 * Turns the owner windows' fields into stored owner rows and back, checks new card numbers, and
 * adds, modifies, deletes and compares owners inside the store's transactions. ownerRecord writes
 * the "off" value of each limit that is off and stamps the save time, and fieldsOf reads a row
 * back into fields. loadOwner keeps the row it read, so modifyOwner can hand mergeWithStored the
 * row as opened, as the window would save it untouched, and as stored now. Add and modify both
 * refuse an owner with no used building slot before any transaction opens.
 */
#include "core/records/owner_rules.h"

#include "core/base/clock.h"
#include "core/records/shared_card_numbers.h"
#include "core/records/suggested_number.h"
#include "core/records/whole_numbers.h"
#include "core/store/tables/owner_table.h"

namespace corvanta {

namespace {

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The moment of the save is written in fixed forms so the row reads the same
// on every desk.
OwnerRecord ownerRecord(const OwnerFields& owner) {
    const QDateTime now = Clock::now();
    OwnerRecord record;
    record.cardNo = owner.cardNo;
    record.name = owner.name;
    record.address = owner.address;
    record.tel = owner.tel;
    record.inService = QStringLiteral("1");
    // Use count first and expiry second: the use count on and expiry off gives "10", the order
    // fieldsOf and limitLines read back.
    record.limitType = flag(owner.useCountOn) + flag(owner.expiryOn);
    record.uses = owner.useCountOn ? owner.useCount : QStringLiteral("0");
    record.expiry = owner.expiryOn ? owner.expiryDate : QStringLiteral("2099/01/01");
    record.windowFlag = flag(owner.windowOn);
    record.weekMask = owner.windowOn ? owner.weekMask : QStringLiteral("0000000");
    record.startTime = owner.windowOn ? owner.startTime : QStringLiteral("01:00:00");
    record.endTime = owner.windowOn ? owner.endTime : QStringLiteral("23:59:59");
    record.chargeFlag = QStringLiteral("0");
    record.createdDate = now.toString(QStringLiteral("yyyy/MM/dd"));
    record.createdTime = now.toString(QStringLiteral("HH:mm:ss"));
    record.remark = owner.remark;
    // A free slot has no floors, whatever the window's copy of it holds.
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        record.buildings[slot] = owner.buildings.names[slot];
        if (!record.buildings[slot].isEmpty())
            record.floors[slot] = owner.buildings.floors[slot];
    }
    return record;
}

QString suggestOwnerCardNo(const CardStore& db) {
    // The lambda leaves reading every owner card number to suggestNumber, which gets the count and
    // the limit directly.
    return suggestNumber(ownerCount(db), kOwnerSuggestionLimit,
                         [&] { return ownerCardNumbers(db); });
}

CardNoCheck checkNewCardNo(const CardStore& db, const QString& cardNo) {
    // Empty goes first, then the table lookup, then the form of the number; the first failing test
    // decides the warning.
    if (cardNo.isEmpty())
        return CardNoCheck::Empty;
    if (ownerCardNumberTaken(db, cardNo))
        return CardNoCheck::Taken;
    return checkCardNoForm(cardNo);
}

CardNoCheck checkCardNoForm(const QString& cardNo) {
    if (cardNo.isEmpty())
        return CardNoCheck::Empty;
    // The hint, or anything else that is not a whole number; the count of
    // digits also keeps a long number from wrapping round to a small one.
    if (!isDigits(cardNo, 1, kOwnerCardNoDigits))
        return CardNoCheck::Placeholder;
    // toInt drops leading zeros, so "00042" is compared as 42.
    if (cardNo.toInt() > kLastOwnerCardNo)
        return CardNoCheck::TooLarge;
    return CardNoCheck::Ok;
}

QString cardNoWarning(CardNoCheck check) {
    switch (check) {
    case CardNoCheck::Empty:
        return QStringLiteral("业主卡号不能为空，请重新填写!");
    case CardNoCheck::Taken:
        return QStringLiteral("输入的业主卡号已存在，请重新填写!");
    case CardNoCheck::Placeholder:
        return QStringLiteral("请输入一个有效卡号!");
    case CardNoCheck::TooLarge:
        return QStringLiteral("输入的卡号已超出最大值!");
    case CardNoCheck::Ok:
        break;
    }
    // Ok, like any value the switch does not name, gives an empty warning.
    return QString();
}

OwnerSave addOwner(CardStore& db, const OwnerFields& owner) {
    if (owner.buildings.usedCount() == 0)
        return OwnerSave::NoBuilding;
    OwnerSave outcome = OwnerSave::Saved;
    try {
        db.transaction([&] {
            // Checked inside the same transaction as the append, so the look and the write go
            // together.
            if (ownerCardNumberTaken(db, owner.cardNo)) {
                outcome = OwnerSave::CardTaken;
                // Returning from the lambda ends the transaction with nothing appended; outcome
                // carries the refusal out.
                return;
            }
            appendOwner(db, ownerRecord(owner));
        });
    } catch (const DuplicateKeyError&) {
        // The unique key caught a card number that landed after the check.
        return OwnerSave::CardTaken;
    }
    return outcome;
}

namespace {

OwnerFields fieldsOf(const OwnerRecord& record) {
    OwnerFields owner;
    owner.cardNo = record.cardNo;
    owner.name = record.name;
    owner.address = record.address;
    owner.tel = record.tel;
    // Reverses ownerRecord: the first character of limitType is the use-count flag and the second
    // the expiry flag.
    owner.useCountOn = record.limitType.mid(0, 1) == u"1";
    owner.useCount = record.uses;
    owner.expiryOn = record.limitType.mid(1, 1) == u"1";
    owner.expiryDate = record.expiry;
    owner.windowOn = record.windowFlag == u"1";
    owner.weekMask = record.weekMask;
    owner.startTime = record.startTime;
    owner.endTime = record.endTime;
    owner.remark = record.remark;
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        // A free slot has no floors, whatever its floor column still holds.
        if (record.buildings[slot].isEmpty())
            continue;
        owner.buildings.names[slot] = record.buildings[slot];
        owner.buildings.floors[slot] = record.floors[slot];
    }
    return owner;
}

// The columns a modify writes that the operator edits: not the key, nor the
// moment of the save, which every save sets anew.
Row editedColumns(const OwnerRecord& record) {
    Row row = ownerRow(record);
    for (const QString& column :
         {owner_columns::kCardNo, owner_columns::kCreatedDate, owner_columns::kCreatedTime})
        row.remove(column);
    return row;
}

} // namespace

OwnerSave modifyOwner(CardStore& db, const OwnerFields& owner, OtherDeskEdits* edits) {
    if (owner.buildings.usedCount() == 0)
        return OwnerSave::NoBuilding;
    // The record takes this save's moment; its card number is trimmed so the lookups and the
    // change-log key match the stored row.
    OwnerRecord record = ownerRecord(owner);
    record.cardNo = owner.cardNo.trimmed();
    OwnerSave outcome = OwnerSave::Saved;
    db.transaction([&] {
        // An owner that already shares its number with another (a file from
        // before the rule) is not saved again until one of them is gone.
        if (!otherOwnersOfNumber(db, record.cardNo).isEmpty()) {
            outcome = OwnerSave::CardTaken;
            return;
        }
        const std::optional<OwnerRecord> stored = findOwner(db, record.cardNo);
        if (!stored) {
            outcome = OwnerSave::NotFound;
            return;
        }
        // Without a row from loadOwner, the stored row stands in as opened, so no field counts as
        // changed by another desk and the window's values go over it.
        const OwnerRecord& opened = owner.opened ? *owner.opened : *stored;
        Row row = editedColumns(record);
        // The shown row is the opened row passed through fieldsOf and ownerRecord, the row this
        // window would save untouched, so values ownerRecord replaces (a limit that is off, the
        // floors of a free slot) are not taken as this window's edits.
        const OtherDeskEdits found = mergeWithStored(
            db, owner_columns::kTable, record.cardNo, editedColumns(opened),
            editedColumns(ownerRecord(fieldsOf(opened))), editedColumns(*stored), row);
        // Filled before the conflict test, so the caller learns of a merge as well as of
        // conflicts.
        if (edits)
            *edits = found;
        if (!found.conflicts.isEmpty()) {
            outcome = OwnerSave::Conflict;
            return;
        }
        // editedColumns dropped the key and the save time, so they are put back from record: the
        // trimmed number and the moment of this save.
        OwnerRecord merged = ownerFromRow(row);
        merged.cardNo = record.cardNo;
        merged.createdDate = record.createdDate;
        merged.createdTime = record.createdTime;
        updateOwner(db, merged);
    });
    return outcome;
}

std::optional<OwnerFields> loadOwner(const CardStore& db, const QString& cardNo) {
    const std::optional<OwnerRecord> record = findOwner(db, cardNo.trimmed());
    if (!record)
        return std::nullopt;
    OwnerFields owner = fieldsOf(*record);
    // Kept so modifyOwner can merge against the row as it was read here.
    owner.opened = record;
    return owner;
}

OtherDeskEdits ownerChangedSinceShown(const CardStore& db, qint64 mark, const QString& cardNo,
                                      const QString& name, const QString& address) {
    const std::optional<OwnerRecord> stored = findOwner(db, cardNo.trimmed());
    // Only name and address are compared as shown; the stored row is given whole, so unseen
    // changes of its other columns can be named too.
    return changedSinceShown(db, owner_columns::kTable, cardNo.trimmed(),
                             {{owner_columns::kName, name}, {owner_columns::kAddress, address}},
                             stored ? std::optional<Row>(ownerRow(*stored)) : std::nullopt,
                             unseenChanges(db, owner_columns::kTable, mark));
}

bool deleteOwner(CardStore& db, const QString& cardNo) {
    // A removed-row count above zero means the owner was there.
    return removeOwner(db, cardNo.trimmed()) > 0;
}

} // namespace corvanta
