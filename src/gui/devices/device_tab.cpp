#include "gui/devices/device_tab.h"

#include "core/records/list_entries.h"
#include "gui/widgets/tab_widgets.h"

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
    devices->setResizeMode(QListView::Adjust);
    devices->setMovement(QListView::Static);
    devices->setSortingEnabled(true);
    devices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->addWidget(devices);

    QGroupBox* searchPanel = makeSearchPanel(this, {QStringLiteral("dev"),
                                                    QStringLiteral("devseacbb"),
                                                    {"楼宇名称", "设备编号"},
                                                    QString(),
                                                    QStringLiteral("devseacon")});
    searchPanel->findChild<QComboBox*>(QStringLiteral("devseacbb"))
        ->setPlaceholderText(QStringLiteral("设置卡编号"));

    QGroupBox* operations = makeOperationPanel(this, QStringLiteral("devOperationPanel"),
                                               {{"addDeviceButton", "添加设备"},
                                                {"modifyDeviceButton", "修改设备"},
                                                {"deleteDeviceButton", "删除设备"},
                                                {"makeSettingCardButton", "制作设置卡"}});
    arrangeListTab(this, listPanel, searchPanel, operations);
}

void DeviceTab::fillDeviceList() {
    auto* devices = findChild<QListWidget*>(QStringLiteral("devinfolist"));
    devices->clear();
    devices->addItems(deviceNames(m_db));
}

} // namespace corvanta
