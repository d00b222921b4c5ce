/*
 * The add-owner window's picker, which differs only in object name and caption.
 */
#include "gui/owners/choose_device_dialog.h"

namespace corvanta {

ChooseDeviceDialog::ChooseDeviceDialog(CardStore& db, QWidget* parent)
    : BuildingPicker(db, QStringLiteral("TfloorsetForm"), QStringLiteral("选择设备"), parent) {}

} // namespace corvanta
