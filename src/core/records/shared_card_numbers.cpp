#include "core/records/shared_card_numbers.h"

#include "core/cards/card_refusal.h"

#include <algorithm>

namespace corvanta {

namespace {

const QString kOwners = QStringLiteral("UserIcinfo");
const QString kPropertyCards = QStringLiteral("wuyecard");
const QString kCardNo = QStringLiteral("卡号");

// How a row is named to the operator: its card number and its holder.
QString holder(const QString& table, const Row& row) {
    const QString name =
        row.value(table == kOwners ? QStringLiteral("姓名") : QStringLiteral("持卡人姓名"));
    const QString cardNo = QStringLiteral("“%1”").arg(row.value(kCardNo));
    return name.isEmpty() ? cardNo : QStringLiteral("%1（%2）").arg(cardNo, name);
}

QStringList groupLines(const TDM4& db, const QString& table) {
    QStringList lines;
    for (const QList<Row>& group : db.rowsSharingNumber(table, kCardNo)) {
        QStringList holders;
        for (const Row& row : group)
            holders << holder(table, row);
        lines << holders.join(QStringLiteral("、"));
    }
    return lines;
}

void refuseShared(const TDM4& db, const QString& table, const QString& kind,
                  const QString& cardNo) {
    const QList<Row> others = otherHoldersOfNumber(db, table, cardNo.trimmed());
    if (others.isEmpty())
        return;
    throw CardRefusal(QStringLiteral("%1“%2”与%1%3的卡号是同一个号码，制出的卡无法区分，不能制卡。"
                                     "请删除其中一条记录，再用别的卡号重新添加。")
                          .arg(kind, cardNo.trimmed(), holder(table, others.first())));
}

} // namespace

// Runs on every row of an import, so it looks at the characters themselves.
QString cardNumberKey(const QString& cardNo) {
    if (cardNo.isEmpty() ||
        !std::all_of(cardNo.begin(), cardNo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return cardNo;
    qsizetype zeros = 0;
    while (zeros + 1 < cardNo.size() && cardNo[zeros] == u'0')
        ++zeros;
    return cardNo.mid(zeros);
}

bool cardNumberTaken(const TDM4& db, const QString& table, const QString& cardNo) {
    return db.count(table, kCardNo, cardNo) > 0 || !db.findNumber(table, kCardNo, cardNo).isEmpty();
}

QList<Row> otherHoldersOfNumber(const TDM4& db, const QString& table, const QString& cardNo) {
    QList<Row> others = db.findNumber(table, kCardNo, cardNo);
    others.removeIf([&](const Row& row) { return row.value(kCardNo) == cardNo; });
    return others;
}

QString sharedCardNumbersWarning(const TDM4& db) {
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

void refuseSharedOwnerCardNumber(const TDM4& db, const QString& cardNo) {
    refuseShared(db, kOwners, QStringLiteral("业主"), cardNo);
}

void refuseSharedPropertyCardNumber(const TDM4& db, const QString& cardNo) {
    refuseShared(db, kPropertyCards, QStringLiteral("物业卡"), cardNo);
}

} // namespace corvanta
