#pragma once

#include "core/base/card_settings.h"
#include "core/cards/shared_encodings.h"
#include "core/reader/card_image.h"

#include <QStringList>

namespace corvanta {

// The timed sub-tab. Times are texts of the form H:MM:SS.
struct TimedControlState {
    enum class Mode { NotChosen, Set, Release };
    Mode mode = Mode::NotChosen;
    WeekdayTicks weekdays{};
    QString startTime = QStringLiteral("01:00:00");
    QString endTime = QStringLiteral("23:59:00");
    FloorTicks floors{};
};

// The timed floor control card (type 05): mode in slot 0; weekday byte, window
// and the bitmap of the ticked floors in slot 1. Throws CardRefusal when
// neither "设置" nor "解除设置" is chosen, since the controller could not tell
// what to do; ConversionError for a time that does not parse.
CardImage BuildTimedControlImage(const CardSettings& info, const TimedControlState& state);

// Card line, weekdays (Sunday first), start and end time, floor lines.
QStringList DescribeTimedControlCard(const CardImage& image);

} // namespace corvanta
