#pragma once

#include "gui/devices/device_dialog.h"

namespace corvanta {

class OpenedRowWatch;

// "修改设备信息": shows the device chosen on the tab; its building name, the
// key owners refer to it by, cannot be changed.
class ModifyDeviceDialog : public DeviceDialog {
    Q_OBJECT

public:
    ModifyDeviceDialog(CardStore& db, QWidget* parent);

    // The device to show when the window opens next.
    void setBuildingName(const QString& name) { m_buildingName = name; }
    // What it learns of the other desks' changes while it is open.
    OpenedRowWatch* rowWatch() const { return m_rowWatch; }

signals:
    // The device's number as saved, for the list that shows it.
    void deviceModified(const QString& deviceNo, const QString& buildingName);

protected:
    void showEvent(QShowEvent* event) override;
    DeviceSaveResult store(const DeviceFields& device) override;
    void saved(const DeviceFields& device) override;

private:
    void load();

    QString m_buildingName;
    // The device this opening showed; a save writes that row and no other,
    // and keeps what other desks changed of it since.
    QString m_openedName;
    std::optional<DeviceRecord> m_opened;
    OtherDeskEdits m_otherDesks;
    OpenedRowWatch* m_rowWatch;
};

} // namespace corvanta
