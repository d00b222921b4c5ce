#pragma once

#include "core/base/record_limits.h"

#include <QString>
#include <array>

namespace corvanta {

// An owner's eight building slots while a window edits them: slot i is
// kzqname i+1 with its floor string lc i+1 (80 flags, "1" = floor allowed).
// A slot is free when its name is empty; slots fill first-free-first and
// emptying one leaves the others where they are.
struct BuildingSlots {
    std::array<QString, kBuildingSlots> names;
    std::array<QString, kBuildingSlots> floors;

    int usedCount() const;
    // The slot now holding name, or -1.
    int slotOf(const QString& name) const;
    // Puts the building into the first free slot; false when all are taken.
    bool place(const QString& name, const QString& floorFlags);
    void clearSlot(int slot);
    void clear();
};

} // namespace corvanta
