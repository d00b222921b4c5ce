#pragma once

#include "core/records/building_slots.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QTabWidget;

namespace corvanta {

class OwnerInfoPage;
class TDM4;
class TModlcForm;
class TaddmlyForm1;

// "修改业主信息": the owner chosen on the tab with its buildings and floors. It
// keeps the slots as they are being edited and as they were read on opening.
class TModifyzinfoForm : public QDialog {
    Q_OBJECT

public:
    TModifyzinfoForm(TDM4& db, TaddmlyForm1* picker, TModlcForm* floorEditor, QWidget* parent);

    // The owner to show when the window opens next.
    void setCardNo(const QString& cardNo) { m_cardNo = cardNo; }

signals:
    // The changed owner's list entry: card number, name, address.
    void ownerModified(const QStringList& entry);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeFloorsTab();
    QString selectedBuilding() const;
    void addBuilding();
    void placeBuilding(const QString& name, const QString& floors);
    void editFloors();
    void floorsEdited(bool set);
    void deleteBuilding();
    void save();

    TDM4& m_db;
    TaddmlyForm1* m_picker;
    TModlcForm* m_floorEditor;
    QTabWidget* m_tabs;
    OwnerInfoPage* m_info;
    QListWidget* m_buildings;
    QString m_cardNo;
    // The owner this opening showed; a save writes that row and no other.
    QString m_openedCardNo;
    Tlsdev m_current;
    Tlsdev m_loaded;
    int m_editedSlot = -1;
};

} // namespace corvanta
