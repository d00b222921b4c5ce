#pragma once

#include <QWidget>

namespace corvanta {

// Tab 7 "清零卡": the five items a clear card wipes, `Crb1` to `Crb5`.
class ClearCardTab : public QWidget {
    Q_OBJECT

public:
    explicit ClearCardTab(QWidget* parent = nullptr);
};

} // namespace corvanta
