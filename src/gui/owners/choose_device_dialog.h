#pragma once

#include "gui/owners/building_picker.h"

namespace corvanta {

// "选择设备": the building picker of the add-owner window.
class ChooseDeviceDialog : public BuildingPicker {
    Q_OBJECT

public:
    ChooseDeviceDialog(CardStore& db, QWidget* parent);
};

} // namespace corvanta
