#include "core/records/owner_details.h"

#include "core/cards/owner_record.h"
#include "core/store/tdm4.h"

namespace corvanta {

namespace {

// Mask position 7 is Monday, position 1 Sunday; the line lists Monday first.
QString weekdayLine(const QString& mask) {
    static const QStringList names{QStringLiteral("星期一 "), QStringLiteral("星期二 "),
                                   QStringLiteral("星期三 "), QStringLiteral("星期四 "),
                                   QStringLiteral("星期五 "), QStringLiteral("星期六 "),
                                   QStringLiteral("星期日 ")};
    QString line = QStringLiteral("星期限制: ");
    for (int day = 0; day < names.size(); ++day)
        if (mask.mid(6 - day, 1) == u"1")
            line += names[day];
    return line;
}

QStringList limitLines(const Row& row) {
    QStringList lines;
    const QString limitType = row.value(QStringLiteral("限制类型"));
    if (limitType == u"10" || limitType == u"11")
        lines << QStringLiteral("有效次数: ") + row.value(QStringLiteral("有效次数")) +
                     QStringLiteral("次");
    if (limitType == u"01" || limitType == u"11")
        lines << QStringLiteral("有效日期: ") + row.value(QStringLiteral("有效日期"));
    if (row.value(QStringLiteral("时段标志")) != u"1")
        return lines;
    const QString mask = row.value(QStringLiteral("星期限制"));
    if (!mask.isEmpty())
        lines << weekdayLine(mask);
    const QString start = row.value(QStringLiteral("起始时间"));
    const QString end = row.value(QStringLiteral("截止时间"));
    if (start == u"00:00:00" && end == u"23:59:59") {
        lines << QStringLiteral("起始时间: 无限制") << QStringLiteral("截止时间: 无限制");
    } else {
        lines << QStringLiteral("起始时间: ") + start << QStringLiteral("截止时间: ") + end;
    }
    return lines;
}

} // namespace

std::optional<OwnerDetails> ownerDetails(const TDM4& db, const QString& cardNo) {
    const std::optional<Row> row =
        db.findFirst(QStringLiteral("UserIcinfo"), QStringLiteral("卡号"), cardNo.trimmed());
    if (!row)
        return std::nullopt;
    OwnerDetails details;
    details.lines << QStringLiteral("卡号: ") + row->value(QStringLiteral("卡号"))
                  << QStringLiteral("姓名: ") + row->value(QStringLiteral("姓名"))
                  << QStringLiteral("电话: ") + row->value(QStringLiteral("电话"))
                  << QStringLiteral("住址: ") + row->value(QStringLiteral("住址"));
    const QString cancelled = row->value(QStringLiteral("注销"));
    if (cancelled == u"1")
        details.lines << QStringLiteral("注销: 否");
    else if (cancelled == u"0")
        details.lines << QStringLiteral("注销: 已注销");
    details.lines << limitLines(*row);
    for (int slot = 1; slot <= kBuildingSlots; ++slot) {
        const QString name = row->value(QStringLiteral("kzqname%1").arg(slot));
        if (!name.isEmpty())
            details.buildings.append({name, row->value(QStringLiteral("lc%1").arg(slot))});
    }
    return details;
}

QStringList floorItems(const QString& floors) {
    QStringList items;
    for (int floor = 1; floor <= floors.size(); ++floor)
        if (floors.at(floor - 1) == u'1')
            items << QString::number(floor) + QStringLiteral("层");
    return items;
}

} // namespace corvanta
