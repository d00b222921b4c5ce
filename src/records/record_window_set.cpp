/*
 * Creates the add and modify device windows, both owned by the main form, and returns them.
 */
#include "records/record_window_set.h"

#include "records/add_device_form.h"
#include "records/device_tab_commands.h"
#include "records/modify_device_form.h"

namespace corvanta {

QList<QDialog*> createDeviceAndOwnerWindows(TDM4& db, QWidget* mainForm) {
    auto* addDevice = new TAdevForm(db, mainForm);
    auto* modifyDevice = new TModifdevForm(db, mainForm);
    // Without a deviceTab child the windows are still made and returned, but no commands are tied
    // to them.
    if (auto* deviceTab = mainForm->findChild<QWidget*>(QStringLiteral("deviceTab")))
        new DeviceTabCommands(db, deviceTab, addDevice, modifyDevice);
    return {addDevice, modifyDevice};
}

} // namespace corvanta
