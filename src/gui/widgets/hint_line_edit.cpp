#include "gui/widgets/hint_line_edit.h"

namespace corvanta {

HintLineEdit::HintLineEdit(const QString& hint, QWidget* parent)
    : QLineEdit(hint, parent), m_hint(hint) {}

void HintLineEdit::mousePressEvent(QMouseEvent* event) {
    if (text() == m_hint)
        clear();
    QLineEdit::mousePressEvent(event);
}

void HintLineEdit::leaveEvent(QEvent* event) {
    if (text().isEmpty())
        setText(m_hint);
    QLineEdit::leaveEvent(event);
}

} // namespace corvanta
