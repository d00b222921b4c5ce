/*
 * Builds the elevator floor-control tab with two pages, one for an immediate control card and one
 * for a timed one. Each page has its own floor check list, quick half selections, main-relay box
 * and make button. Each make button is registered with the shared CardRunner; on a click the
 * page's controls are read once into a state value, and the runner gets a builder that turns that
 * state and its settings into the card image. The timed page adds a start and end time, a weekday
 * list and a choice between setting and releasing.
 */
#include "gui/card_commands/elevator_control_tab.h"

#include "core/cards/immediate_control_card.h"
#include "core/cards/timed_control_card.h"
#include "gui/card_runner/card_runner.h"
#include "gui/widgets/tab_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The quick selections split the floors at this index: the first box covers rows 0 to kHalf-1, the
// second rows kHalf to 2*kHalf-1.
constexpr int kHalf = kFloorCount / 2;

// One form is used to show, parse and return times, so a time read back from an entry comes out in
// the same form it was set in.
const QString kTimeForm = QStringLiteral("HH:mm:ss");

// A time editor rather than a masked text: an hour past 23 or a minute past 59
// cannot be typed, so no card command meets a time it cannot read.
QTimeEdit* makeTimeEntry(QWidget* parent, const QString& objectName, const QString& initial) {
    // The initial text is parsed with the same form the entry shows.
    auto* entry = new QTimeEdit(QTime::fromString(initial, kTimeForm), parent);
    entry->setObjectName(objectName);
    entry->setDisplayFormat(kTimeForm);
    entry->setMaximumWidth(90);
    return entry;
}

// Box i of the list becomes ticks[i]; entries past N are ignored, and places past the list's count
// stay false.
template <std::size_t N> std::array<bool, N> ticksOf(const QListWidget* list) {
    std::array<bool, N> ticks{};
    for (int box = 0; box < int(N) && box < list->count(); ++box)
        ticks[box] = list->item(box)->checkState() == Qt::Checked;
    return ticks;
}

// Ticking a quick selection ticks its half, unticking unticks it; the other
// half is left alone.
void tickHalf(QListWidget* list, int first, bool ticked) {
    // Rows past the list's count are skipped, so a short list does not run off its end.
    for (int box = first; box < first + kHalf && box < list->count(); ++box)
        list->item(box)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

ElevatorControlTab::ElevatorControlTab(CardRunner& runner, QWidget* parent)
    : QWidget(parent), m_runner(runner) {
    setObjectName(QStringLiteral("elevatorControlTab"));
    QGroupBox* panel =
        makePanel(this, QStringLiteral("floorControlPanel"), QStringLiteral("电梯楼层管控"));
    m_pages = new QTabWidget(panel);
    m_pages->setObjectName(QStringLiteral("floorControlTabs"));
    // The pages are built first because they create the two make buttons that are registered and
    // connected below.
    m_pages->addTab(makeImmediatePage(), QStringLiteral("立即管控卡"));
    m_pages->addTab(makeTimedPage(), QStringLiteral("定时管控卡"));
    (new QVBoxLayout(panel))->addWidget(m_pages);
    (new QVBoxLayout(this))->addWidget(panel);

    m_runner.addCardControl(m_makeImmediate);
    m_runner.addCardControl(m_makeTimed);
    connect(m_makeImmediate, &QPushButton::clicked, this, &ElevatorControlTab::makeImmediateCard);
    connect(m_makeTimed, &QPushButton::clicked, this, &ElevatorControlTab::makeTimedCard);
}

ElevatorControlTab::FloorSelection ElevatorControlTab::makeFloorSelection(QWidget* parent,
                                                                          const QString& listName,
                                                                          const QString& lowName,
                                                                          const QString& highName) {
    QGroupBox* panel =
        makePanel(parent, listName + QStringLiteral("Panel"), QStringLiteral("楼层选择"));
    QListWidget* list = makeCheckList(panel, listName, floorCaptions(), 10);
    QCheckBox* low = makeCheckBox(panel, lowName, QStringLiteral("1-40层"));
    QCheckBox* high = makeCheckBox(panel, highName, QStringLiteral("41-80层"));
    // The list is the context of each connection, so the connection goes when the list does;
    // unticking a quick box unticks its whole half, including boxes ticked one by one.
    connect(low, &QCheckBox::toggled, list, [list](bool on) { tickHalf(list, 0, on); });
    connect(high, &QCheckBox::toggled, list, [list](bool on) { tickHalf(list, kHalf, on); });
    auto* layout = new QGridLayout(panel);
    // The list spans all three columns; the empty third column takes the stretch so the two boxes
    // keep to the left.
    layout->addWidget(list, 0, 0, 1, 3);
    layout->addWidget(low, 1, 0);
    layout->addWidget(high, 1, 1);
    layout->setColumnStretch(2, 1);
    return {panel, list};
}

QWidget* ElevatorControlTab::makeImmediatePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("immediateControlPage"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(
        QStringLiteral("注：勾选的楼层为开放楼层，未勾选的楼层为受控楼层，该卡所有楼宇可用"),
        page));
    const FloorSelection floors =
        makeFloorSelection(page, QStringLiteral("ljlc"), QStringLiteral("spSkinCheckRadioBox1"),
                           QStringLiteral("spSkinCheckRadioBox2"));
    m_openFloors = floors.list;
    layout->addWidget(floors.panel, 1);
    auto* bottom = new QHBoxLayout;
    m_mainRelay = makeCheckBox(page, QStringLiteral("mainfloor"), QStringLiteral("主继电器"));
    bottom->addWidget(m_mainRelay);
    bottom->addStretch();
    m_makeImmediate =
        makeButton(page, QStringLiteral("makeImmediateCardButton"), QStringLiteral("制作管控卡"));
    bottom->addWidget(m_makeImmediate);
    layout->addLayout(bottom);
    return page;
}

