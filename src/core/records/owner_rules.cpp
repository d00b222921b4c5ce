#include "core/records/owner_rules.h"

#include "core/records/shared_card_numbers.h"
#include "core/records/suggested_number.h"
#include "core/records/whole_numbers.h"
#include "core/store/clock.h"
#include "core/store/tdm4.h"

namespace corvanta {

namespace {

const QString kTable = QStringLiteral("UserIcinfo");
const QString kCardNo = QStringLiteral("卡号");

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void writeSlot(Row& row, const Tlsdev& buildings, int slot) {
    row.insert(QStringLiteral("kzqname%1").arg(slot + 1), buildings.devname[slot]);
    row.insert(QStringLiteral("lc%1").arg(slot + 1), buildings.devlc[slot]);
}

} // namespace

// The moment of the save is written in fixed forms so the row reads the same
// on every desk.
Row ownerColumns(const OwnerFields& owner) {
    const QDateTime now = Clock::now();
    return {
        {kCardNo, owner.cardNo},
        {QStringLiteral("姓名"), owner.name},
        {QStringLiteral("住址"), owner.address},
        {QStringLiteral("电话"), owner.tel},
        {QStringLiteral("注销"), QStringLiteral("1")},
        {QStringLiteral("限制类型"), flag(owner.useCountOn) + flag(owner.expiryOn)},
        {QStringLiteral("有效次数"), owner.useCountOn ? owner.useCount : QStringLiteral("0")},
        {QStringLiteral("有效日期"),
         owner.expiryOn ? owner.expiryDate : QStringLiteral("2099/01/01")},
        {QStringLiteral("时段标志"), flag(owner.windowOn)},
        {QStringLiteral("星期限制"), owner.windowOn ? owner.weekMask : QStringLiteral("0000000")},
        {QStringLiteral("起始时间"), owner.windowOn ? owner.startTime : QStringLiteral("01:00:00")},
        {QStringLiteral("截止时间"), owner.windowOn ? owner.endTime : QStringLiteral("23:59:59")},
        {QStringLiteral("收费标准"), QString()},
        {QStringLiteral("收费标志"), QStringLiteral("0")},
        {QStringLiteral("创建日期"), now.toString(QStringLiteral("yyyy/MM/dd"))},
        {QStringLiteral("创建时间"), now.toString(QStringLiteral("HH:mm:ss"))},
        {QStringLiteral("备注信息"), owner.remark},
    };
}

QString suggestOwnerCardNo(const TDM4& db) {
    return suggestNumber(db, kTable, kCardNo, kOwnerSuggestionLimit);
}

CardNoCheck checkNewCardNo(const TDM4& db, const QString& cardNo) {
    if (cardNo.isEmpty())
        return CardNoCheck::Empty;
    if (cardNumberTaken(db, kTable, cardNo))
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
    return QString();
}

OwnerSave addOwner(TDM4& db, const OwnerFields& owner) {
    if (owner.buildings.usedCount() == 0)
        return OwnerSave::NoBuilding;
    OwnerSave outcome = OwnerSave::Saved;
    try {
        db.transaction([&] {
            if (cardNumberTaken(db, kTable, owner.cardNo)) {
                outcome = OwnerSave::CardTaken;
                return;
            }
            Row row = ownerColumns(owner);
            for (int slot = 0; slot < kBuildingSlots; ++slot)
                if (!owner.buildings.devname[slot].isEmpty())
                    writeSlot(row, owner.buildings, slot);
            db.append(kTable, row);
        });
    } catch (const DuplicateKeyError&) {
        // The unique key caught a card number that landed after the check.
        return OwnerSave::CardTaken;
    }
    return outcome;
}

OwnerSave modifyOwner(TDM4& db, const OwnerFields& owner) {
    if (owner.buildings.usedCount() == 0)
        return OwnerSave::NoBuilding;
    Row row = ownerColumns(owner);
    row.remove(kCardNo);
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        writeSlot(row, owner.buildings, slot);
    OwnerSave outcome = OwnerSave::Saved;
    db.transaction([&] {
        // An owner that already shares its number with another (a file from
        // before the rule) is not saved again until one of them is gone.
        if (!otherHoldersOfNumber(db, kTable, owner.cardNo.trimmed()).isEmpty())
            outcome = OwnerSave::CardTaken;
        else if (db.update(kTable, kCardNo, owner.cardNo.trimmed(), row) == 0)
            outcome = OwnerSave::NotFound;
    });
    return outcome;
}

std::optional<OwnerFields> loadOwner(const TDM4& db, const QString& cardNo) {
    const std::optional<Row> row = db.findFirst(kTable, kCardNo, cardNo.trimmed());
    if (!row)
        return std::nullopt;
    const QString limitType = row->value(QStringLiteral("限制类型"));
    OwnerFields owner;
    owner.cardNo = row->value(kCardNo);
    owner.name = row->value(QStringLiteral("姓名"));
    owner.address = row->value(QStringLiteral("住址"));
    owner.tel = row->value(QStringLiteral("电话"));
    owner.useCountOn = limitType.mid(0, 1) == u"1";
    owner.useCount = row->value(QStringLiteral("有效次数"));
    owner.expiryOn = limitType.mid(1, 1) == u"1";
    owner.expiryDate = row->value(QStringLiteral("有效日期"));
    owner.windowOn = row->value(QStringLiteral("时段标志")) == u"1";
    owner.weekMask = row->value(QStringLiteral("星期限制"));
    owner.startTime = row->value(QStringLiteral("起始时间"));
    owner.endTime = row->value(QStringLiteral("截止时间"));
    owner.remark = row->value(QStringLiteral("备注信息"));
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        const QString name = row->value(QStringLiteral("kzqname%1").arg(slot + 1));
        // A free slot has no floors, whatever its floor column still holds.
        if (name.isEmpty())
            continue;
        owner.buildings.devname[slot] = name;
        owner.buildings.devlc[slot] = row->value(QStringLiteral("lc%1").arg(slot + 1));
    }
    return owner;
}

bool deleteOwner(TDM4& db, const QString& cardNo) {
    return db.remove(kTable, kCardNo, cardNo.trimmed()) > 0;
}

} // namespace corvanta
