#pragma once

#include "gui/devices/device_dialog.h"

namespace corvanta {

// "添加设备信息": offers the suggested device number each time it is shown and
// keeps the other fields from its last use.
class AddDeviceDialog : public DeviceDialog {
    Q_OBJECT

public:
    AddDeviceDialog(CardStore& db, QWidget* parent);

signals:
    void deviceAdded(const QString& deviceNo, const QString& buildingName);

protected:
    void showEvent(QShowEvent* event) override;
    DeviceSaveResult store(const DeviceFields& device) override;
    void saved(const DeviceFields& device) override;
};

} // namespace corvanta
