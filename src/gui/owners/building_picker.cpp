/*
 * A modal dialog for choosing one building and its floors. It lists the store's buildings beside a
 * FloorPanel. openForOwner checks that the owner still has a free slot and records the names the
 * owner already holds before it opens the dialog. showEvent then fills the list without those
 * names. add requires a selected building and at least one checked floor, then emits
 * buildingChosen with the floors' flag string. Subclasses supply only the object name and the
 * caption.
 */
#include "gui/owners/building_picker.h"

#include "core/base/record_limits.h"
#include "core/records/list_entries.h"
#include "gui/owners/floor_boxes.h"
#include "gui/owners/floor_panel.h"
#include "gui/owners/owner_building_list.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace corvanta {

BuildingPicker::BuildingPicker(CardStore& db, const QString& className, const QString& caption,
                               QWidget* parent)
    : QDialog(parent), m_db(db) {
    setObjectName(className);
    setWindowTitle(caption);
    setModal(true);

    auto* buildingPanel = new QGroupBox(QStringLiteral("楼宇列表"), this);
    m_buildings = new QListWidget(buildingPanel);
    m_buildings->setObjectName(QStringLiteral("devinfolist"));
    // Names cannot be edited in place, so the name emitted is exactly the one read from the store.
    m_buildings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(buildingPanel))->addWidget(m_buildings);

    auto* floorPanel = new FloorPanel(this);
    // The floors are read from the panel's own boxes, so every quick-tick button on the panel
    // affects what add emits.
    m_floors = floorPanel->boxes();

    auto* addButton = new QPushButton(QStringLiteral("添加"), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(addButton, &QPushButton::clicked, this, &BuildingPicker::add);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* panels = new QHBoxLayout;
    panels->addWidget(buildingPanel);
    panels->addWidget(floorPanel, 1);
    QHBoxLayout* buttons = makeButtonRow({addButton, cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addLayout(buttons);
}

void BuildingPicker::openForOwner(QWidget* window, const QListWidget* ownerBuildings) {
    // A full list is refused before the picker opens, so buildingChosen never brings a building
    // for which there is no free slot.
    if (ownerBuildings->count() >= kBuildingSlots) {
        MessageBox::warning(window, QStringLiteral("不能再添加楼宇,个数已达到上限值!"));
        return;
    }
    // m_taken has to be set before open(), because the showEvent that open() triggers filters the
    // list with it.
    m_taken = buildingNamesIn(ownerBuildings);
    open();
}

void BuildingPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    // Every real opening rebuilds the list and unchecks all floors, so nothing from the last
    // choice carries over.
    m_buildings->clear();
    m_floors->uncheckAll();
    guardStore(this, [&] {
        for (const QString& name : deviceNames(m_db))
            if (!m_taken.contains(name))
                m_buildings->addItem(name);
    });
}

void BuildingPicker::add() {
    const QList<QListWidgetItem*> selected = m_buildings->selectedItems();
    if (selected.isEmpty()) {
        MessageBox::warning(this, QStringLiteral("请选中对应楼宇!"));
        return;
    }
    const QString name = selected.first()->text();
    // An empty name is ignored without any message.
    if (name.isEmpty())
        return;
    if (!m_floors->anyChecked()) {
        MessageBox::warning(this, QStringLiteral("楼层不能为空,请添加!"));
        return;
    }
    // The signal is sent before the dialog closes, so the owner window places the building first.
    emit buildingChosen(name, m_floors->floors());
    accept();
}

} // namespace corvanta
