#pragma once

#include <QString>

namespace corvanta {

class TDM4;

// The number offered for a new device or owner card: 1 in an empty table, 0
// once the table holds `limit` rows or more, otherwise the largest i from 1 to
// N+1 (N the row count) that no row holds as the exact decimal text of i.
// The taken numbers are read in one query, however large the table.
QString suggestNumber(const TDM4& db, const QString& table, const QString& column, int limit);

} // namespace corvanta
