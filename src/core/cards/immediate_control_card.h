#pragma once

#include "core/base/card_settings.h"
#include "core/cards/shared_encodings.h"
#include "core/reader/card_image.h"

#include <QStringList>

namespace corvanta {

// The immediate sub-tab: ticked floors are open, unticked ones controlled.
struct ImmediateControlState {
    FloorTicks openFloors{};
    bool mainRelay = false;
};

// The immediate floor control card (type 04): main relay flag (00 ticked, 01
// not) and a bitmap of the controlled, that is unticked, floors.
CardImage BuildImmediateControlImage(const CardSettings& info, const ImmediateControlState& state);

// The card line and one line per byte of controlled floors.
QStringList DescribeImmediateControlCard(const CardImage& image);

} // namespace corvanta
