#pragma once

#include <QLabel>

namespace corvanta {

// A label that answers a click, for a notice that leads somewhere.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace corvanta
