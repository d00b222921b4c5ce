/*
 * Turns change log rows into what the log window and its export show. LoadChangeLog passes the
 * filter through with its dates turned into a time range. ChangeLogFields gives one row per entry
 * with all of its changes joined together, while ChangeLogLines gives one row per changed field.
 * Both take their leading columns from entryWords and their changes from shownChanges.
 */
#include "core/records/change_log.h"

#include "core/records/change_log_words.h"
#include "core/records/log_time_range.h"

namespace corvanta {

QList<ChangeLogEntry> LoadChangeLog(const CardStore& db, const ChangeLogFilter& filter) {
    const LogTimeRange times = LogTimeRangeOf(filter.from, filter.to);
    // The braced values are taken by position, so they must follow the order of the selection's
    // fields.
    return changeLogRecords(
        db, {filter.table, filter.key, filter.operatorName, filter.desk, times.from, times.before});
}

// The log is shown under the names its columns are stored by.
QStringList ChangeLogCaptions() {
    using namespace change_log_column;
    return {kTime, kOperator, kDesk, kTable, kKey, kOperation, kChanges};
}

namespace {

QString changeWords(const ShownChange& change) {
    if (change.before.isEmpty())
        return QStringLiteral("%1：%2").arg(change.field, change.after);
    if (change.after.isEmpty())
        return QStringLiteral("%1：%2→").arg(change.field, change.before);
    return QStringLiteral("%1：%2→%3").arg(change.field, change.before, change.after);
}

QStringList entryWords(const ChangeLogEntry& entry) {
    return {entry.time, entry.operatorName,      entry.desk, changeTableWords(entry.table),
            entry.key,  changeActionWords(entry)};
}

} // namespace

QStringList ChangeLogFields(const ChangeLogEntry& entry) {
    QStringList changes;
    for (const ShownChange& change : shownChanges(entry))
        changes << changeWords(change);
    // Six fields from entryWords plus the joined changes give the seven columns of
    // ChangeLogCaptions.
    return entryWords(entry) << changes.join(QStringLiteral("；"));
}

QStringList ChangeLogLineCaptions() {
    using namespace change_log_column;
    return {kTime,
            kOperator,
            kDesk,
            kTable,
            kKey,
            kOperation,
            QStringLiteral("字段"),
            QStringLiteral("之前"),
            QStringLiteral("之后")};
}

QList<QStringList> ChangeLogLines(const QList<ChangeLogEntry>& entries) {
    QList<QStringList> lines;
    for (const ChangeLogEntry& entry : entries) {
        const QStringList words = entryWords(entry);
        const QList<ShownChange> changes = shownChanges(entry);
        // Three empty cells keep a line without changes as wide as ChangeLogLineCaptions.
        if (changes.isEmpty())
            lines << (QStringList(words) << QString() << QString() << QString());
        for (const ShownChange& change : changes)
            lines << (QStringList(words) << change.field << change.before << change.after);
    }
    return lines;
}

} // namespace corvanta
