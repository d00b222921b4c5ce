/*
 * Converts between a string of kFloorCount flags, one per floor, and a short list of floors and
 * ranges such as "1-2,4". floorListFromFlags collapses each run of 1s into a range.
 * flagsFromFloorList reads the list back and accepts ASCII or full-width commas and blanks around
 * numbers. On the first bad part it returns an error and no flags.
 */
#include "core/transfer/floor_list.h"

#include "core/records/building_slots.h"

#include <QRegularExpression>
#include <QStringList>

namespace corvanta {

QString floorListFromFlags(const QString& flags) {
    QStringList parts;
    int floor = 1;
    while (floor <= kFloorCount) {
        // mid returns empty past the end, so a flags string shorter than kFloorCount reads its
        // missing floors as unset.
        if (flags.mid(floor - 1, 1) != u"1") {
            ++floor;
            continue;
        }
        int last = floor;
        // For flags starting 1101 followed by zeros, floor 1 extends last to 2 and gives "1-2".
        // Floor 3 is skipped, floor 4 gives "4", and the result is "1-2,4".
        while (last < kFloorCount && flags.mid(last, 1) == u"1")
            ++last;
        parts << (last == floor ? QString::number(floor)
                                : QStringLiteral("%1-%2").arg(floor).arg(last));
        floor = last + 1;
    }
    return parts.join(u',');
}

FloorListParse flagsFromFloorList(const QString& list) {
    QString flags(kFloorCount, u'0');
    // A blank list means no floors, not an error.
    if (list.trimmed().isEmpty())
        return {flags, {}};
    static const QRegularExpression part(QRegularExpression::anchoredPattern(
        QStringLiteral("\\s*([0-9]{1,4})\\s*(?:-\\s*([0-9]{1,4})\\s*)?")));
    static const QRegularExpression separator(QStringLiteral("[,，]"));
    // An empty part, as in "1,,2" or a trailing comma, fails the pattern and refuses the whole
    // list.
    for (const QString& text : list.split(separator)) {
        const QRegularExpressionMatch match = part.match(text);
        if (!match.hasMatch())
            return {std::nullopt, QStringLiteral("“%1”不是楼层或楼层范围").arg(text.trimmed())};
        const int first = match.captured(1).toInt();
        const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
        // At most four digits are captured, so toInt always fits. A bound out of range, such as 0,
        // is reported before the range's order is checked.
        for (const int floor : {first, last})
            if (floor < 1 || floor > kFloorCount)
                return {std::nullopt,
                        QStringLiteral("楼层%1超出1到%2的范围").arg(floor).arg(kFloorCount)};
        if (last < first)
            return {std::nullopt, QStringLiteral("楼层范围“%1”从大到小").arg(text.trimmed())};
        // Overlapping parts simply set the same flags again.
        for (int floor = first; floor <= last; ++floor)
            flags[floor - 1] = u'1';
    }
    return {flags, {}};
}

} // namespace corvanta
