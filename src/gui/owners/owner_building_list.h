#pragma once

#include <QStringList>

class QListWidget;
class QWidget;

namespace corvanta {

// `kzqListView` of the add and modify owner windows: one icon entry per
// building of the owner, captioned with its name.
QListWidget* makeOwnerBuildingList(QWidget* parent);
QStringList buildingNamesIn(const QListWidget* list);

} // namespace corvanta
