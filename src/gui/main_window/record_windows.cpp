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

#include <iterator>

namespace corvanta {

namespace {

struct WindowEntry {
    const char* className;
    const char* caption;
};

constexpr WindowEntry kWindows[] = {
    {"TAdevForm", "添加设备信息"},
    {"TModifdevForm", "修改设备信息"},
    {"TAyzinfoForm", "添加业主信息"},
    {"TfloorsetForm", "选择设备"},
    {"TModifyzinfoForm", "修改业主信息"},
    {"Ttishiform", "制作设置卡"},
    {"TAddwycardForm", "添加物业卡信息"},
    {"TModifywyForm", "修改物业卡信息"},
    {"TModlcForm", "修改楼层"},
    {"TaddmlyForm1", "添加楼宇及设置楼层"},
    {"TzxwuyeForm", "物业卡"},
};

} // namespace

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
    for (const WindowEntry& entry : kWindows) {
        if (window(QString::fromLatin1(entry.className)))
            continue;
        auto* window = new QDialog(mainForm);
        window->setObjectName(QString::fromLatin1(entry.className));
        window->setWindowTitle(QString::fromUtf8(entry.caption));
        window->setModal(true);
        m_windows << window;
    }
}

QDialog* RecordWindows::window(const QString& className) const {
    for (QDialog* window : m_windows)
        if (window->objectName() == className)
            return window;
    return nullptr;
}

} // namespace corvanta
