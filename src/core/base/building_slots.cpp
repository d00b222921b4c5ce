/*
 * Slot bookkeeping over two parallel arrays: a slot is used only by virtue of its name, and the
 * floor string at the same index travels with it.
 */
#include "core/base/building_slots.h"

#include <algorithm>

namespace corvanta {

int BuildingSlots::usedCount() const {
    return int(std::count_if(names.begin(), names.end(),
                             [](const QString& name) { return !name.isEmpty(); }));
}

int BuildingSlots::slotOf(const QString& name) const {
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        if (!names[slot].isEmpty() && names[slot] == name)
            return slot;
    return -1;
}

bool BuildingSlots::place(const QString& name, const QString& floorFlags) {
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        if (names[slot].isEmpty()) {
            names[slot] = name;
            floors[slot] = floorFlags;
            return true;
        }
    }
    return false;
}

void BuildingSlots::clearSlot(int slot) {
    names[slot].clear();
    floors[slot].clear();
}

void BuildingSlots::clear() {
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        clearSlot(slot);
}

} // namespace corvanta
