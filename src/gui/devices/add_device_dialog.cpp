/*
 * Adds a device through the shared device window, labelled for adding. Each opening not sent by
 * the window system fills the number field from suggestDeviceNo. Saving calls addDevice, and saved
 * emits deviceAdded with the number and the building name, then shows the success notice.
 */
#include "gui/devices/add_device_dialog.h"

#include "gui/widgets/store_guard.h"

#include <QLineEdit>
#include <QShowEvent>

namespace corvanta {

AddDeviceDialog::AddDeviceDialog(CardStore& db, QWidget* parent)
    : DeviceDialog(db,
                   {QStringLiteral("TAdevForm"), QStringLiteral("添加设备信息"),
                    QStringLiteral("* 设备编号："), QStringLiteral("* 楼宇名称："),
                    QStringLiteral("设备参数设置")},
                   parent) {}

void AddDeviceDialog::showEvent(QShowEvent* event) {
    DeviceDialog::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    // The suggestion is read anew at each opening, so it follows devices added meanwhile.
    guardStore(this, [&] { m_number->setText(suggestDeviceNo(m_db)); });
}

DeviceSaveResult AddDeviceDialog::store(const DeviceFields& device) {
    return addDevice(m_db, device);
}

void AddDeviceDialog::saved(const DeviceFields& device) {
    emit deviceAdded(device.ControlNo, device.ControlName);
    MessageBox::notice(this, QStringLiteral("添加设备成功!"));
}

} // namespace corvanta
