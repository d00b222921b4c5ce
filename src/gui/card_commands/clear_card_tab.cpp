/*
 * Builds the clear-card tab: five check boxes, one per item the card can wipe, and a make button
 * registered with the shared CardRunner. On a click the ticks are read and passed, by box index,
 * to BuildClearImage together with the settings the runner supplies.
 */
#include "gui/card_commands/clear_card_tab.h"

#include "core/cards/clear_card.h"
#include "gui/card_runner/card_runner.h"
#include "gui/widgets/tab_widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

ClearCardTab::ClearCardTab(CardRunner& runner, QWidget* parent)
    : QWidget(parent), m_runner(runner) {
    setObjectName(QStringLiteral("clearCardTab"));
    QGroupBox* group = makePanel(this, QStringLiteral("clearCardGroup"), QStringLiteral("清零卡"));
    QGroupBox* items =
        makePanel(group, QStringLiteral("clearItemsPanel"), QStringLiteral("功能项"));
    auto* itemLayout = new QVBoxLayout(items);
    itemLayout->setSpacing(14);
    const QStringList captions{"清除定时管控卡1信息", "清除定时管控卡2信息", "清除业主黑名单信息",
                               "清除物业黑名单信息", "所有楼层取消开放"};
    // The box count comes from m_items; the captions list must hold at least as many entries,
    // since at() is indexed by box, and the object names start from Crb1 for box 0.
    for (int box = 0; box < int(m_items.size()); ++box) {
        m_items[box] = makeCheckBox(items, QStringLiteral("Crb%1").arg(box + 1), captions.at(box));
        itemLayout->addWidget(m_items[box]);
    }

    m_make = makeButton(group, QStringLiteral("makeClearCardButton"), QStringLiteral("制作清零卡"));
    m_make->setMinimumWidth(160);
    m_runner.addCardControl(m_make);
    connect(m_make, &QPushButton::clicked, this, &ClearCardTab::makeCard);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(items);
    groupLayout->addSpacing(10);
    groupLayout->addWidget(m_make, 0, Qt::AlignRight);

    // Five boxes and a button: kept together in the middle of the tab rather
    // than stretched over it.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Stretches of 1, 2 and 1 give the group half the tab's width.
    row->addWidget(group, 2);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(2);
}

void ClearCardTab::makeCard() {
    // Zero-initialised, then filled box by box; the lambda copies it, so ticking after the click
    // does not change the card.
    ClearCardItems items{};
    for (int box = 0; box < int(m_items.size()); ++box)
        items[box] = m_items[box]->isChecked();
    m_runner.makeCard(CardCommand::ClearCard,
                      [items](const CardSettings& info) { return BuildClearImage(info, items); });
}

} // namespace corvanta
