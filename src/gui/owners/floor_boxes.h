#pragma once

#include <QListWidget>

namespace corvanta {

// The 80 floor boxes "第01层" .. "第80层" in five columns; box n-1 is floor n.
class FloorBoxes : public QListWidget {
    Q_OBJECT

public:
    explicit FloorBoxes(QWidget* parent);

    // 80 flags, "1" for a checked box.
    QString floors() const;
    // Checks box n-1 exactly when character n is "1"; missing characters uncheck.
    void setFloors(const QString& floors);
    void uncheckAll() { setFloors(QString()); }
    // Checks floors first..last (from 1, either way round); the others stay.
    void checkRange(int first, int last);
    bool anyChecked() const;
};

} // namespace corvanta
