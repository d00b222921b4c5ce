#pragma once

#include "core/base/building_slots.h"
#include "core/base/owner_record.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QListWidget;
class QTabWidget;

namespace corvanta {

class OwnerInfoPage;
class OpenedRowWatch;
class CardStore;
class FloorEditorDialog;
class AddBuildingFloorsDialog;

// "修改业主信息": the owner chosen on the tab with its buildings and floors. It
// keeps the slots as they are being edited and as they were read on opening.
class ModifyOwnerDialog : public QDialog {
    Q_OBJECT

public:
    ModifyOwnerDialog(CardStore& db, AddBuildingFloorsDialog* picker,
                      FloorEditorDialog* floorEditor, QWidget* parent);

    // The owner to show when the window opens next.
    void setCardNo(const QString& cardNo) { m_cardNo = cardNo; }
    // What it learns of the other desks' changes while it is open.
    OpenedRowWatch* rowWatch() const { return m_rowWatch; }

signals:
    // The changed owner's list entry: card number, name, address.
    void ownerModified(const QStringList& entry);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    QWidget* makeFloorsTab();
    QString selectedBuilding() const;
    void addBuilding();
    void placeBuilding(const QString& name, const QString& floors);
    void editFloors();
    void floorsEdited(bool set);
    void deleteBuilding();
    void save();

    CardStore& m_db;
    AddBuildingFloorsDialog* m_picker;
    FloorEditorDialog* m_floorEditor;
    QTabWidget* m_tabs;
    OwnerInfoPage* m_info;
    QListWidget* m_buildings;
    OpenedRowWatch* m_rowWatch;
    QString m_cardNo;
    // The owner this opening showed; a save writes that row and no other, and
    // keeps what other desks changed of it since.
    QString m_openedCardNo;
    std::optional<OwnerRecord> m_opened;
    BuildingSlots m_current;
    BuildingSlots m_loaded;
    int m_editedSlot = -1;
};

} // namespace corvanta
