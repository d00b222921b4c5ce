#include "gui/owners/owner_building_list.h"

#include "core/base/floor_list.h"
#include "gui/widgets/subtitle_delegate.h"

#include <QListWidget>

namespace corvanta {

namespace {

void setFloors(QListWidgetItem* entry, const QString& floors) {
    const QString list = floorListFromFlags(floors);
    entry->setData(kSubtitleRole, list);
    entry->setToolTip(list);
}

} // namespace

QListWidget* makeOwnerBuildingList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("kzqListView"));
    // Entries side by side as icons stand, but each as wide as its floor list:
    // an icon view would cut a long list off at the icon's width.
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSpacing(6);
    showSubtitles(list);
    return list;
}

QStringList buildingNamesIn(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

void addBuildingEntry(QListWidget* list, const QString& name, const QString& floors) {
    setFloors(new QListWidgetItem(name, list), floors);
}

void showBuildingFloors(QListWidget* list, const QString& name, const QString& floors) {
    for (QListWidgetItem* entry : list->findItems(name, Qt::MatchExactly))
        setFloors(entry, floors);
}

} // namespace corvanta
