#pragma once

#include <QWidget>

class QListWidget;
class QTreeWidget;

namespace corvanta {

class TDM4;

// Tab 5 "黑名单": the building list `spSkinListViewKZQ`, the owners in service
// `KZQYZlist` and the blacklisted owners `KZQHMDlist` of the chosen building.
class BlacklistTab : public QWidget {
    Q_OBJECT

public:
    explicit BlacklistTab(TDM4& db, QWidget* parent = nullptr);

    // Lists every `controlinfo` row and empties both owner lists.
    void fillBuildingList();

private:
    TDM4& m_db;
    QTreeWidget* m_buildings;
    QListWidget* m_inService;
    QListWidget* m_blacklisted;
};

} // namespace corvanta
