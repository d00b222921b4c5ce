/*
 * Tlsdev keeps a fixed row of kBuildingSlots slots, each a building name in devname with its
 * floors in devlc at the same index; an empty name marks a free slot, and counting, lookup and
 * placement all test for it.
 */
#include "core/records/building_slots.h"

#include <algorithm>

namespace corvanta {

int Tlsdev::usedCount() const {
    return int(std::count_if(devname.begin(), devname.end(),
                             [](const QString& name) { return !name.isEmpty(); }));
}

int Tlsdev::slotOf(const QString& name) const {
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        if (!devname[slot].isEmpty() && devname[slot] == name)
            return slot;
    return -1;
}

bool Tlsdev::place(const QString& name, const QString& floors) {
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        // Takes the lowest free slot; a name already placed is not looked for, so the same name
        // can hold two slots and slotOf returns the lower one.
        if (devname[slot].isEmpty()) {
            devname[slot] = name;
            devlc[slot] = floors;
            return true;
        }
    }
    return false;
}

void Tlsdev::clearSlot(int slot) {
    devname[slot].clear();
    devlc[slot].clear();
}

void Tlsdev::clear() {
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        clearSlot(slot);
}

} // namespace corvanta
