/*
 * A BuildingPicker under its own object name and title, in which clicking a building clears every
 * floor box.
 */
#include "gui/owners/add_building_floors_dialog.h"

#include "gui/owners/floor_boxes.h"

#include <QListWidget>

namespace corvanta {

AddBuildingFloorsDialog::AddBuildingFloorsDialog(CardStore& db, QWidget* parent)
    : BuildingPicker(db, QStringLiteral("TaddmlyForm1"), QStringLiteral("添加楼宇及设置楼层"),
                     parent) {
    connect(m_buildings, &QListWidget::itemClicked, m_floors, &FloorBoxes::uncheckAll);
}

} // namespace corvanta
