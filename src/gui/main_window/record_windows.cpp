/*
 * Builds each record and card dialog once with the main window as parent and hands them to their
 * tabs through useWindows. It needs a fully built MainWindow, because it uses its tabs, card
 * runner and change watch. Dialogs that others take at construction come first: the device picker
 * before AddOwnerDialog, and the building and floor dialogs before ModifyOwnerDialog.
 */
#include "gui/main_window/record_windows.h"

#include "core/store/tables/change_watch.h"
#include "gui/devices/add_device_dialog.h"
#include "gui/devices/device_tab.h"
#include "gui/devices/modify_device_dialog.h"
#include "gui/devices/setting_card_dialog.h"
#include "gui/local_config/factory_settings_dialog.h"
#include "gui/main_window/main_window.h"
#include "gui/owners/add_building_floors_dialog.h"
#include "gui/owners/add_owner_dialog.h"
#include "gui/owners/choose_device_dialog.h"
#include "gui/owners/floor_editor_dialog.h"
#include "gui/owners/modify_owner_dialog.h"
#include "gui/owners/owner_tab.h"
#include "gui/property_cards/add_property_card_dialog.h"
#include "gui/property_cards/modify_property_card_dialog.h"
#include "gui/property_cards/property_cancellation_dialog.h"
#include "gui/property_cards/property_tab.h"
#include "gui/widgets/opened_row_watch.h"

namespace corvanta {

void createRecordWindows(CardStore& db, MainWindow* mainWindow) {
    auto* addDevice = new AddDeviceDialog(db, mainWindow);
    auto* modifyDevice = new ModifyDeviceDialog(db, mainWindow);
    // The card dialogs are given the main window's single runner, so their card work goes through
    // the same runner as the tabs.
    auto* settingCard = new SettingCardDialog(db, mainWindow->cardRunner(), mainWindow);
    mainWindow->deviceTab()->useWindows(addDevice, modifyDevice, settingCard);

    auto* picker = new ChooseDeviceDialog(db, mainWindow);
    auto* addOwner = new AddOwnerDialog(db, picker, mainWindow);
    auto* addBuilding = new AddBuildingFloorsDialog(db, mainWindow);
    auto* floorEditor = new FloorEditorDialog(mainWindow);
    auto* modifyOwner = new ModifyOwnerDialog(db, addBuilding, floorEditor, mainWindow);
    mainWindow->ownerTab()->useWindows(addOwner, modifyOwner);

    auto* addProperty = new AddPropertyCardDialog(db, mainWindow);
    auto* modifyProperty = new ModifyPropertyCardDialog(db, mainWindow);
    auto* cancelProperty = new PropertyCancellationDialog(db, mainWindow->cardRunner(), mainWindow);
    mainWindow->propertyTab()->useWindows(addProperty, modifyProperty, cancelProperty);

    // Each modify window tells, while it is open, what other desks did to its record.
    for (OpenedRowWatch* watch :
         {modifyDevice->rowWatch(), modifyOwner->rowWatch(), modifyProperty->rowWatch()})
        QObject::connect(mainWindow->changeWatch(), &ChangeWatch::changed, watch,
                         &OpenedRowWatch::follow);

    auto* factorySettings = new FactorySettingsDialog(db, mainWindow);
    // Until this call, Alt+F8 does nothing, because openFactorySettings has no window to open.
    mainWindow->useFactorySettings(factorySettings);
}

} // namespace corvanta
