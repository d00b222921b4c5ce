#pragma once

#include "core/records/device_rules.h"

#include <QDialog>

class QLineEdit;

namespace corvanta {

class DeviceTimesPanel;
class CardStore;

// What the add and modify device windows share: number, building name, the
// four times and the "保存"/"取消" buttons. A subclass decides what saving does.
class DeviceDialog : public QDialog {
    Q_OBJECT

public:
    struct Labels {
        QString className;
        QString caption;
        QString number;
        QString name;
        QString timesTitle;
    };

    DeviceDialog(CardStore& db, const Labels& labels, QWidget* parent);

protected:
    DeviceFields fields() const;
    void showFields(const DeviceFields& device);
    // Stores the fields; the window closes only when this comes to Saved.
    virtual DeviceSaveResult store(const DeviceFields& device) = 0;
    virtual void saved(const DeviceFields& device) = 0;

    CardStore& m_db;
    QLineEdit* m_number;
    QLineEdit* m_name;

private:
    void save();

    DeviceTimesPanel* m_times;
};

} // namespace corvanta
