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

    CardStore& m_db;
    QStringList m_taken;
};

} // namespace corvanta
