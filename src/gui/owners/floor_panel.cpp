/*
 * Builds the "楼层设置" group box: the floor boxes, a row of quick-tick buttons, and a from/to range
 * of spin boxes with a "勾选" button. Every button acts only on m_boxes. All buttons except "清空" add
 * checks and never clear any, so several runs can be combined.
 */
#include "gui/owners/floor_panel.h"

#include "core/base/building_slots.h"
#include "gui/owners/floor_boxes.h"
#include "gui/widgets/tab_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QSpinBox* makeFloorSpin(QWidget* parent, const QString& objectName, int floor) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(objectName);
    // The spin range matches the boxes, so a range always names existing floors.
    spin->setRange(1, kFloorCount);
    spin->setValue(floor);
    return spin;
}

} // namespace

FloorPanel::FloorPanel(QWidget* parent) : QGroupBox(QStringLiteral("楼层设置"), parent) {
    setObjectName(QStringLiteral("floorPanel"));
    m_boxes = new FloorBoxes(this);
    // kHalf divides the floors into two halves; with 80 floors it is 40, which matches the "1-40"
    // and "41-80" captions.
    constexpr int kHalf = kFloorCount / 2;

    auto* quick = new QHBoxLayout;
    const auto addQuick = [&](const QString& objectName, const QString& caption, auto action) {
        QPushButton* button = makeButton(this, objectName, caption);
        // m_boxes is the connection's context, so the slots stop running once the boxes are
        // destroyed.
        connect(button, &QPushButton::clicked, m_boxes, action);
        quick->addWidget(button);
    };
    addQuick(QStringLiteral("allFloorsButton"), QStringLiteral("全选"),
             [this] { m_boxes->checkRange(1, kFloorCount); });
    addQuick(QStringLiteral("noFloorsButton"), QStringLiteral("清空"),
             [this] { m_boxes->uncheckAll(); });
    addQuick(QStringLiteral("lowFloorsButton"), QStringLiteral("1-40"),
             [this] { m_boxes->checkRange(1, kHalf); });
    addQuick(QStringLiteral("highFloorsButton"), QStringLiteral("41-80"),
             [this] { m_boxes->checkRange(kHalf + 1, kFloorCount); });
    quick->addStretch();

    QSpinBox* from = makeFloorSpin(this, QStringLiteral("floorRangeFrom"), 1);
    QSpinBox* to = makeFloorSpin(this, QStringLiteral("floorRangeTo"), kFloorCount);
    QPushButton* tickRange =
        makeButton(this, QStringLiteral("floorRangeButton"), QStringLiteral("勾选"));
    connect(tickRange, &QPushButton::clicked, m_boxes,
            [this, from, to] { m_boxes->checkRange(from->value(), to->value()); });
    auto* range = new QHBoxLayout;
    auto* fromLabel = new QLabel(QStringLiteral("从"), this);
    fromLabel->setBuddy(from);
    auto* toLabel = new QLabel(QStringLiteral("到"), this);
    toLabel->setBuddy(to);
    range->addWidget(fromLabel);
    range->addWidget(from);
    range->addWidget(toLabel);
    range->addWidget(to);
    range->addWidget(new QLabel(QStringLiteral("层"), this));
    range->addWidget(tickRange);
    range->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_boxes, 1);
    layout->addLayout(quick);
    layout->addLayout(range);
}

} // namespace corvanta
