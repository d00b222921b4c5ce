/*
 * A wrapping list of checkable floor boxes with no selection. Their check states travel as a
 * string with one '0' or '1' per box, in box order. setFloors, checkRange and anyChecked all read
 * or write that same order.
 */
#include "gui/owners/floor_boxes.h"

#include "core/base/building_slots.h"

#include <algorithm>

namespace corvanta {

FloorBoxes::FloorBoxes(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("lc"));
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    for (int floor = 1; floor <= kFloorCount; ++floor) {
        auto* item =
            new QListWidgetItem(QStringLiteral("第%1层").arg(floor, 2, 10, QLatin1Char('0')), this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The cell is sized from the widest label plus room for the check box, so every label fits the
    // grid.
    const QSize cell(fontMetrics().horizontalAdvance(QStringLiteral("第80层")) + 36,
                     fontMetrics().height() + 6);
    setGridSize(cell);
    // All 80 boxes in sight: sixteen rows of five.
    setMinimumSize(cell.width() * 5 + 24, cell.height() * 16 + 8);
}

QString FloorBoxes::floors() const {
    QString flags;
    // With only floors 1 and 3 checked, the string begins "101" and the rest is '0'.
    for (int box = 0; box < count(); ++box)
        flags += item(box)->checkState() == Qt::Checked ? u'1' : u'0';
    return flags;
}

void FloorBoxes::setFloors(const QString& floors) {
    for (int box = 0; box < count(); ++box)
        item(box)->setCheckState(box < floors.size() && floors.at(box) == u'1' ? Qt::Checked
                                                                               : Qt::Unchecked);
}

void FloorBoxes::checkRange(int first, int last) {
    // The ends may come in either order: checkRange(5, 3) checks floors 3 to 5.
    if (first > last)
        std::swap(first, last);
    // The ends are clamped to 1..count(), so checkRange(0, 99) checks every box and never indexes
    // past the list.
    for (int floor = std::max(first, 1); floor <= std::min(last, count()); ++floor)
        item(floor - 1)->setCheckState(Qt::Checked);
}

bool FloorBoxes::anyChecked() const {
    return floors().contains(u'1');
}

} // namespace corvanta
