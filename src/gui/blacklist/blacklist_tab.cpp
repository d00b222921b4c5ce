#include "gui/blacklist/blacklist_tab.h"

#include "core/records/list_entries.h"
#include "gui/widgets/tab_widgets.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QListWidget* makeOwnerCheckList(QWidget* parent, const QString& objectName) {
    auto* list = new QListWidget(parent);
    list->setObjectName(objectName);
    (new QVBoxLayout(parent))->addWidget(list);
    return list;
}

} // namespace

BlacklistTab::BlacklistTab(TDM4& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("blacklistTab"));

    QGroupBox* devicePanel =
        makePanel(this, QStringLiteral("kzqListPanel"), QStringLiteral("设备列表"));
    m_buildings =
        makeReportList(devicePanel, QStringLiteral("spSkinListViewKZQ"), {"设备编号", "楼宇名称"});
    (new QVBoxLayout(devicePanel))->addWidget(m_buildings);

    QGroupBox* ownerGroup =
        makePanel(this, QStringLiteral("kzqOwnerGroup"), QStringLiteral("业主列表"));
    m_inService = makeOwnerCheckList(ownerGroup, QStringLiteral("KZQYZlist"));
    QGroupBox* blacklistGroup =
        makePanel(this, QStringLiteral("kzqBlacklistGroup"), QStringLiteral("黑名单"));
    m_blacklisted = makeOwnerCheckList(blacklistGroup, QStringLiteral("KZQHMDlist"));

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(
        makeButton(this, QStringLiteral("addToBlacklistButton"), QStringLiteral("加入黑名单")));
    buttons->addWidget(
        makeButton(this, QStringLiteral("liftBlacklistButton"), QStringLiteral("取消注销状态")));
    buttons->addWidget(makeButton(this, QStringLiteral("makeBlacklistCardButton"),
                                  QStringLiteral("制作黑名单卡")));
    buttons->addStretch();

    const SearchPanel search = makeSearchPanel(this, {QStringLiteral("blacklist"),
                                                      QStringLiteral("HMDSearchtj"),
                                                      {"卡号", "姓名", "住址", "设备"},
                                                      QStringLiteral("姓名"),
                                                      QStringLiteral("HMDSearchCon")});

    auto* left = new QVBoxLayout;
    left->addWidget(devicePanel, 1);
    left->addWidget(search.panel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(ownerGroup, 1);
    layout->addLayout(buttons);
    layout->addWidget(blacklistGroup, 1);
}

void BlacklistTab::fillBuildingList() {
    m_inService->clear();
    m_blacklisted->clear();
    fillReportList(m_buildings, deviceEntries(m_db));
}

} // namespace corvanta
