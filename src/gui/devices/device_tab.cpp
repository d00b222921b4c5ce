/*
 * Shows the devices as an icon list. Each entry is captioned with the building name and carries
 * the device number twice: prefixed, as a subtitle, and bare, under kDeviceNoRole. Every full
 * rebuild goes through showDevices after recording the change-log mark that a later delete checks
 * other desks' edits against. m_shownSearch remembers which search the list shows, so refreshList
 * can repeat it. Add and modify results arrive by signal from the windows handed over in
 * useWindows, and they patch single entries without reading the database again.
 */
#include "gui/devices/device_tab.h"

#include "core/records/device_rules.h"
#include "core/records/list_entries.h"
#include "core/records/other_desk_edits.h"
#include "core/store/tables/device_table.h"
#include "gui/card_runner/card_runner.h"
#include "gui/devices/add_device_dialog.h"
#include "gui/devices/modify_device_dialog.h"
#include "gui/devices/setting_card_dialog.h"
#include "gui/transfer/data_commands.h"
#include "gui/widgets/list_place.h"
#include "gui/widgets/other_desk_boxes.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/subtitle_delegate.h"
#include "gui/widgets/tab_widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>

namespace corvanta {

namespace {

// The number as the entry shows it, for a delete to hold against the stored one.
constexpr int kDeviceNoRole = kSubtitleRole + 1;

// Only the subtitle carries the label; the bare number under kDeviceNoRole is what a delete
// compares with the stored row.
void showDeviceNo(QStandardItem* entry, const QString& deviceNo) {
    entry->setData(QStringLiteral("设备编号：") + deviceNo, kSubtitleRole);
    entry->setData(deviceNo, kDeviceNoRole);
}

// An entry captioned with the building name, its device number below.
QStandardItem* deviceEntry(const QString& deviceNo, const QString& name) {
    auto* entry = new QStandardItem(name);
    entry->setEditable(false);
    showDeviceNo(entry, deviceNo);
    return entry;
}

} // namespace

DeviceTab::DeviceTab(CardStore& db, CardRunner& runner, QWidget* parent)
    : QWidget(parent), m_db(db), m_runner(runner) {
    setObjectName(QStringLiteral("deviceTab"));

    QGroupBox* listPanel =
        makePanel(this, QStringLiteral("devListPanel"), QStringLiteral("设备列表"));
    m_entries = new QStandardItemModel(this);
    m_devices = new QListView(listPanel);
    m_devices->setObjectName(QStringLiteral("devinfolist"));
    m_devices->setModel(m_entries);
    m_devices->setViewMode(QListView::IconMode);
    m_devices->setResizeMode(QListView::Adjust);
    m_devices->setMovement(QListView::Static);
    m_devices->setSpacing(8);
    showSubtitles(m_devices);
    m_devices->setSelectionMode(QAbstractItemView::SingleSelection);
    m_devices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->addWidget(m_devices);

    // The combo's first item selects search by building name; search treats any other text as
    // search by device number.
    const SearchPanel search = makeSearchPanel(this, {QStringLiteral("dev"),
                                                      QStringLiteral("devseacbb"),
                                                      {"楼宇名称", "设备编号"},
                                                      QString(),
                                                      QStringLiteral("devseacon")});
    m_condition = search.condition;
    m_condition->setPlaceholderText(QStringLiteral("设置卡编号"));
    m_searchText = search.text;

    m_add = makeButton(this, QStringLiteral("addDeviceButton"), QStringLiteral("添加设备"));
    m_modify = makeButton(this, QStringLiteral("modifyDeviceButton"), QStringLiteral("修改设备"));
    m_delete = makeButton(this, QStringLiteral("deleteDeviceButton"), QStringLiteral("删除设备"));
    m_makeSettingCard =
        makeButton(this, QStringLiteral("makeSettingCardButton"), QStringLiteral("制作设置卡"));
    m_export = makeButton(this, QStringLiteral("exportDevicesButton"), QStringLiteral("导出"));
    m_import = makeButton(this, QStringLiteral("importDevicesButton"), QStringLiteral("导入"));
    QGroupBox* operations =
        makeOperationPanel(this, QStringLiteral("devOperationPanel"),
                           {m_add, m_modify, m_delete, m_makeSettingCard, m_export, m_import});
    arrangeListTab(this, listPanel, search.panel, operations);

    connect(m_modify, &QPushButton::clicked, this, &DeviceTab::modifySelected);
    connect(m_delete, &QPushButton::clicked, this, &DeviceTab::deleteSelected);
    connect(m_makeSettingCard, &QPushButton::clicked, this, &DeviceTab::makeSettingCard);
    // Registered with the runner, so making a setting card is blocked during any card transfer.
    m_runner.addCardControl(m_makeSettingCard);
    connect(search.search, &QPushButton::clicked, this, &DeviceTab::search);
    connect(m_export, &QPushButton::clicked, this,
            [this] { exportTableToFile(this, m_db, TransferTable::Devices); });
    connect(m_import, &QPushButton::clicked, this, [this] {
        // The list is read again only when the import reports success, and it then shows every
        // device, dropping any search.
        if (importTableFromFile(this, m_db, TransferTable::Devices))
            guardStore(this, [this] { fillDeviceList(); });
    });
    connect(search.showAll, &QPushButton::clicked, this,
            [this] { guardStore(this, [this] { fillDeviceList(); }); });
}

void DeviceTab::useWindows(AddDeviceDialog* addDialog, ModifyDeviceDialog* modifyDialog,
                           SettingCardDialog* settingCardDialog) {
    m_addDialog = addDialog;
    m_modifyDialog = modifyDialog;
    m_settingCardDialog = settingCardDialog;
    // Whatever way the setting card window ends, the gauge is set back to 0.
    connect(m_settingCardDialog, &QDialog::finished, this, [this] { m_runner.setGauge(0); });
    connect(m_add, &QPushButton::clicked, m_addDialog, &QDialog::open);
    connect(m_addDialog, &AddDeviceDialog::deviceAdded, this, &DeviceTab::addDevice);
    connect(m_modifyDialog, &ModifyDeviceDialog::deviceModified, this, &DeviceTab::showNumber);
}

void DeviceTab::fillDeviceList() {
    // The mark is read before the rows, so a change landing between the two reads counts as after
    // the mark and is named at a delete.
    m_shownMark = shownMark(m_db);
    showDevices(deviceEntries(m_db));
    m_shownSearch.reset();
}

void DeviceTab::refreshList() {
    const ListPlace place(m_devices);
    m_shownMark = shownMark(m_db);
    // A repeated search that now finds nothing empties the list, whereas search keeps the old list
    // in that case.
    showDevices(m_shownSearch ? searchedDevices(m_shownSearch->first, m_shownSearch->second)
                              : deviceEntries(m_db));
    place.restore(m_devices);
}

void DeviceTab::showDevices(QList<QStringList> devices) {
    // Sorts on the name at index 1. The sort is stable, so equal names keep their source order.
    // Example: ("2","B"), ("1","A") shows A, then B.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const QStringList& a, const QStringList& b) { return a.at(1) < b.at(1); });
    m_entries->clear();
    for (const QStringList& device : devices)
        m_entries->appendRow(deviceEntry(device.at(0), device.at(1)));
}

// The entries stay sorted by their caption.
void DeviceTab::addDevice(const QString& deviceNo, const QString& name) {
    // Skips every entry whose caption is not greater than name, so a new entry goes after any
    // equal names. Example: with captions A and C and the name B, A is passed, C stops the loop,
    // and B goes in at row 1.
    int row = 0;
    while (row < m_entries->rowCount() && !(name < m_entries->item(row)->text()))
        ++row;
    m_entries->insertRow(row, deviceEntry(deviceNo, name));
}

void DeviceTab::showNumber(const QString& deviceNo, const QString& name) {
    // findItems matches captions exactly by default, so every entry with this building name gets
    // the new number.
    for (QStandardItem* entry : m_entries->findItems(name))
        showDeviceNo(entry, deviceNo);
}

int DeviceTab::selectedRow() const {
    const QModelIndexList selected = m_devices->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QString DeviceTab::selectedName() const {
    // With no selection the row is -1, the index is invalid and the name comes back empty.
    return m_entries->index(selectedRow(), 0).data().toString();
}

void DeviceTab::modifySelected() {
    // Also does nothing until useWindows has handed over the modify window.
    if (selectedRow() < 0 || !m_modifyDialog)
        return;
    m_modifyDialog->setBuildingName(selectedName());
    m_modifyDialog->open();
}

// Without a selected building there is no device to make the card for, and
// nothing happens.
void DeviceTab::makeSettingCard() {
    const QString name = selectedName();
    if (name.isEmpty() || !m_settingCardDialog)
        return;
    m_settingCardDialog->setBuildingName(name);
    m_settingCardDialog->open();
}

void DeviceTab::deleteSelected() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString question = QStringLiteral("确认要删除选中的设备信息吗?");
    if (!MessageBox::confirm(this, QStringLiteral("提示"), question))
        return;
    // The caption and the bare number are taken as shown, for the check against other desks' edits
    // made since m_shownMark.
    const QModelIndex entry = m_entries->index(row, 0);
    OtherDeskEdits changes;
    if (!guardStore(this, [&] {
            changes = deviceChangedSinceShown(m_db, m_shownMark, entry.data().toString(),
                                              entry.data(kDeviceNoRole).toString());
        }))
        return;
    // Names the number column in the operator's words; other column names show as they are stored.
    if (!confirmDespiteOtherDesks(this, changes, question, [](const QString& column) {
            return column == device_columns::kNumber ? QStringLiteral("设备编号") : column;
        }))
        return;
    bool deleted = false;
    if (!guardStore(this, [&] { deleted = deleteDevice(m_db, selectedName()); }))
        return;
    // A false result keeps the entry and reports a database fault.
    if (!deleted) {
        MessageBox::warning(this, QStringLiteral("未能删除设备,数据库数据出现异常!"));
        return;
    }
    // Nothing is selected afterwards, so a second "删除设备" needs a new choice.
    m_devices->selectionModel()->clear();
    m_entries->removeRows(row, 1);
    MessageBox::notice(this, QStringLiteral("删除设备成功!"));
}

void DeviceTab::search() {
    // A search needs a chosen condition and some text; otherwise nothing happens.
    if (m_condition->currentIndex() < 0 || m_searchText->text().isEmpty())
        return;
    const DeviceSearch condition = m_condition->currentText() == u"楼宇名称"
                                       ? DeviceSearch::ByBuildingName
                                       : DeviceSearch::ByDeviceNo;
    const QString text = m_searchText->text();
    guardStore(this, [&] {
        // The mark and the result are committed together, and only on a match, so a search that
        // finds nothing leaves the list and its mark matching each other.
        const qint64 mark = shownMark(m_db);
        const QList<QStringList> found = searchedDevices(condition, text);
        // No match leaves the list as it was.
        if (found.isEmpty())
            return;
        m_shownMark = mark;
        showDevices(found);
        m_shownSearch = {condition, text};
    });
}

QList<QStringList> DeviceTab::searchedDevices(DeviceSearch condition, const QString& text) const {
    // The search names one building, whose record is then loaded; if either step finds nothing,
    // the list is empty.
    if (const std::optional<QString> name = searchDevice(m_db, condition, text))
        if (const std::optional<DeviceFields> device = loadDevice(m_db, *name))
            return {{device->ControlNo, device->ControlName}};
    return {};
}

} // namespace corvanta
