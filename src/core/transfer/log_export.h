#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// The rows of a log under its captions as CSV, UTF-8 with the byte-order mark
// spreadsheet programs need for the Chinese text.
QByteArray LogCsv(const QStringList& captions, const QList<QStringList>& rows);

// The same as tab-separated lines, captions first; a tab or line break in a
// field becomes a blank, so one line is one row.
QString LogTabText(const QStringList& captions, const QList<QStringList>& rows);

} // namespace corvanta
