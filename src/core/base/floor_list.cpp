/*
 * Converts between a building slot's 80-character floor flags and the written list.
 * floorListFromFlags scans the flags for runs of allowed floors and writes each run as a range.
 * flagsFromFloorList splits the text on either comma, reads each part as a number or a range and
 * sets the matching flags, stopping at the first bad part.
 */
#include "core/base/floor_list.h"

#include "core/base/building_slots.h"

#include <QStringList>

namespace corvanta {

QString floorListFromFlags(const QString& flags) {
    const auto allowed = [&flags](int floor) {
        // Floors past the end of a shorter flags string count as not allowed, so "101" gives
        // "1,3".
        return floor <= flags.size() && flags.at(floor - 1) == u'1';
    };
    QStringList parts;
    int floor = 1;
    while (floor <= kFloorCount) {
        if (!allowed(floor)) {
            ++floor;
            continue;
        }
        int last = floor;
        // The run grows while the next floor is allowed: flags "1110…" give "1-3", while a lone
        // allowed floor gives just its number.
        while (last < kFloorCount && allowed(last + 1))
            ++last;
        parts << (last == floor ? QString::number(floor)
                                : QStringLiteral("%1-%2").arg(floor).arg(last));
        floor = last + 1;
    }
    return parts.join(u',');
}

namespace {

// A floor number of one to four digits, blanks around it allowed; -1 otherwise.
int floorNumber(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 4)
        return -1;
    int number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

} // namespace

FloorListParse flagsFromFloorList(const QString& list) {
    QString flags(kFloorCount, u'0');
    if (list.trimmed().isEmpty())
        return {flags, {}};
    qsizetype start = 0;
    // The loop runs while start equals the size too, so the part after a trailing comma is still
    // read: "1," ends in an empty part that floorNumber refuses.
    while (start <= list.size()) {
        qsizetype end = start;
        while (end < list.size() && list[end] != u',' && list[end] != u'，')
            ++end;
        const QStringView part = QStringView(list).mid(start, end - start);
        start = end + 1;
        const qsizetype dash = part.indexOf(u'-');
        const int first = floorNumber(dash < 0 ? part : part.left(dash));
        // A part such as "3-" or "-5" fails because one side is empty.
        const int last = dash < 0 ? first : floorNumber(part.mid(dash + 1));
        if (first < 0 || last < 0)
            return {std::nullopt,
                    QStringLiteral("“%1”不是楼层或楼层范围").arg(part.trimmed().toString())};
        // floorNumber accepts 0 and four-digit numbers, so the range is checked here: "0-3" and
        // "81" are refused.
        for (const int floor : {first, last})
            if (floor < 1 || floor > kFloorCount)
                return {std::nullopt,
                        QStringLiteral("楼层%1超出1到%2的范围").arg(floor).arg(kFloorCount)};
        if (last < first)
            return {std::nullopt,
                    QStringLiteral("楼层范围“%1”从大到小").arg(part.trimmed().toString())};
        // Overlapping parts are allowed: "1-5,3" simply sets floor 3 twice.
        for (int floor = first; floor <= last; ++floor)
            flags[floor - 1] = u'1';
    }
    return {flags, {}};
}

} // namespace corvanta
