#pragma once

#include <QLineEdit>

namespace corvanta {

// A box that shows its hint as its own text: pressing a mouse button on it
// clears the hint, leaving it empty puts the hint back. Commands read the text
// as it is, so an untouched box yields the hint.
class HintLineEdit : public QLineEdit {
    Q_OBJECT

public:
    HintLineEdit(const QString& hint, QWidget* parent = nullptr);

    const QString& hint() const { return m_hint; }
    void resetToHint() { setText(m_hint); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_hint;
};

} // namespace corvanta
