#pragma once

#include "gui/owners/building_picker.h"

namespace corvanta {

// "添加楼宇及设置楼层": the building picker of the modify-owner window; choosing
// another building starts its floors afresh.
class AddBuildingFloorsDialog : public BuildingPicker {
    Q_OBJECT

public:
    AddBuildingFloorsDialog(CardStore& db, QWidget* parent);
};

} // namespace corvanta
