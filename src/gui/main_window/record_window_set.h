#pragma once

#include <QList>

class QDialog;
class QWidget;

namespace corvanta {

class TDM4;

// Creates the device and owner windows, hidden, and wires them to the device
// and owner tabs found in mainForm ("deviceTab", "ownerTab").
QList<QDialog*> createDeviceAndOwnerWindows(TDM4& db, QWidget* mainForm);

} // namespace corvanta
