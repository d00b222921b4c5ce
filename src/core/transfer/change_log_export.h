#pragma once

#include "core/store/tables/change_log.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace corvanta {

// The change log's rows under its captions, "变更" as stored: as CSV (UTF-8
// with the byte-order mark) and as tab-separated lines, captions first.
QByteArray ChangeLogCsv(const QList<ChangeLogEntry>& entries);
QString ChangeLogTabText(const QList<ChangeLogEntry>& entries);

} // namespace corvanta
