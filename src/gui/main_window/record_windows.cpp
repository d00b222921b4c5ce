#include "gui/main_window/record_windows.h"

#include "gui/local_config/supper_set.h"
#include "gui/main_window/record_window_set.h"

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

RecordWindows::RecordWindows(TDM4& db, QWidget* owner)
    : m_windows(createDeviceAndOwnerWindows(db, owner)) {
    m_windows << new TSupperSet(db, owner);
    for (const WindowEntry& entry : kWindows) {
        if (window(QString::fromLatin1(entry.className)))
            continue;
        auto* window = new QDialog(owner);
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
