#include "gui/owners/save_owner.h"

#include "gui/widgets/message_box.h"
#include "gui/widgets/store_guard.h"

namespace corvanta {

bool saveOwner(QWidget* window, const std::function<OwnerSave()>& store) {
    OwnerSave outcome = OwnerSave::NotFound;
    if (!guardStore(window, [&] { outcome = store(); }))
        return false;
    switch (outcome) {
    case OwnerSave::Saved:
        return true;
    case OwnerSave::NoBuilding:
        MessageBox::notice(window, QStringLiteral("请为此业主添加一个可用楼宇!"));
        return false;
    case OwnerSave::CardTaken:
        MessageBox::warning(window, cardNoWarning(CardNoCheck::Taken));
        return false;
    case OwnerSave::NotFound:
        // Only a modify meets this, the owner deleted meanwhile: say so
        // instead of closing as if it were saved.
        MessageBox::warning(window, QStringLiteral("该记录已被其他工作站删除"));
        return false;
    case OwnerSave::Conflict:
        // Only a modify meets this too; it tells which fields and offers to reload.
        return false;
    }
    return false;
}

} // namespace corvanta
