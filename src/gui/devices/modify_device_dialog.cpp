#include "gui/devices/modify_device_dialog.h"

#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QLineEdit>
#include <QShowEvent>

namespace corvanta {

ModifyDeviceDialog::ModifyDeviceDialog(CardStore& db, QWidget* parent)
    : DeviceDialog(db,
                   {QStringLiteral("TModifdevForm"), QStringLiteral("修改设备信息"),
                    QStringLiteral("设备编号："), QStringLiteral("设备名称："),
                    QStringLiteral("时间设置")},
                   parent) {
    showAsReadOnly(m_name);
}

void ModifyDeviceDialog::showEvent(QShowEvent* event) {
    DeviceDialog::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    m_openedName.clear();
    showFields(DeviceFields{});
    std::optional<DeviceFields> device;
    if (!guardStore(this, [&] { device = loadDevice(m_db, m_buildingName); }))
        return;
    if (!device) {
        // Deleted meanwhile, by another desk perhaps: nothing here to change.
        MessageBox::warning(this, QStringLiteral("未找到该设备信息，可能已被删除!"));
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_openedName = device->ControlName;
    showFields(*device);
}

DeviceSaveResult ModifyDeviceDialog::store(const DeviceFields& device) {
    if (m_openedName.isEmpty())
        return {DeviceSave::NotFound, {}};
    DeviceFields opened = device;
    opened.ControlName = m_openedName;
    const DeviceSaveResult result = modifyDevice(m_db, opened);
    if (result.outcome == DeviceSave::NotFound)
        MessageBox::warning(this, QStringLiteral("未找到该设备信息，未能保存!"));
    return result;
}

void ModifyDeviceDialog::saved(const DeviceFields& device) {
    emit deviceModified(device.ControlNo, m_openedName);
    MessageBox::notice(this, QStringLiteral("修改设备信息成功!"));
}

} // namespace corvanta
