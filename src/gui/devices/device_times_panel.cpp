/*
 * Builds a group box of four labelled second counters for a device's timing fields and moves
 * values between them and a DeviceFields record. The constructor fills the counters from a
 * default-constructed DeviceFields. showTimes copies a record into them and readTimes copies them
 * back, so a caller shows a device, lets the user edit, then reads the edits.
 */
#include "gui/devices/device_times_panel.h"

#include "core/base/record_limits.h"
#include "core/records/device_rules.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace corvanta {

namespace {

// Appends one row of caption, counter and unit label below the rows already in the grid, so the
// order of calls sets the order of rows. The widgets are parented to the grid's widget, which owns
// them.
QSpinBox* addTimeRow(QGridLayout* layout, const QString& objectName, const QString& label,
                     int maximum, int value) {
    QWidget* parent = layout->parentWidget();
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(objectName);
    // QSpinBox clamps setValue into this range, so a value below kFirstDeviceSeconds or above
    // maximum shows as the nearest bound, and readTimes then returns that bound.
    spin->setRange(kFirstDeviceSeconds, maximum);
    spin->setSingleStep(1);
    spin->setValue(value);
    const int row = layout->rowCount();
    layout->addWidget(new QLabel(label, parent), row, 0);
    layout->addWidget(spin, row, 1);
    layout->addWidget(new QLabel(QStringLiteral("秒"), parent), row, 2);
    return spin;
}

} // namespace

DeviceTimesPanel::DeviceTimesPanel(const QString& title, QWidget* parent)
    : QGroupBox(title, parent) {
    const DeviceFields defaults;
    auto* layout = new QGridLayout(this);
    m_manualResponse =
        addTimeRow(layout, QStringLiteral("sxtime"), QStringLiteral("手动选层响应时间："),
                   kLastResponseSeconds, defaults.manualResponse);
    m_automaticResponse =
        addTimeRow(layout, QStringLiteral("dxtime"), QStringLiteral("自动选层响应时间："),
                   kLastResponseSeconds, defaults.automaticResponse);
    m_actionResponse =
        addTimeRow(layout, QStringLiteral("kzqtime"), QStringLiteral("设备动作响应时间："),
                   kLastResponseSeconds, defaults.actionResponse);
    m_visitorWait =
        addTimeRow(layout, QStringLiteral("fkldtime"), QStringLiteral("访客联动等待时间："),
                   kLastVisitorWaitSeconds, defaults.visitorWait);
}

void DeviceTimesPanel::showTimes(const DeviceFields& device) {
    m_manualResponse->setValue(device.manualResponse);
    m_automaticResponse->setValue(device.automaticResponse);
    m_actionResponse->setValue(device.actionResponse);
    m_visitorWait->setValue(device.visitorWait);
}

void DeviceTimesPanel::readTimes(DeviceFields& device) const {
    device.manualResponse = m_manualResponse->value();
    device.automaticResponse = m_automaticResponse->value();
    device.actionResponse = m_actionResponse->value();
    device.visitorWait = m_visitorWait->value();
}

} // namespace corvanta
