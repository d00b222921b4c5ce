#pragma once

class QWidget;

namespace corvanta {

class CardStore;

// What the desk tells once, over its main window as soon as that is up: a
// database that can be looked at but not changed, owners or property cards
// whose card numbers are one number written differently, and buildings that
// share a device number.
void showStartupNotices(QWidget* window, const CardStore& db);

} // namespace corvanta
