#include "core/records/change_log.h"

#include "core/records/log_time_range.h"

namespace corvanta {

QList<ChangeLogEntry> LoadChangeLog(const CardStore& db, const ChangeLogFilter& filter) {
    const LogTimeRange times = LogTimeRangeOf(filter.from, filter.to);
    return changeLogRecords(
        db, {filter.table, filter.key, filter.operatorName, filter.desk, times.from, times.before});
}

// The log is shown under the names its columns are stored by.
QStringList ChangeLogCaptions() {
    using namespace change_log_column;
    return {kTime, kOperator, kDesk, kTable, kKey, kOperation, kChanges};
}

QStringList ChangeLogFields(const ChangeLogEntry& entry) {
    return {entry.time,      entry.operatorName,          entry.desk, entry.table, entry.key,
            entry.operation, ChangesToJson(entry.changes)};
}

} // namespace corvanta
