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

// The log's column captions, and an entry's fields under them ("变更" as stored).
QStringList ChangeLogCaptions();
QStringList ChangeLogFields(const ChangeLogEntry& entry);

} // namespace corvanta
