/*
 * Creates the device and owner dialogs with mainForm as parent and attaches command objects to the
 * tabs found by object name. If a tab is not found, it gets no commands, but its dialogs are still
 * created and returned.
 */
#include "gui/main_window/record_window_set.h"

#include "gui/devices/add_device_form.h"
#include "gui/devices/device_tab_commands.h"
#include "gui/devices/modify_device_form.h"
#include "gui/owners/add_owner_form.h"
#include "gui/owners/building_picker.h"
#include "gui/owners/floor_editor_form.h"
#include "gui/owners/modify_owner_form.h"
#include "gui/owners/owner_tab_commands.h"

namespace corvanta {

QList<QDialog*> createDeviceAndOwnerWindows(TDM4& db, QWidget* mainForm) {
    auto* addDevice = new TAdevForm(db, mainForm);
    auto* modifyDevice = new TModifdevForm(db, mainForm);
    if (auto* deviceTab = mainForm->findChild<QWidget*>(QStringLiteral("deviceTab")))
        new DeviceTabCommands(db, deviceTab, addDevice, modifyDevice);

    // The picker must exist before TAyzinfoForm, and TaddmlyForm1 and TModlcForm before
    // TModifyzinfoForm, because each takes them at construction.
    auto* picker = new TfloorsetForm(db, mainForm);
    auto* addOwner = new TAyzinfoForm(db, picker, mainForm);
    auto* addBuilding = new TaddmlyForm1(db, mainForm);
    auto* floorEditor = new TModlcForm(mainForm);
    auto* modifyOwner = new TModifyzinfoForm(db, addBuilding, floorEditor, mainForm);
    if (auto* ownerTab = mainForm->findChild<QWidget*>(QStringLiteral("ownerTab")))
        new OwnerTabCommands(db, ownerTab, addOwner, modifyOwner);

    // The returned order differs from the creation order.
    return {addDevice, modifyDevice, addOwner, picker, modifyOwner, floorEditor, addBuilding};
}

} // namespace corvanta
