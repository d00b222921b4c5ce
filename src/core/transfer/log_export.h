#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// A log's entries as rows of text, one field per column, in the log's order.
template <typename Entry, typename Fields>
QList<QStringList> logRows(const QList<Entry>& entries, Fields fields) {
    QList<QStringList> rows;
    rows.reserve(entries.size());
    for (const Entry& entry : entries)
        rows << fields(entry);
    return rows;
}

// The rows of a log under its captions as tab-separated lines, the way the
// card tool prints a log; a tab or line break in a field becomes a blank, so
// one line is one row.
QString LogTabText(const QStringList& captions, const QList<QStringList>& rows);

} // namespace corvanta
