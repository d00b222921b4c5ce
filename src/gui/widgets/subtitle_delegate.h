#pragma once

#include <Qt>

class QAbstractItemView;

namespace corvanta {

// Where a list entry keeps the line shown under its caption. The caption
// stays the entry's own text, the one commands and searches go by.
inline constexpr int kSubtitleRole = Qt::UserRole + 1;

// Shows every entry of the view as its caption with its subtitle, if it has
// one, on a line of its own below.
void showSubtitles(QAbstractItemView* view);

} // namespace corvanta
