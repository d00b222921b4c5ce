/*
 * Builds the text lines and building list of an owner's details panel from the stored owner row,
 * and turns a floor flag string into floor items. ownerDetails reads the owner by trimmed card
 * number, adds the fixed lines, then the lines of limitLines, which calls weekdayLine only when
 * the time window is on; only named building slots are passed on, each with its floor string.
 */
#include "core/records/owner_details.h"

#include "core/store/tables/owner_table.h"

namespace corvanta {

namespace {

// Mask position 7 is Monday, position 1 Sunday; the line lists Monday first.
QString weekdayLine(const QString& mask) {
    static const QStringList names{QStringLiteral("星期一 "), QStringLiteral("星期二 "),
                                   QStringLiteral("星期三 "), QStringLiteral("星期四 "),
                                   QStringLiteral("星期五 "), QStringLiteral("星期六 "),
                                   QStringLiteral("星期日 ")};
    QString line = QStringLiteral("星期限制: ");
    // Day 0 reads mask position 6 (the last character) and day 6 reads position 0, so "1000001"
    // names Monday and Sunday.
    for (int day = 0; day < names.size(); ++day)
        if (mask.mid(6 - day, 1) == u"1")
            line += names[day];
    return line;
}

QStringList limitLines(const OwnerRecord& owner) {
    QStringList lines;
    // The first flag of limitType is the use count and the second the expiry; "00" adds neither
    // line.
    if (owner.limitType == u"10" || owner.limitType == u"11")
        lines << QStringLiteral("有效次数: ") + owner.uses + QStringLiteral("次");
    if (owner.limitType == u"01" || owner.limitType == u"11")
        lines << QStringLiteral("有效日期: ") + owner.expiry;
    // Weekdays and times belong to the time window alone, so with its flag off the list ends here.
    if (owner.windowFlag != u"1")
        return lines;
    if (!owner.weekMask.isEmpty())
        lines << weekdayLine(owner.weekMask);
    const QString& start = owner.startTime;
    const QString& end = owner.endTime;
    // The whole day, 00:00:00 to 23:59:59, is shown as no limit rather than as two times.
    if (start == u"00:00:00" && end == u"23:59:59") {
        lines << QStringLiteral("起始时间: 无限制") << QStringLiteral("截止时间: 无限制");
    } else {
        lines << QStringLiteral("起始时间: ") + start << QStringLiteral("截止时间: ") + end;
    }
    return lines;
}

} // namespace

std::optional<OwnerDetails> ownerDetails(const CardStore& db, const QString& cardNo) {
    const std::optional<OwnerRecord> owner = findOwner(db, cardNo.trimmed());
    if (!owner)
        return std::nullopt;
    OwnerDetails details;
    details.lines << QStringLiteral("卡号: ") + owner->cardNo
                  << QStringLiteral("姓名: ") + owner->name << QStringLiteral("电话: ") + owner->tel
                  << QStringLiteral("住址: ") + owner->address;
    // Any value other than "1" or "0" adds no cancellation line.
    if (owner->inService == u"1")
        details.lines << QStringLiteral("注销: 否");
    else if (owner->inService == u"0")
        details.lines << QStringLiteral("注销: 已注销");
    details.lines << limitLines(*owner);
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        if (!owner->buildings[slot].isEmpty())
            details.buildings.append({owner->buildings[slot], owner->floors[slot]});
    return details;
}

QStringList floorItems(const QString& floors) {
    QStringList items;
    // Character n-1 stands for floor n, so "0101" gives floors 2 and 4.
    for (int floor = 1; floor <= floors.size(); ++floor)
        if (floors.at(floor - 1) == u'1')
            items << QString::number(floor) + QStringLiteral("层");
    return items;
}

} // namespace corvanta
