#pragma once

#include <QStringList>

class QListWidget;
class QWidget;

namespace corvanta {

// `kzqListView` of the add and modify owner windows: one entry per building
// of the owner, side by side, captioned with its name, its floors below as a
// list such as 1-5,8,80.
QListWidget* makeOwnerBuildingList(QWidget* parent);
QStringList buildingNamesIn(const QListWidget* list);
// An entry for the building with its 80 floor flags.
void addBuildingEntry(QListWidget* list, const QString& name, const QString& floors);
// The entry of the building, if listed, shows these floors from now on.
void showBuildingFloors(QListWidget* list, const QString& name, const QString& floors);

} // namespace corvanta
