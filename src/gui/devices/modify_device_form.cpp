/*
 * TModifdevForm is a simpler device edit window: it reads the device named by m_buildingName when
 * opened and writes the form's fields back with modifyDevice, with no tracking of other desks'
 * changes.
 */
#include "gui/devices/modify_device_form.h"

#include "gui/widgets/store_guard.h"

#include <QLineEdit>
#include <QShowEvent>

namespace corvanta {

TModifdevForm::TModifdevForm(TDM4& db, QWidget* parent)
    : DeviceForm(db,
                 {QStringLiteral("TModifdevForm"), QStringLiteral("修改设备信息"),
                  QStringLiteral("设备编号："), QStringLiteral("设备名称："),
                  QStringLiteral("时间设置")},
                 parent) {
    m_name->setReadOnly(true);
}

void TModifdevForm::showEvent(QShowEvent* event) {
    DeviceForm::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    guardStore(this, [&] {
        // If no device is found, the fields keep whatever they showed before.
        if (const std::optional<DeviceFields> device = loadDevice(m_db, m_buildingName))
            showFields(*device);
    });
}

DeviceSave TModifdevForm::store(const DeviceFields& device) {
    return modifyDevice(m_db, device);
}

void TModifdevForm::saved(const DeviceFields&) {
    MessageBox::notice(this, QStringLiteral("修改设备信息成功!"));
}

} // namespace corvanta
