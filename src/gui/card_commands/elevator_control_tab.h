#pragma once

#include <QWidget>

namespace corvanta {

// Tab 6 "电梯管控": the immediate and the timed floor-control card, each on
// its own inner tab with an 80-floor check list.
class ElevatorControlTab : public QWidget {
    Q_OBJECT

public:
    explicit ElevatorControlTab(QWidget* parent = nullptr);

private:
    QWidget* makeImmediatePage();
    QWidget* makeTimedPage();
};

} // namespace corvanta
