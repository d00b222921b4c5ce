#pragma once

#include "core/records/device_rules.h"

#include <QWidget>
#include <optional>
#include <utility>

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;

namespace corvanta {

class CardRunner;
class AddDeviceDialog;
class ModifyDeviceDialog;
class SettingCardDialog;
class CardStore;

// Tab 2 "设备信息": the device list `devinfolist`, its search and its
// operations; add and modify go through the device windows.
class DeviceTab : public QWidget {
    Q_OBJECT

public:
    DeviceTab(CardStore& db, CardRunner& runner, QWidget* parent = nullptr);

    // The record windows exist only after the login; until they are handed
    // over, add, modify and the setting card do nothing.
    void useWindows(AddDeviceDialog* addDialog, ModifyDeviceDialog* modifyDialog,
                    SettingCardDialog* settingCardDialog);
    // Lists every device of `controlinfo` by name, sorted by name, each with
    // its number below.
    void fillDeviceList();
    // Reads the devices again as the operator left the list: under the search
    // shown, the same entry selected, scrolled where it was.
    void refreshList();

private:
    // The selected entry's row, -1 when none is selected.
    int selectedRow() const;
    QString selectedName() const;
    // Shows the devices (number, name), sorted by name, in place of every
    // entry; nothing is selected afterwards.
    void showDevices(QList<QStringList> devices);
    void addDevice(const QString& deviceNo, const QString& name);
    void showNumber(const QString& deviceNo, const QString& name);
    void modifySelected();
    void deleteSelected();
    void search();
    // The device the search finds now, as an entry list of none or one.
    QList<QStringList> searchedDevices(DeviceSearch condition, const QString& text) const;
    void makeSettingCard();

    CardStore& m_db;
    CardRunner& m_runner;
    QListView* m_devices;
    QStandardItemModel* m_entries;
    QComboBox* m_condition;
    QLineEdit* m_searchText;
    QPushButton* m_add;
    QPushButton* m_modify;
    QPushButton* m_delete;
    QPushButton* m_makeSettingCard;
    QPushButton* m_export;
    QPushButton* m_import;
    // The search whose result the list shows; none when it shows every device.
    std::optional<std::pair<DeviceSearch, QString>> m_shownSearch;
    // The change log's last row when the list read its rows: a delete names
    // any change of the row after it.
    qint64 m_shownMark = 0;
    AddDeviceDialog* m_addDialog = nullptr;
    ModifyDeviceDialog* m_modifyDialog = nullptr;
    SettingCardDialog* m_settingCardDialog = nullptr;
};

} // namespace corvanta
