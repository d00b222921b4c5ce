/*
 * Paints its text itself, cut in the middle to the width of its contents, and asks for a minimum
 * width that layouts can shrink it to.
 */
#include "gui/widgets/elided_label.h"

#include <QPainter>

namespace corvanta {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setToolTip(text);
}

QSize ElidedLabel::minimumSizeHint() const {
    // Twelve wide letters set the smallest width it accepts; the height stays QLabel's own.
    return {fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMM")),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect room = contentsRect();
    painter.drawText(room, int(alignment() | Qt::AlignVCenter),
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
}

} // namespace corvanta
