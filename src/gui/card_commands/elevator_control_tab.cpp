#include "gui/card_commands/elevator_control_tab.h"

#include "gui/widgets/tab_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The "楼层选择" panel with its floor check list and the two quick selections.
QGroupBox* makeFloorPanel(QWidget* parent, const QString& listName, const QString& lowName,
                          const QString& highName) {
    QGroupBox* panel =
        makePanel(parent, listName + QStringLiteral("Panel"), QStringLiteral("楼层选择"));
    auto* layout = new QGridLayout(panel);
    layout->addWidget(makeCheckList(panel, listName, floorCaptions(), 10), 0, 0, 1, 3);
    layout->addWidget(makeCheckBox(panel, lowName, QStringLiteral("1-40层")), 1, 0);
    layout->addWidget(makeCheckBox(panel, highName, QStringLiteral("41-80层")), 1, 1);
    layout->setColumnStretch(2, 1);
    return panel;
}

QLineEdit* makeTimeEntry(QWidget* parent, const QString& objectName, const QString& initial) {
    auto* entry = new QLineEdit(parent);
    entry->setObjectName(objectName);
    entry->setInputMask(QStringLiteral("09:00:00;_"));
    entry->setText(initial);
    entry->setMaximumWidth(90);
    return entry;
}

} // namespace

ElevatorControlTab::ElevatorControlTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("elevatorControlTab"));
    QGroupBox* panel =
        makePanel(this, QStringLiteral("floorControlPanel"), QStringLiteral("电梯楼层管控"));
    auto* pages = new QTabWidget(panel);
    pages->setObjectName(QStringLiteral("floorControlTabs"));
    pages->addTab(makeImmediatePage(), QStringLiteral("立即管控卡"));
    pages->addTab(makeTimedPage(), QStringLiteral("定时管控卡"));
    (new QVBoxLayout(panel))->addWidget(pages);
    (new QVBoxLayout(this))->addWidget(panel);
}

QWidget* ElevatorControlTab::makeImmediatePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("immediateControlPage"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(
        QStringLiteral("注：勾选的楼层为开放楼层，未勾选的楼层为受控楼层，该卡所有楼宇可用"),
        page));
    layout->addWidget(makeFloorPanel(page, QStringLiteral("ljlc"),
                                     QStringLiteral("spSkinCheckRadioBox1"),
                                     QStringLiteral("spSkinCheckRadioBox2")),
                      1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(makeCheckBox(page, QStringLiteral("mainfloor"), QStringLiteral("主继电器")));
    bottom->addStretch();
    bottom->addWidget(
        makeButton(page, QStringLiteral("makeImmediateCardButton"), QStringLiteral("制作管控卡")));
    layout->addLayout(bottom);
    return page;
}

QWidget* ElevatorControlTab::makeTimedPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("timedControlPage"));

    QGroupBox* window =
        makePanel(page, QStringLiteral("weekTimeGroup"), QStringLiteral("星期和时段设置"));
    auto* setOn = new QRadioButton(QStringLiteral("设置"), window);
    setOn->setObjectName(QStringLiteral("settrue"));
    auto* setOff = new QRadioButton(QStringLiteral("解除设置"), window);
    setOff->setObjectName(QStringLiteral("setfalse"));
    auto* mode = new QButtonGroup(window);
    mode->addButton(setOn);
    mode->addButton(setOff);
    auto* windowLayout = new QGridLayout(window);
    windowLayout->addWidget(new QLabel(QStringLiteral("起始时间："), window), 0, 0);
    windowLayout->addWidget(makeTimeEntry(window, QStringLiteral("Yzstime"), "01:00:00"), 0, 1);
    windowLayout->addWidget(new QLabel(QStringLiteral("截止时间："), window), 1, 0);
    windowLayout->addWidget(makeTimeEntry(window, QStringLiteral("Yzetime"), "23:59:00"), 1, 1);
    windowLayout->addWidget(new QLabel(QStringLiteral("星期限制："), window), 0, 2);
    windowLayout->addWidget(
        makeCheckList(window, QStringLiteral("Yzweek"),
                      {"星期日", "星期六", "星期五", "星期四", "星期三", "星期二", "星期一"}, 4),
        0, 3, 2, 1);
    windowLayout->addWidget(setOn, 0, 4);
    windowLayout->addWidget(setOff, 1, 4);
    window->setMaximumHeight(110);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(window);
    layout->addWidget(makeFloorPanel(page, QStringLiteral("lc"), QStringLiteral("allselect"),
                                     QStringLiteral("sel41")),
                      1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(makeCheckBox(page, QStringLiteral("Tmainfloor"), QStringLiteral("主继电器")));
    bottom->addStretch();
    bottom->addWidget(
        makeButton(page, QStringLiteral("makeTimedCardButton"), QStringLiteral("制作定时管控卡")));
    layout->addLayout(bottom);
    return page;
}

} // namespace corvanta
