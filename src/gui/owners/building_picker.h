#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace corvanta {

class FloorBoxes;
class CardStore;

// A building of `controlinfo` with the floors to allow in it, for an owner's
// free slot. Offers every building the owner does not have yet.
class BuildingPicker : public QDialog {
    Q_OBJECT

public:
    BuildingPicker(CardStore& db, const QString& className, const QString& caption,
                   QWidget* parent);

    // Opens for one more building of the owner listed in ownerBuildings,
    // leaving its buildings out; an owner with all the buildings it may have
    // is told so in window instead.
    void openForOwner(QWidget* window, const QListWidget* ownerBuildings);

signals:
    void buildingChosen(const QString& name, const QString& floors);

protected:
    void showEvent(QShowEvent* event) override;
    QListWidget* m_buildings;
    FloorBoxes* m_floors;

private:
    void add();

    CardStore& m_db;
    QStringList m_taken;
};

} // namespace corvanta
