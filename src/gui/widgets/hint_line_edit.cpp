#include "gui/widgets/hint_line_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace corvanta {

HintLineEdit::HintLineEdit(const QString& hint, QWidget* parent)
    : QLineEdit(hint, parent), m_hint(hint) {}

void HintLineEdit::maskTyping() {
    const auto showAsTyped = [this] {
        setEchoMode(holdsHint() || text().isEmpty() ? Normal : Password);
    };
    connect(this, &QLineEdit::textChanged, this, showAsTyped);
    showAsTyped();
}

void HintLineEdit::mousePressEvent(QMouseEvent* event) {
    if (holdsHint())
        clear();
    QLineEdit::mousePressEvent(event);
}

// The hint is longer than what the box accepts, so a key typed behind it
// would be refused: the hint gives way to whatever is typed or erased.
void HintLineEdit::keyPressEvent(QKeyEvent* event) {
    const bool edits = !event->text().isEmpty() && event->text().at(0).isPrint();
    const bool erases = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (holdsHint() && !isReadOnly() && (edits || erases) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        clear();
    QLineEdit::keyPressEvent(event);
}

void HintLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (holdsHint() &&
        (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
        selectAll();
}

void HintLineEdit::focusOutEvent(QFocusEvent* event) {
    // A box left by the keyboard shows its hint again, as one left by the mouse does.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        putHintBackIfEmpty();
    QLineEdit::focusOutEvent(event);
}

void HintLineEdit::leaveEvent(QEvent* event) {
    putHintBackIfEmpty();
    QLineEdit::leaveEvent(event);
}

void HintLineEdit::putHintBackIfEmpty() {
    if (text().isEmpty())
        setText(m_hint);
}

} // namespace corvanta
