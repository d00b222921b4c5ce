#pragma once

#include <QString>
#include <initializer_list>

namespace corvanta {

// An owner's floor string as stored: 80 flags, "1" for each floor given.
inline QString floorFlags(std::initializer_list<int> floors) {
    QString flags(80, u'0');
    for (int floor : floors)
        flags[floor - 1] = u'1';
    return flags;
}

} // namespace corvanta
