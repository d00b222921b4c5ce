#pragma once

#include <QGroupBox>

namespace corvanta {

class FloorBoxes;

// "楼层设置": the 80 floor boxes with quick ways to tick many at once: all,
// none, one half or the other, or any run "从 a 到 b 层". A range ticks its
// floors and leaves the others as they are, so runs can be put together.
class FloorPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit FloorPanel(QWidget* parent);

    FloorBoxes* boxes() const { return m_boxes; }

private:
    FloorBoxes* m_boxes;
};

} // namespace corvanta
