#pragma once

#include <QDate>
#include <QString>

namespace corvanta {

// A log's rows from one day to another as bounds of their stored times, which
// are written so that text order is time order: at or after from, before
// before. An invalid date leaves its end open.
struct LogTimeRange {
    QString from;
    QString before;
};

LogTimeRange LogTimeRangeOf(const QDate& from, const QDate& to);

} // namespace corvanta
