/*
 * Wires the device tab's controls, found on the tab by object name through tabControl, to device
 * commands on the TDM4 store. The add button opens the add form directly, and the form's
 * deviceAdded signal appends an entry at the end of the list. Modify hands the selected name to
 * the modify form. Delete, search and show-all work on the list widget's items in place, and no
 * selection or search state is kept between calls.
 */
#include "gui/devices/device_tab_commands.h"

#include "core/records/device_rules.h"
#include "core/records/list_entries.h"
#include "gui/devices/add_device_form.h"
#include "gui/devices/modify_device_form.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_control.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvanta {

DeviceTabCommands::DeviceTabCommands(TDM4& db, QWidget* tab, TAdevForm* addForm,
                                     TModifdevForm* modifyForm)
    : QObject(tab), m_db(db), m_tab(tab), m_list(tabControl<QListWidget>(tab, "devinfolist")),
      m_condition(tabControl<QComboBox>(tab, "devseacbb")),
      m_text(tabControl<QLineEdit>(tab, "devseacon")), m_addForm(addForm),
      m_modifyForm(modifyForm) {
    connect(tabControl<QPushButton>(tab, "addDeviceButton"), &QPushButton::clicked, m_addForm,
            &QDialog::open);
    connect(m_addForm, &TAdevForm::deviceAdded, m_list,
            [this](const QString& name) { m_list->addItem(name); });
    connect(tabControl<QPushButton>(tab, "modifyDeviceButton"), &QPushButton::clicked, this,
            &DeviceTabCommands::modifySelected);
    connect(tabControl<QPushButton>(tab, "deleteDeviceButton"), &QPushButton::clicked, this,
            &DeviceTabCommands::deleteSelected);
    connect(tabControl<QPushButton>(tab, "devSearchButton"), &QPushButton::clicked, this,
            &DeviceTabCommands::search);
    connect(tabControl<QPushButton>(tab, "devShowAllButton"), &QPushButton::clicked, this,
            &DeviceTabCommands::showAll);
}

QString DeviceTabCommands::selectedName() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void DeviceTabCommands::modifySelected() {
    // Without a selection the modify form is not opened.
    if (m_list->selectedItems().isEmpty())
        return;
    m_modifyForm->setBuildingName(selectedName());
    m_modifyForm->open();
}

void DeviceTabCommands::deleteSelected() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    if (!MessageBox::confirm(m_tab, QStringLiteral("提示"),
                             QStringLiteral("确认要删除选中的设备信息吗?")))
        return;
    bool deleted = false;
    try {
        // The entry's text is the key handed to deleteDevice.
        deleted = deleteDevice(m_db, selected.first()->text());
    } catch (const StoreError&) {
        // A deletion the database refused is told like a missing row.
    }
    // A false result, or a StoreError caught above, keeps the item and shows the warning.
    if (!deleted) {
        MessageBox::warning(m_tab, QStringLiteral("未能删除设备,数据库数据出现异常!"));
        return;
    }
    // Deleting the item removes it from the list widget; the list is not read again.
    delete selected.first();
    MessageBox::notice(m_tab, QStringLiteral("删除设备成功!"));
}

void DeviceTabCommands::search() {
    // A search needs a chosen condition and some text.
    if (m_condition->currentIndex() < 0 || m_text->text().isEmpty())
        return;
    const DeviceSearch condition = m_condition->currentText() == u"楼宇名称"
                                       ? DeviceSearch::ByBuildingName
                                       : DeviceSearch::ByDeviceNo;
    guardStore(m_tab, [&] {
        // No match leaves the list as it was.
        if (const std::optional<QString> name = searchDevice(m_db, condition, m_text->text())) {
            // The list is cleared only once a name is found, and it is left with that one entry.
            m_list->clear();
            m_list->addItem(*name);
        }
    });
}

void DeviceTabCommands::showAll() {
    guardStore(m_tab, [&] {
        // The names are read before the clear, so a read that throws leaves the list as it was.
        const QStringList names = deviceNames(m_db);
        m_list->clear();
        m_list->addItems(names);
    });
}

} // namespace corvanta
