/*
 * Edits an existing device in a window whose building name box is read-only. Each non-spontaneous
 * show runs load, which clears the fields, tells the row watch which device is opened and reads
 * it. store then writes that same row along with the record as opened, so the other desks' changes
 * since can be kept or reported. saved reads the row back for the signal and the success notice.
 */
#include "gui/devices/modify_device_dialog.h"

#include "gui/widgets/opened_row_watch.h"
#include "gui/widgets/other_desk_boxes.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QLineEdit>
#include <QShowEvent>

namespace corvanta {

namespace {

// The device's stored columns as this window captions them.
QString deviceFieldCaption(const QString& column) {
    static const QMap<QString, QString> captions{
        {device_columns::kNumber, QStringLiteral("设备编号")},
        {device_columns::kManualResponse, QStringLiteral("手动选层响应时间")},
        {device_columns::kAutomaticResponse, QStringLiteral("自动选层响应时间")},
        {device_columns::kActionResponse, QStringLiteral("设备动作响应时间")},
        {device_columns::kVisitorWait, QStringLiteral("访客联动等待时间")},
    };
    // A column without a caption is shown under its own column name.
    return captions.value(column, column);
}

} // namespace

ModifyDeviceDialog::ModifyDeviceDialog(CardStore& db, QWidget* parent)
    : DeviceDialog(db,
                   {QStringLiteral("TModifdevForm"), QStringLiteral("修改设备信息"),
                    QStringLiteral("设备编号："), QStringLiteral("设备名称："),
                    QStringLiteral("时间设置")},
                   parent) {
    showAsReadOnly(m_name);
    // The watch is given a test of whether the device still exists in the store.
    m_rowWatch = new OpenedRowWatch(
        db, device_columns::kTable,
        [&db](const QString& name) { return loadDevice(db, name).has_value(); }, this);
}

void ModifyDeviceDialog::showEvent(QShowEvent* event) {
    DeviceDialog::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    load();
}

void ModifyDeviceDialog::load() {
    m_openedName.clear();
    m_opened.reset();
    // The fields are blanked first, so a failed or empty read leaves nothing of an earlier device
    // on screen.
    showFields(DeviceFields{});
    std::optional<DeviceFields> device;
    if (!guardStore(this, [&] {
            m_rowWatch->opening(m_buildingName);
            device = loadDevice(m_db, m_buildingName);
        }))
        return;
    if (!device) {
        // Deleted meanwhile, by another desk perhaps: nothing here to change.
        MessageBox::warning(this, QStringLiteral("未找到该设备信息，可能已被删除!"));
        // Queued, so the rejection runs from the event loop after this show event has returned.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_openedName = device->ControlName;
    m_opened = device->opened;
    showFields(*device);
}

DeviceSaveResult ModifyDeviceDialog::store(const DeviceFields& device) {
    // An empty opened name means load found no device, so nothing is written.
    if (m_openedName.isEmpty())
        return {DeviceSave::NotFound, {}};
    DeviceFields edited = device;
    // The row name and its opened state come from load, not from the fields, so the save targets
    // the row this opening showed.
    edited.ControlName = m_openedName;
    edited.opened = m_opened;
    // A save refused after a restore has told why already.
    DeviceSaveResult result{DeviceSave::Conflict, {}};
    if (!m_rowWatch->unlessRestored([&] { result = modifyDevice(m_db, edited); },
                                    [this] { load(); }))
        return result;
    m_otherDesks = result.otherDesks;
    if (result.outcome == DeviceSave::NotFound)
        MessageBox::warning(this, QStringLiteral("该记录已被其他工作站删除"));
    if (result.outcome == DeviceSave::Conflict &&
        refuseForOtherDesk(this, result.otherDesks, deviceFieldCaption))
        load();
    return result;
}

void ModifyDeviceDialog::saved(const DeviceFields&) {
    // The number as stored: another desk's, when only that desk changed it.
    const std::optional<DeviceFields> stored = loadDevice(m_db, m_openedName);
    // If the row has gone by now, the signal carries an empty number.
    emit deviceModified(stored ? stored->ControlNo : QString(), m_openedName);
    MessageBox::notice(this, savedText(QStringLiteral("修改设备信息成功!"), m_otherDesks));
}

} // namespace corvanta
