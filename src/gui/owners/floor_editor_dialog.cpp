/*
 * A modal wrapper around a FloorPanel. The caller loads a flag string with setFloors, opens the
 * dialog, and after "设置" reads floors() back. Both buttons only accept or reject, so the caller
 * decides what the result means.
 */
#include "gui/owners/floor_editor_dialog.h"

#include "gui/owners/floor_boxes.h"
#include "gui/owners/floor_panel.h"
#include "gui/widgets/tab_widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

FloorEditorDialog::FloorEditorDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TModlcForm"));
    setWindowTitle(QStringLiteral("修改楼层"));
    setModal(true);

    auto* floorPanel = new FloorPanel(this);
    m_floors = floorPanel->boxes();

    auto* setButton = new QPushButton(QStringLiteral("设置"), this);
    setButton->setObjectName(QStringLiteral("setButton"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // "设置" accepts without any check, so a string with no checked floor is a valid result here.
    connect(setButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    QHBoxLayout* buttons = makeButtonRow({setButton, cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(floorPanel);
    layout->addLayout(buttons);
}

void FloorEditorDialog::setFloors(const QString& floors) {
    m_floors->setFloors(floors);
}

QString FloorEditorDialog::floors() const {
    return m_floors->floors();
}

} // namespace corvanta
