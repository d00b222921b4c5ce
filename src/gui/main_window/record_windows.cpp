#include "gui/main_window/record_windows.h"

#include "gui/devices/add_device_form.h"
#include "gui/devices/device_tab.h"
#include "gui/devices/modify_device_form.h"
#include "gui/devices/setting_card_form.h"
#include "gui/local_config/supper_set.h"
#include "gui/main_window/main_form.h"
#include "gui/owners/add_owner_form.h"
#include "gui/owners/building_picker.h"
#include "gui/owners/floor_editor_form.h"
#include "gui/owners/modify_owner_form.h"
#include "gui/owners/owner_tab.h"
#include "gui/property_cards/add_property_form.h"
#include "gui/property_cards/cancellation_form.h"
#include "gui/property_cards/modify_property_form.h"
#include "gui/property_cards/property_tab.h"

namespace corvanta {

RecordWindows::RecordWindows(TDM4& db, TMainForm* mainForm) {
    auto* addDevice = new TAdevForm(db, mainForm);
    auto* modifyDevice = new TModifdevForm(db, mainForm);
    auto* settingCard = new Ttishiform(db, mainForm->cardRunner(), mainForm);
    mainForm->deviceTab()->useWindows(addDevice, modifyDevice, settingCard);

    auto* picker = new TfloorsetForm(db, mainForm);
    auto* addOwner = new TAyzinfoForm(db, picker, mainForm);
    auto* addBuilding = new TaddmlyForm1(db, mainForm);
    auto* floorEditor = new TModlcForm(mainForm);
    auto* modifyOwner = new TModifyzinfoForm(db, addBuilding, floorEditor, mainForm);
    mainForm->ownerTab()->useWindows(addOwner, modifyOwner);

    auto* addProperty = new TAddwycardForm(db, mainForm);
    auto* modifyProperty = new TModifywyForm(db, mainForm);
    auto* cancelProperty = new TzxwuyeForm(db, mainForm->cardRunner(), mainForm);
    mainForm->propertyTab()->useWindows(addProperty, modifyProperty, cancelProperty);

    auto* factorySettings = new TSupperSet(db, mainForm);
    mainForm->useFactorySettings(factorySettings);

    m_windows = {addDevice,   modifyDevice,   settingCard,    addOwner,
                 picker,      modifyOwner,    floorEditor,    addBuilding,
                 addProperty, modifyProperty, cancelProperty, factorySettings};
}

QDialog* RecordWindows::window(const QString& className) const {
    for (QDialog* window : m_windows)
        if (window->objectName() == className)
            return window;
    return nullptr;
}

} // namespace corvanta
