#pragma once

#include <QDateTime>

namespace corvanta {

// "Now" for every rule and window. Tests fix it so dates written to records
// and cards are predictable.
class Clock {
public:
    static QDateTime now();
    static void setFixed(const QDateTime& moment);
    static void reset();
};

} // namespace corvanta
