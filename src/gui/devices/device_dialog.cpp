/*
 * Builds the window shared by the add and modify device windows: number and name fields, the times
 * panel, and the save and cancel buttons, all labelled from Labels. fields and showFields copy
 * between the window and a DeviceFields, with the times going through the panel. save gathers the
 * fields and hands them to the subclass's store, and on Saved calls saved and then closes the
 * window.
 */
#include "gui/devices/device_dialog.h"

#include "core/base/record_limits.h"
#include "gui/devices/device_times_panel.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

DeviceDialog::DeviceDialog(CardStore& db, const Labels& labels, QWidget* parent)
    : QDialog(parent), m_db(db) {
    setObjectName(labels.className);
    setWindowTitle(labels.caption);
    setModal(true);

    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("devNo"));
    // Field lengths come from the record limits, so typed text can't be longer than the record
    // allows.
    m_number->setMaxLength(kDeviceNoFieldLength);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("devname"));
    m_name->setMaxLength(kBuildingNameLength);
    auto* identity = new QFormLayout;
    identity->addRow(labels.number, m_number);
    identity->addRow(labels.name, m_name);

    m_times = new DeviceTimesPanel(labels.timesTitle, this);

    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(saveButton, &QPushButton::clicked, this, &DeviceDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout* buttons = makeButtonRow({saveButton, cancelButton});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(identity);
    layout->addWidget(m_times);
    layout->addLayout(buttons);
}

DeviceFields DeviceDialog::fields() const {
    DeviceFields device;
    device.ControlNo = m_number->text();
    device.ControlName = m_name->text();
    m_times->readTimes(device);
    return device;
}

void DeviceDialog::showFields(const DeviceFields& device) {
    m_number->setText(device.ControlNo);
    m_name->setText(device.ControlName);
    m_times->showTimes(device);
}

void DeviceDialog::save() {
    const DeviceFields device = fields();
    DeviceSaveResult result{DeviceSave::NotFound, {}};
    // A false return from guardStore ends the save with the window still open and the typed fields
    // kept.
    if (!guardStore(this, [&] { result = store(device); }))
        return;
    if (result.outcome == DeviceSave::Saved) {
        saved(device);
        // saved runs before accept, so the subclass's signal and notice come while the window is
        // still open.
        accept();
        return;
    }
    // Any other outcome keeps the window open; an empty warning shows no box.
    if (const QString warning = deviceSaveWarning(result, device); !warning.isEmpty())
        MessageBox::warning(this, warning);
}

} // namespace corvanta
