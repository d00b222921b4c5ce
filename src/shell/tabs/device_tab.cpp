/*
 * Builds the device tab: an icon list of device names on the left, with the search panel and a
 * column of command buttons on the right. fillDeviceList refills the list from the database; the
 * buttons are only given names here.
 */
#include "shell/tabs/device_tab.h"

#include "records/list_entries.h"
#include "shell/tabs/tab_widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

DeviceTab::DeviceTab(TDM4& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("deviceTab"));

    QGroupBox* listPanel =
        makePanel(this, QStringLiteral("devListPanel"), QStringLiteral("设备列表"));
    auto* devices = new QListWidget(listPanel);
    devices->setObjectName(QStringLiteral("devinfolist"));
    devices->setViewMode(QListView::IconMode);
    // Adjust lays the icons out again whenever the list is resized; Static keeps them from being
    // dragged.
    devices->setResizeMode(QListView::Adjust);
    devices->setMovement(QListView::Static);
    // Sorting keeps the names in order whatever order fillDeviceList adds them in.
    devices->setSortingEnabled(true);
    // No edit triggers, so a name cannot be changed in place.
    devices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->addWidget(devices);

    QGroupBox* searchPanel = makeSearchPanel(this, {QStringLiteral("dev"),
                                                    QStringLiteral("devseacbb"),
                                                    {"楼宇名称", "设备编号"},
                                                    QString(),
                                                    QStringLiteral("devseacon")});
    // With no condition preselected the box starts with no item chosen, so this text shows until
    // one is picked.
    searchPanel->findChild<QComboBox*>(QStringLiteral("devseacbb"))
        ->setPlaceholderText(QStringLiteral("设置卡编号"));

    QGroupBox* operations =
        makePanel(this, QStringLiteral("devOperationPanel"), QStringLiteral("操作面板"));
    auto* operationLayout = new QVBoxLayout(operations);
    operationLayout->addWidget(
        makeButton(operations, QStringLiteral("addDeviceButton"), QStringLiteral("添加设备")));
    operationLayout->addWidget(
        makeButton(operations, QStringLiteral("modifyDeviceButton"), QStringLiteral("修改设备")));
    operationLayout->addWidget(
        makeButton(operations, QStringLiteral("deleteDeviceButton"), QStringLiteral("删除设备")));
    operationLayout->addWidget(makeButton(operations, QStringLiteral("makeSettingCardButton"),
                                          QStringLiteral("制作设置卡")));
    operationLayout->addStretch();

    auto* side = new QVBoxLayout;
    side->addWidget(searchPanel);
    side->addWidget(operations, 1);
    // The list takes all spare width; the operations panel takes the side column's spare height.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(listPanel, 1);
    layout->addLayout(side);
}

void DeviceTab::fillDeviceList() {
    auto* devices = findChild<QListWidget*>(QStringLiteral("devinfolist"));
    // Clearing first makes each call replace the list rather than add to it.
    devices->clear();
    devices->addItems(deviceNames(m_db));
}

} // namespace corvanta
