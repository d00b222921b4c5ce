#pragma once

#include <QMap>
#include <QString>

namespace corvanta {

// One row as text by column name. Rows read from a table also carry "id", the
// insertion-order key, so a caller can come back to exactly that row.
using Row = QMap<QString, QString>;

} // namespace corvanta
