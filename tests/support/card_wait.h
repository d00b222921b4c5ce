#pragma once

#include "gui/card_runner/card_runner.h"

#include <QTest>

namespace corvanta::test {

// Waits until the card work a click or a call started is over; false when it
// never ends. The bound only keeps a hung transfer from holding up the suite.
inline bool waitForTheCard(const CardRunner& runner) {
    return QTest::qWaitFor([&] { return !runner.isBusy(); }, 60000);
}

} // namespace corvanta::test
