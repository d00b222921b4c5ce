#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace corvanta {

// The number offered for a new device or owner card: 1 in an empty table, 0
// once the table holds `limit` rows or more, otherwise the largest i from 1 to
// N+1 (N the row count) that no row holds as the exact decimal text of i.
// The taken numbers are asked for only when there is a choice to make.
QString suggestNumber(int rows, int limit, const std::function<QStringList()>& takenNumbers);

} // namespace corvanta
