/*
 * Turns card log entries into export text: each entry becomes its field list through
 * CardLogFields, and the shared log writers put those rows under CardLogCaptions.
 */
#include "core/transfer/card_log_export.h"

#include "core/transfer/log_export.h"

namespace corvanta {

namespace {

// One field list per entry, kept in the entries' order, so exported rows follow the given list.
QList<QStringList> fieldsOf(const QList<CardLogEntry>& entries) {
    QList<QStringList> rows;
    rows.reserve(entries.size());
    for (const CardLogEntry& entry : entries)
        rows << CardLogFields(entry);
    return rows;
}

} // namespace

QByteArray CardLogCsv(const QList<CardLogEntry>& entries) {
    return LogCsv(CardLogCaptions(), fieldsOf(entries));
}

QString CardLogTabText(const QList<CardLogEntry>& entries) {
    return LogTabText(CardLogCaptions(), fieldsOf(entries));
}

} // namespace corvanta
