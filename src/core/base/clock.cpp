/*
 * Keeps a fixed moment in a function-local static; while it is valid, now() returns it instead of
 * the current time.
 */
#include "core/base/clock.h"

namespace corvanta {

namespace {
QDateTime& fixedMoment() {
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime Clock::now() {
    return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& moment) {
    fixedMoment() = moment;
}

void Clock::reset() {
    // An invalid QDateTime is what now() reads as "not fixed".
    fixedMoment() = QDateTime();
}

} // namespace corvanta
