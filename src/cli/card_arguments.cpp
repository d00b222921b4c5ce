/*
 * Turns a command's words into checked values: ParseCommandArguments sorts the words into
 * positional words, options with values and flags, and the Parse functions read option texts into
 * the tick arrays and clock that the card builders take. Numbers go through FieldNumber, so a
 * value outside its card field is refused rather than cut to fit. Usage mistakes throw CliFailure
 * with kExitUsage, and out-of-range data throws it with kExitBadData.
 */
#include "cli/card_arguments.h"

#include "cli/cli_command.h"

#include <QRegularExpression>

namespace corvanta {

namespace {

[[noreturn]] void refuse(const QString& message) {
    throw CliFailure{message, kExitUsage};
}

} // namespace

int FieldNumber(const QString& text, int first, int last, const QString& what) {
    // The pattern is anchored and allows at most nine digits, so toInt cannot overflow an int, and
    // a sign, an inner blank or any other character fails the match.
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}")));
    const QString digits = text.trimmed();
    // Text that is not plain digits becomes -1, which falls below any range starting at zero or
    // above. For example, " 45 " trims to 45, while "4a" or "" becomes -1 and is refused.
    const int n = decimal.match(digits).hasMatch() ? digits.toInt() : -1;
    if (n < first || n > last)
        throw CliFailure{QStringLiteral("%1 '%2' is not a number in %3..%4")
                             .arg(what, text)
                             .arg(first)
                             .arg(last),
                         kExitBadData};
    return n;
}

CommandArguments ParseCommandArguments(const QStringList& words, const QStringList& valueOptions,
                                       const QStringList& flagOptions) {
    CommandArguments arguments;
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        // A word without the leading "--", even "-x" or an empty word, counts as positional.
        if (!word.startsWith(QLatin1String("--"))) {
            arguments.positional << word;
        } else if (flagOptions.contains(word)) {
            arguments.flags.insert(word);
        } else if (valueOptions.contains(word)) {
            if (i + 1 == words.size())
                refuse(QStringLiteral("%1 needs a value").arg(word));
            // The next word is taken as the value even when it starts with "--". A repeated option
            // keeps only its last value.
            arguments.values.insert(word, words[++i]);
        } else {
            refuse(QStringLiteral("unknown option %1").arg(word));
        }
    }
    return arguments;
}

FloorTicks ParseFloors(const QString& text) {
    FloorTicks floors{};
    // "1-40,45" splits into the parts "1-40" and "45". A lone number splits into one end, so first
    // and last are both 45. Empty text gives one empty part, which FieldNumber refuses.
    for (const QString& part : text.split(u',')) {
        const QStringList ends = part.split(u'-');
        if (ends.size() > 2)
            refuse(QStringLiteral("floor range %1 is not FIRST-LAST").arg(part));
        const int first = FieldNumber(ends.first(), 1, kFloorCount, QStringLiteral("floor"));
        const int last = FieldNumber(ends.last(), 1, kFloorCount, QStringLiteral("floor"));
        if (last < first)
            refuse(QStringLiteral("floor range %1 runs backwards").arg(part));
        // Floor n ticks box n-1, and overlapping parts simply tick a box again.
        for (int floor = first; floor <= last; ++floor)
            floors[floor - 1] = true;
    }
    return floors;
}

WeekdayTicks ParseDays(const QString& text) {
    static const QStringList kSundayFirst{"sun", "sat", "fri", "thu", "wed", "tue", "mon"};
    WeekdayTicks days{};
    for (const QString& day : text.split(u',')) {
        // The day is trimmed and lower-cased first, so " Mon" finds box 6 in this list's order.
        const int box = kSundayFirst.indexOf(day.trimmed().toLower());
        if (box < 0)
            refuse(QStringLiteral("unknown day %1 (use sun,sat,fri,thu,wed,tue,mon)").arg(day));
        days[box] = true;
    }
    return days;
}

ClearCardItems ParseClearItems(const QString& text) {
    ClearCardItems items{};
    for (const QString& item : text.split(u','))
        items[FieldNumber(item, 1, int(items.size()), QStringLiteral("item")) - 1] = true;
    return items;
}

QDateTime ParseClock(const QString& text) {
    const QDateTime clock =
        QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // A text that does not follow the format is a usage error. A readable clock whose year is out
    // of range, such as "1999/12/31 23:59:59", is bad data instead.
    if (!clock.isValid())
        refuse(QStringLiteral("clock %1 is not YYYY/MM/DD HH:MM:SS").arg(text));
    const int year = clock.date().year();
    if (year < kFirstCardYear || year > kLastCardYear)
        throw CliFailure{QStringLiteral("clock year %1 is not in %2..%3")
                             .arg(year)
                             .arg(kFirstCardYear)
                             .arg(kLastCardYear),
                         kExitBadData};
    return clock;
}

} // namespace corvanta
