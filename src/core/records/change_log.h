#pragma once

#include "core/store/tables/change_log_table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// Which rows to show: a field left empty (an invalid date) does not filter.
struct ChangeLogFilter {
    QString table;
    QString key;
    QString operatorName;
    QString desk;
    QDate from;
    QDate to; // inclusive
};

// The rows that pass the filter, newest first. Throws StoreError.
QList<ChangeLogEntry> LoadChangeLog(const CardStore& db, const ChangeLogFilter& filter = {});

// The log's column captions, and an entry's fields under them in words: the
// changes as "字段：之前→之后", one after the other.
QStringList ChangeLogCaptions();
QStringList ChangeLogFields(const ChangeLogEntry& entry);

// The log one changed field a line, in words: the captions, then each entry's
// lines; an entry without changes has one line, its field left empty.
QStringList ChangeLogLineCaptions();
QList<QStringList> ChangeLogLines(const QList<ChangeLogEntry>& entries);

} // namespace corvanta
