#include "core/records/property_rules.h"

#include "core/records/list_entries.h"
#include "core/records/shared_card_numbers.h"
#include "core/records/whole_numbers.h"
#include "core/store/tdm4.h"

namespace corvanta {

namespace {

const QString kTable = QStringLiteral("wuyecard");
const QString kCardNo = QStringLiteral("卡号");
const QString kState = QStringLiteral("注销状态");

Row holderColumns(const PropertyFields& card) {
    return {{QStringLiteral("持卡人姓名"), card.name},
            {QStringLiteral("持卡人电话"), card.tel},
            {QStringLiteral("所属部门"), card.department},
            {QStringLiteral("备注"), card.remark}};
}

} // namespace

bool isPropertyCardNo(QStringView cardNo) {
    return isDigits(cardNo, kPropertyCardNoDigits, kPropertyCardNoDigits) &&
           cardNo.toInt() >= kFirstPropertyCardNo && cardNo.toInt() <= kLastPropertyCardNo;
}

PropertySaveMessage propertySaveMessage(PropertySave outcome) {
    switch (outcome) {
    case PropertySave::Placeholder:
        return {false, QStringLiteral("请输入一个有效卡号!")};
    case PropertySave::OutOfRange:
        return {true, QStringLiteral("物业卡号只能是%1到%2之间的数字，请重新填写!")
                          .arg(kFirstPropertyCardNo)
                          .arg(kLastPropertyCardNo)};
    case PropertySave::CardTaken:
        return {true, QStringLiteral("输入的物业卡号已存在，请重新填写!")};
    case PropertySave::NotFound:
        return {true, QStringLiteral("未找到该物业卡信息，未能保存!")};
    case PropertySave::Saved:
        break;
    }
    return {};
}

Row newPropertyCardColumns(const PropertyFields& card) {
    Row row = holderColumns(card);
    row.insert(kCardNo, card.cardNo);
    // Written rather than left to the column default, which a foreign
    // database may lack.
    row.insert(kState, QStringLiteral("0"));
    return row;
}

PropertySave addPropertyCard(TDM4& db, const PropertyFields& card) {
    if (card.cardNo == propertyCardNoPlaceholder())
        return PropertySave::Placeholder;
    if (!isPropertyCardNo(card.cardNo))
        return PropertySave::OutOfRange;
    PropertySave outcome = PropertySave::Saved;
    db.transaction([&] {
        if (propertyCardNumberTaken(db, card.cardNo)) {
            outcome = PropertySave::CardTaken;
            return;
        }
        db.append(kTable, newPropertyCardColumns(card));
    });
    return outcome;
}

std::optional<PropertyRow> loadPropertyCard(const TDM4& db, const QString& cardNo) {
    const std::optional<Row> row = db.findFirst(kTable, kCardNo, cardNo);
    if (!row)
        return std::nullopt;
    return PropertyRow{row->value(QStringLiteral("id")),
                       {row->value(kCardNo), row->value(QStringLiteral("持卡人姓名")),
                        row->value(QStringLiteral("持卡人电话")),
                        row->value(QStringLiteral("所属部门")),
                        row->value(QStringLiteral("备注"))}};
}

PropertySave modifyPropertyCard(TDM4& db, const PropertyRow& opened, const PropertyFields& card) {
    PropertySave outcome = PropertySave::NotFound;
    if (opened.id.isEmpty() || card.cardNo != opened.fields.cardNo)
        return outcome;
    db.transaction([&] {
        const std::optional<Row> row = db.findFirst(kTable, QStringLiteral("id"), opened.id);
        if (!row || row->value(kCardNo) != opened.fields.cardNo)
            return;
        if (!otherPropertyCardsOfNumber(db, opened.fields.cardNo).isEmpty()) {
            outcome = PropertySave::CardTaken;
            return;
        }
        db.update(kTable, QStringLiteral("id"), opened.id, holderColumns(card));
        outcome = PropertySave::Saved;
    });
    return outcome;
}

bool deletePropertyCard(TDM4& db, const QString& cardNo) {
    bool deleted = false;
    db.transaction([&] {
        if (const std::optional<Row> row = db.findFirst(kTable, kCardNo, cardNo))
            deleted = db.remove(kTable, QStringLiteral("id"), row->value(QStringLiteral("id"))) > 0;
    });
    return deleted;
}

QList<QStringList> searchPropertyCards(const TDM4& db, const QString& condition,
                                       const QString& text) {
    static const QStringList searchable{kCardNo, QStringLiteral("持卡人姓名"),
                                        QStringLiteral("所属部门")};
    QList<QStringList> entries;
    if (!searchable.contains(condition))
        return entries;
    // The column is one of the three names above, never typed text; the
    // database compares the bound text exactly, case included.
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT \"卡号\", \"持卡人姓名\", \"持卡人电话\", \"所属部门\", "
                               "\"注销状态\", \"备注\" FROM \"wuyecard\" WHERE \"%1\" = ? "
                               "ORDER BY \"id\"")
                    .arg(condition),
                {text});
    for (; query.isValid(); query.next())
        entries << QStringList{query.value(0).toString(),
                               query.value(1).toString(),
                               query.value(2).toString(),
                               query.value(3).toString(),
                               cancelledInWords(query.value(4).toString()),
                               query.value(5).toString()};
    return entries;
}

PropertyCancellation propertyCancellationLists(const TDM4& db) {
    PropertyCancellation lists;
    QSqlQuery query = db.exec(QStringLiteral(
        "SELECT \"卡号\", \"持卡人姓名\", \"注销状态\" FROM \"wuyecard\" ORDER BY \"id\""));
    for (; query.isValid(); query.next()) {
        const PropertyListed card{query.value(0).toString(), query.value(1).toString()};
        (query.value(2).toString() == u"0" ? lists.inService : lists.cancelled) << card;
    }
    return lists;
}

void storePropertyCancellation(TDM4& db, const QStringList& inService,
                               const QStringList& cancelled) {
    db.transaction([&] {
        for (const QString& cardNo : inService)
            db.update(kTable, kCardNo, cardNo, {{kState, QStringLiteral("0")}});
        for (const QString& cardNo : cancelled)
            db.update(kTable, kCardNo, cardNo, {{kState, QStringLiteral("1")}});
    });
}

} // namespace corvanta
