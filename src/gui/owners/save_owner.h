#pragma once

#include "core/records/owner_rules.h"

#include <functional>

class QWidget;

namespace corvanta {

// The save of the add and the modify owner windows: runs store (addOwner or
// modifyOwner) and tells the operator why when the owner was not stored, a
// database failure in the standard error box, a refused owner in words. True
// when stored; what then follows is the window's own.
bool saveOwner(QWidget* window, const std::function<OwnerSave()>& store);

} // namespace corvanta
