#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QTimeEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace corvanta {

class CardRunner;
struct ImmediateControlState;
struct TimedControlState;

// Tab 6 "电梯管控": the immediate and the timed floor-control card, each on
// its own inner tab with an 80-floor check list. The ticks stay between cards;
// nothing of the tab is stored.
class ElevatorControlTab : public QWidget {
    Q_OBJECT

public:
    explicit ElevatorControlTab(CardRunner& runner, QWidget* parent = nullptr);

private:
    // An 80-floor check list with its "1-40层" and "41-80层" quick selections.
    struct FloorSelection {
        QGroupBox* panel;
        QListWidget* list;
    };
    FloorSelection makeFloorSelection(QWidget* parent, const QString& listName,
                                      const QString& lowName, const QString& highName);
    QWidget* makeImmediatePage();
    QWidget* makeTimedPage();
    ImmediateControlState immediateState() const;
    TimedControlState timedState() const;
    void makeImmediateCard();
    void makeTimedCard();

    CardRunner& m_runner;
    QTabWidget* m_pages;
    // "立即管控卡"
    QListWidget* m_openFloors = nullptr;
    QCheckBox* m_mainRelay = nullptr;
    QPushButton* m_makeImmediate = nullptr;
    // "定时管控卡"
    QTimeEdit* m_start = nullptr;
    QTimeEdit* m_end = nullptr;
    QListWidget* m_weekdays = nullptr;
    QRadioButton* m_set = nullptr;
    QRadioButton* m_release = nullptr;
    QListWidget* m_timedFloors = nullptr;
    // Shown as on the immediate page; the timed card has no place for it.
    QCheckBox* m_timedMainRelay = nullptr;
    QPushButton* m_makeTimed = nullptr;
};

} // namespace corvanta
