/*
 * Emits clicked only when the left button is released inside the label. QLabel's own handling runs
 * first, and moving the pointer off the label before release cancels the click.
 */
#include "gui/widgets/clickable_label.h"

#include <QMouseEvent>

namespace corvanta {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace corvanta
