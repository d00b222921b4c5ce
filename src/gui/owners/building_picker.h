#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace corvanta {

class FloorBoxes;
class TDM4;

// A building of `controlinfo` with the floors to allow in it, for an owner's
// free slot. Offers every building the owner does not have yet.
class BuildingPicker : public QDialog {
    Q_OBJECT

public:
    BuildingPicker(TDM4& db, const QString& className, const QString& caption, QWidget* parent);

    // The owner's buildings, left out of the list when the picker opens next.
    void setTakenNames(const QStringList& names) { m_taken = names; }

signals:
    void buildingChosen(const QString& name, const QString& floors);

protected:
    void showEvent(QShowEvent* event) override;
    QListWidget* m_buildings;
    FloorBoxes* m_floors;

private:
    void add();

    TDM4& m_db;
    QStringList m_taken;
};

// "选择设备": the building picker of the add-owner window.
class TfloorsetForm : public BuildingPicker {
    Q_OBJECT

public:
    TfloorsetForm(TDM4& db, QWidget* parent);
};

// "添加楼宇及设置楼层": the building picker of the modify-owner window; choosing
// another building starts its floors afresh.
class TaddmlyForm1 : public BuildingPicker {
    Q_OBJECT

public:
    TaddmlyForm1(TDM4& db, QWidget* parent);
};

} // namespace corvanta
