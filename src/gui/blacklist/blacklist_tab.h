#pragma once

#include "core/records/blacklist_rules.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvanta {

class CardRunner;
class OwnerCheckList;
class CardStore;

// Tab 5 "黑名单": the building list `spSkinListViewKZQ`, the owners in service
// `KZQYZlist` and the blacklisted owners `KZQHMDlist` of the chosen building.
// The two owner lists are working copies: the owners' rows change only once a
// blacklist card for the building has been written.
class BlacklistTab : public QWidget {
    Q_OBJECT

public:
    BlacklistTab(CardStore& db, CardRunner& runner, QWidget* parent = nullptr);

    // Lists every `controlinfo` row and empties both owner lists.
    void fillBuildingList();
    // Reads the buildings again with the same one chosen, and its owners too
    // unless the operator has moved or searched them: those lists are his
    // work, which a card made from them checks against the stored rows anyway.
    void refreshLists();

    // Card numbers of a list as it stands, in list order.
    QStringList inServiceCardNos() const;
    QStringList blacklistedCardNos() const;

private:
    QTreeWidgetItem* selectedBuilding() const;
    void buildingChosen();
    void buildingClicked(QTreeWidgetItem* building);
    void splitOwnersOf(QTreeWidgetItem* building);
    void addToBlacklist();
    void liftFromBlacklist();
    void search();
    void showAll();
    void makeBlacklistCard();

    CardStore& m_db;
    CardRunner& m_runner;
    QTreeWidget* m_buildings;
    OwnerCheckList* m_inService;
    OwnerCheckList* m_blacklisted;
    QComboBox* m_condition;
    QLineEdit* m_searchText;
    QPushButton* m_makeCard;
    // The owners the lists show with the state they were read with: a card
    // made from lists another desk changed since asks again.
    ShownStates m_shownStates;
    // The change log's last row when the list read its rows: the card names
    // any change of the row after it.
    qint64 m_shownMark = 0;
    QTreeWidgetItem* m_justSplit = nullptr;
    // The owner lists show the chosen building's owners as read, untouched.
    bool m_ownersAsRead = false;
};

} // namespace corvanta
