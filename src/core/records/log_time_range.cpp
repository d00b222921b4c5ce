#include "core/records/log_time_range.h"

namespace corvanta {

LogTimeRange LogTimeRangeOf(const QDate& from, const QDate& to) {
    LogTimeRange range;
    if (from.isValid())
        range.from = from.toString(Qt::ISODate);
    // After the last day a date can be written with four digits there is
    // nothing to bound: that end is left open.
    const QDate dayAfter = to.addDays(1);
    if (to.isValid() && dayAfter.year() <= 9999)
        range.before = dayAfter.toString(Qt::ISODate);
    return range;
}

} // namespace corvanta
