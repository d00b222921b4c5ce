#pragma once

#include "core/base/record_limits.h"

#include <QString>
#include <QStringList>
#include <array>

namespace corvanta {

// The boxes of a floor check list, box n-1 for floor n.
using FloorTicks = std::array<bool, kFloorCount>;
// The boxes of a weekday check list in the system's order: Sunday, Saturday,
// Friday, Thursday, Wednesday, Tuesday, Monday.
using WeekdayTicks = std::array<bool, 7>;

// One flag character per floor: `set` for a ticked box, the other for an
// unticked one.
QString FloorFlags(const FloorTicks& ticks, QChar set);

// Ten bytes (20 digits) from up to 80 floor flags, character n-1 for floor n;
// floor 8j+1 is bit 0 of byte j. Missing flags are zero bits.
QString FloorBitmap(const QString& flags);

// The weekday byte (bit 0 Monday .. bit 6 Sunday) from seven flags in the
// system's order, Sunday first; a missing flag counts as not set.
QString WeekdayByte(const QString& sundayFirstFlags);
QString WeekdayFlags(const WeekdayTicks& ticks);

// Minute then hour of a time of day written H:MM:SS (or H:MM), two digits
// each. Throws ConversionError when the text is not a time of day.
QString TimeOfDayBytes(const QString& text);

// Whether bit `bit` of a byte given as two hex digits is set; an empty pair
// (a block that was not read) has no bits.
bool BitSet(const QString& pair, int bit);

// One "控制楼层：" line for every floor byte of block from firstByte on (ten
// bytes, floors 1 to 80) that has a floor set.
QStringList ControlledFloorLines(const QString& block, int firstByte);

} // namespace corvanta
