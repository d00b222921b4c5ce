#pragma once

#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace corvanta {

class TDM4;

// Tab 4 "物业卡": the property-card list `wuyelv`, its search and operations.
class PropertyTab : public QWidget {
    Q_OBJECT

public:
    explicit PropertyTab(TDM4& db, QWidget* parent = nullptr);

    QTreeWidget* propertyList() const { return m_cards; }
    // Lists every `wuyecard` row.
    void fillPropertyList();

private:
    TDM4& m_db;
    QTreeWidget* m_cards;
    QPushButton* m_add;
    QPushButton* m_modify;
    QPushButton* m_delete;
    QPushButton* m_makeCard;
    QPushButton* m_cancel;
};

} // namespace corvanta
