#pragma once

#include <QDialog>

namespace corvanta {

class FloorBoxes;

// "修改楼层": the floors of one building of the owner being modified. "设置"
// accepts the boxes as they are, none checked included; "取消" rejects.
class FloorEditorDialog : public QDialog {
    Q_OBJECT

public:
    explicit FloorEditorDialog(QWidget* parent);

    void setFloors(const QString& floors);
    QString floors() const;

private:
    FloorBoxes* m_floors;
};

} // namespace corvanta
