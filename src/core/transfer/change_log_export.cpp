/*
 * Turns change log entries into export text: each entry becomes its field list through
 * ChangeLogFields, and the shared log writers put those rows under ChangeLogCaptions.
 */
#include "core/transfer/change_log_export.h"

#include "core/transfer/log_export.h"

namespace corvanta {

namespace {

// One field list per entry, in the order given; reserving up front avoids regrowing for long logs.
QList<QStringList> fieldsOf(const QList<ChangeLogEntry>& entries) {
    QList<QStringList> rows;
    rows.reserve(entries.size());
    for (const ChangeLogEntry& entry : entries)
        rows << ChangeLogFields(entry);
    return rows;
}

} // namespace

QByteArray ChangeLogCsv(const QList<ChangeLogEntry>& entries) {
    return LogCsv(ChangeLogCaptions(), fieldsOf(entries));
}

QString ChangeLogTabText(const QList<ChangeLogEntry>& entries) {
    return LogTabText(ChangeLogCaptions(), fieldsOf(entries));
}

} // namespace corvanta
