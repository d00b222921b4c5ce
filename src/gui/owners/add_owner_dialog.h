#pragma once

#include "core/base/building_slots.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QStackedWidget;

namespace corvanta {

class OwnerInfoPage;
class CardStore;
class ChooseDeviceDialog;

// "添加业主信息": page 1 the owner and the limits, page 2 the buildings and
// floors, chosen with the picker into the working copy `BuildingSlots`.
class AddOwnerDialog : public QDialog {
    Q_OBJECT

public:
    AddOwnerDialog(CardStore& db, ChooseDeviceDialog* picker, QWidget* parent);

signals:
    // The new owner's list entry: card number, name, address.
    void ownerAdded(const QStringList& entry);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeFloorsPage();
    void next();
    void addBuilding();
    void placeBuilding(const QString& name, const QString& floors);
    void deleteBuilding();
    void save();

    CardStore& m_db;
    ChooseDeviceDialog* m_picker;
    QStackedWidget* m_pages;
    OwnerInfoPage* m_info;
    QListWidget* m_buildings;
    BuildingSlots m_slots;
};

} // namespace corvanta
