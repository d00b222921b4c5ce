#include "gui/card_commands/clear_card_tab.h"

#include "gui/widgets/tab_widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

ClearCardTab::ClearCardTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clearCardTab"));
    QGroupBox* group = makePanel(this, QStringLiteral("clearCardGroup"), QStringLiteral("清零卡"));
    QGroupBox* items =
        makePanel(group, QStringLiteral("clearItemsPanel"), QStringLiteral("功能项"));
    auto* itemLayout = new QVBoxLayout(items);
    const QStringList captions{"清除定时管控卡1信息", "清除定时管控卡2信息", "清除业主黑名单信息",
                               "清除物业黑名单信息", "所有楼层取消开放"};
    for (int box = 0; box < captions.size(); ++box)
        itemLayout->addWidget(
            makeCheckBox(items, QStringLiteral("Crb%1").arg(box + 1), captions.at(box)));

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(items);
    groupLayout->addWidget(
        makeButton(group, QStringLiteral("makeClearCardButton"), QStringLiteral("制作清零卡")), 0,
        Qt::AlignLeft);
    groupLayout->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
}

} // namespace corvanta
