#include "gui/devices/device_times_panel.h"

#include "core/records/device_rules.h"
#include "core/store/record_limits.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace corvanta {

namespace {

QSpinBox* addTimeRow(QGridLayout* layout, const QString& objectName, const QString& label,
                     int maximum, int value) {
    QWidget* parent = layout->parentWidget();
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(objectName);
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
    m_sxtime = addTimeRow(layout, QStringLiteral("sxtime"), QStringLiteral("手动选层响应时间："),
                          kLastResponseSeconds, defaults.sxtime);
    m_dxtime = addTimeRow(layout, QStringLiteral("dxtime"), QStringLiteral("自动选层响应时间："),
                          kLastResponseSeconds, defaults.dxtime);
    m_kzqtime = addTimeRow(layout, QStringLiteral("kzqtime"), QStringLiteral("设备动作响应时间："),
                           kLastResponseSeconds, defaults.kzqtime);
    m_fkldtime =
        addTimeRow(layout, QStringLiteral("fkldtime"), QStringLiteral("访客联动等待时间："),
                   kLastVisitorWaitSeconds, defaults.fkldtime);
}

void DeviceTimesPanel::showTimes(const DeviceFields& device) {
    m_sxtime->setValue(device.sxtime);
    m_dxtime->setValue(device.dxtime);
    m_kzqtime->setValue(device.kzqtime);
    m_fkldtime->setValue(device.fkldtime);
}

void DeviceTimesPanel::readTimes(DeviceFields& device) const {
    device.sxtime = m_sxtime->value();
    device.dxtime = m_dxtime->value();
    device.kzqtime = m_kzqtime->value();
    device.fkldtime = m_fkldtime->value();
}

} // namespace corvanta
