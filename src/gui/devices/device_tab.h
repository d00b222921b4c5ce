#pragma once

#include <QWidget>

namespace corvanta {

class TDM4;

// Tab 2 "设备信息": the device list `devinfolist`, its search and its operations.
class DeviceTab : public QWidget {
    Q_OBJECT

public:
    explicit DeviceTab(TDM4& db, QWidget* parent = nullptr);

    // Lists every device of `controlinfo` by name, sorted by name.
    void fillDeviceList();

private:
    TDM4& m_db;
};

} // namespace corvanta