QWidget* ElevatorControlTab::makeTimedPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("timedControlPage"));

    QGroupBox* window =
        makePanel(page, QStringLiteral("weekTimeGroup"), QStringLiteral("星期和时段设置"));
    m_set = new QRadioButton(QStringLiteral("设置"), window);
    m_set->setObjectName(QStringLiteral("settrue"));
    m_release = new QRadioButton(QStringLiteral("解除设置"), window);
    m_release->setObjectName(QStringLiteral("setfalse"));
    // The group makes the two choices exclusive; neither is checked at first.
    auto* mode = new QButtonGroup(window);
    mode->addButton(m_set);
    mode->addButton(m_release);
    m_start = makeTimeEntry(window, QStringLiteral("Yzstime"), QStringLiteral("01:00:00"));
    m_end = makeTimeEntry(window, QStringLiteral("Yzetime"), QStringLiteral("23:59:00"));
    // The weekdays run from Sunday down to Monday, so index 0 of the ticks is Sunday and index 6
    // is Monday.
    m_weekdays =
        makeCheckList(window, QStringLiteral("Yzweek"),
                      {"星期日", "星期六", "星期五", "星期四", "星期三", "星期二", "星期一"}, 4);
    auto* windowLayout = new QGridLayout(window);
    windowLayout->addWidget(new QLabel(QStringLiteral("起始时间："), window), 0, 0);
    windowLayout->addWidget(m_start, 0, 1);
    windowLayout->addWidget(new QLabel(QStringLiteral("截止时间："), window), 1, 0);
    windowLayout->addWidget(m_end, 1, 1);
    windowLayout->addWidget(new QLabel(QStringLiteral("星期限制："), window), 0, 2);
    windowLayout->addWidget(m_weekdays, 0, 3, 2, 1);
    windowLayout->addWidget(m_set, 0, 4);
    windowLayout->addWidget(m_release, 1, 4);
    window->setMaximumHeight(110);
    // Tab reads the group as the eye does: the times, the days, then the choice.
    QWidget::setTabOrder(m_end, m_weekdays);
    QWidget::setTabOrder(m_weekdays, m_set);
    QWidget::setTabOrder(m_set, m_release);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(window);
    const FloorSelection floors = makeFloorSelection(
        page, QStringLiteral("lc"), QStringLiteral("allselect"), QStringLiteral("sel41"));
    m_timedFloors = floors.list;
    layout->addWidget(floors.panel, 1);
    auto* bottom = new QHBoxLayout;
    m_timedMainRelay = makeCheckBox(page, QStringLiteral("Tmainfloor"), QStringLiteral("主继电器"));
    bottom->addWidget(m_timedMainRelay);
    bottom->addStretch();
    m_makeTimed =
        makeButton(page, QStringLiteral("makeTimedCardButton"), QStringLiteral("制作定时管控卡"));
    bottom->addWidget(m_makeTimed);
    layout->addLayout(bottom);
    return page;
}

ImmediateControlState ElevatorControlTab::immediateState() const {
    ImmediateControlState state;
    state.openFloors = ticksOf<kFloorCount>(m_openFloors);
    state.mainRelay = m_mainRelay->isChecked();
    return state;
}

TimedControlState ElevatorControlTab::timedState() const {
    TimedControlState state;
    // With neither choice checked, state.mode keeps the value TimedControlState starts with.
    if (m_set->isChecked())
        state.mode = TimedControlState::Mode::Set;
    else if (m_release->isChecked())
        state.mode = TimedControlState::Mode::Release;
    state.weekdays = ticksOf<7>(m_weekdays);
    // Times leave as text in kTimeForm, for example 01:00:00 for the start's initial value.
    state.startTime = m_start->time().toString(kTimeForm);
    state.endTime = m_end->time().toString(kTimeForm);
    state.floors = ticksOf<kFloorCount>(m_timedFloors);
    return state;
}

void ElevatorControlTab::makeImmediateCard() {
    const ImmediateControlState state = immediateState();
    // The state is captured by value at the click; the runner supplies the settings when it builds
    // the image.
    m_runner.makeCard(CardCommand::ImmediateControlCard, [state](const CardSettings& info) {
        return BuildImmediateControlImage(info, state);
    });
}

void ElevatorControlTab::makeTimedCard() {
    const TimedControlState state = timedState();
    // As with the immediate card, later changes on the page do not reach a card already asked for.
    m_runner.makeCard(CardCommand::TimedControlCard, [state](const CardSettings& info) {
        return BuildTimedControlImage(info, state);
    });
}

} // namespace corvanta
