#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QPushButton;

namespace corvanta {

class CardRunner;

// Tab 7 "清零卡": the five items a clear card wipes, `Crb1` to `Crb5`, and the
// command that makes the card. The ticks stay after a card is made.
class ClearCardTab : public QWidget {
    Q_OBJECT

public:
    explicit ClearCardTab(CardRunner& runner, QWidget* parent = nullptr);

private:
    void makeCard();

    CardRunner& m_runner;
    std::array<QCheckBox*, 5> m_items{};
    QPushButton* m_make;
};

} // namespace corvanta
