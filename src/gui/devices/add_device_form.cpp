/*
 * Adds a device through the shared device form, labelled for adding, on the TDM4 store. Each
 * opening not sent by the window system fills the number field from suggestDeviceNo. Saving calls
 * addDevice, and saved emits deviceAdded with the number and the building name, then shows the
 * notice.
 */
#include "gui/devices/add_device_form.h"

#include "gui/widgets/store_guard.h"

#include <QLineEdit>
#include <QShowEvent>

namespace corvanta {

TAdevForm::TAdevForm(TDM4& db, QWidget* parent)
    : DeviceForm(db,
                 {QStringLiteral("TAdevForm"), QStringLiteral("添加设备信息"),
                  QStringLiteral("* 设备编号："), QStringLiteral("* 楼宇名称："),
                  QStringLiteral("设备参数设置")},
                 parent) {}

void TAdevForm::showEvent(QShowEvent* event) {
    DeviceForm::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    guardStore(this, [&] { m_number->setText(suggestDeviceNo(m_db)); });
}

DeviceSave TAdevForm::store(const DeviceFields& device) {
    return addDevice(m_db, device);
}

void TAdevForm::saved(const DeviceFields& device) {
    emit deviceAdded(device.ControlNo, device.ControlName);
    MessageBox::notice(this, QStringLiteral("添加设备成功!"));
}

} // namespace corvanta
