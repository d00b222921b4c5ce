#pragma once

#include <QWidget>

class QTreeWidget;

namespace corvanta {

class TDM4;

// Tab 3 "业主信息": the owner list `spSkinListViewYZ`, its search and the
// details of the selected owner.
class OwnerTab : public QWidget {
    Q_OBJECT

public:
    explicit OwnerTab(TDM4& db, QWidget* parent = nullptr);

    QTreeWidget* ownerList() const { return m_owners; }
    // Lists every `UserIcinfo` row and empties the details.
    void fillOwnerList();

private:
    TDM4& m_db;
    QTreeWidget* m_owners;
};

} // namespace corvanta
