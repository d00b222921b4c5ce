#pragma once

#include <QGroupBox>

class QSpinBox;

namespace corvanta {

struct DeviceFields;

// The four response times of a device, in whole seconds; the visitor linkage
// wait stops at 240, the others at 250.
class DeviceTimesPanel : public QGroupBox {
    Q_OBJECT

public:
    DeviceTimesPanel(const QString& title, QWidget* parent);

    void showTimes(const DeviceFields& device);
    void readTimes(DeviceFields& device) const;

private:
    QSpinBox* m_manualResponse;
    QSpinBox* m_automaticResponse;
    QSpinBox* m_actionResponse;
    QSpinBox* m_visitorWait;
};

} // namespace corvanta
