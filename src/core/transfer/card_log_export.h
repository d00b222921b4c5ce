#pragma once

#include "core/records/card_log.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace corvanta {

// The rows under the log's captions as CSV, UTF-8 with the byte-order mark
// spreadsheet programs need for the Chinese text.
QByteArray CardLogCsv(const QList<CardLogEntry>& entries);

// The same as tab-separated lines, captions first; a tab or line break in a
// field becomes a blank, so one line is one row.
QString CardLogTabText(const QList<CardLogEntry>& entries);

} // namespace corvanta
