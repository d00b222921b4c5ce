#pragma once

#include <QLineEdit>

namespace corvanta {

// A box that shows its hint as its own text: pressing a mouse button on it,
// or typing into it, clears the hint; leaving it empty puts the hint back.
// Tabbing into it selects the hint, so the first key replaces it. Commands
// read the text as it is, so an untouched box yields the hint.
class HintLineEdit : public QLineEdit {
    Q_OBJECT

public:
    HintLineEdit(const QString& hint, QWidget* parent = nullptr);

    const QString& hint() const { return m_hint; }
    void resetToHint() { setText(m_hint); }
    bool holdsHint() const { return text() == m_hint; }
    // A password box: the hint stays readable, what the operator types is masked.
    void maskTyping();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void putHintBackIfEmpty();

    QString m_hint;
};

} // namespace corvanta
