#pragma once

#include <QLabel>

namespace corvanta {

// A line of text that may be longer than its room (a path, an address): drawn
// whole when it fits, else with its middle left out, so both ends still say
// which it is; the whole text is its tip. It asks for room to show all of it
// and gives way down to a short stub.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvanta
