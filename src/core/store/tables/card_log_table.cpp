/*
 * Reads and writes the card log through the store. Records become rows for appending, and whole
 * selected rows become records again; each query is walked into a list. A write's row is appended
 * with the store's desk when it starts, then completed by id with its result and check.
 * cardLogMark tracks the newest row and the rows still without a result, without rescanning rows
 * finished earlier. Lookups, filtered listings and monthly counts are each one statement with
 * every value bound as a parameter.
 */
#include "core/store/tables/card_log_table.h"

#include "core/store/engine/statement_names.h"
#include "core/store/engine/where_clause.h"

#include <QSqlRecord>

namespace corvanta {

using namespace card_log_columns;

namespace {

// Rows are read through statements of this file, which select whole rows.
CardLogRecord cardLogOf(const QSqlRecord& row) {
    // Every field is read as text, so a NULL or absent column comes out empty; the id is read back
    // as text as well.
    const auto text = [&](const QString& column) { return row.value(column).toString(); };
    return {text(kTime),
            text(kOperator),
            text(kCommand),
            text(kCardType),
            text(kCardNo),
            text(kDevice),
            text(kResult),
            text(kCheck),
            text(kSerial),
            text(kDesk),
            text(QStringLiteral("id"))};
}

// Desk and id are left out: appendCardLogRecord puts in the store's own desk, and the id is given
// when the row is stored.
Row cardLogRow(const CardLogRecord& record) {
    return {
        {kTime, record.time},         {kOperator, record.operatorName}, {kCommand, record.command},
        {kCardType, record.cardType}, {kCardNo, record.cardNo},         {kDevice, record.device},
        {kResult, record.result},     {kCheck, record.check},           {kSerial, record.serial}};
}

QList<CardLogRecord> cardLogsOf(QSqlQuery query) {
    QList<CardLogRecord> records;
    // isValid is checked before any next, so the first record read is the row the query already
    // stands on; a query with no rows yields an empty list.
    for (; query.isValid(); query.next())
        records << cardLogOf(query.record());
    return records;
}

} // namespace

CardLogMark cardLogMark(const CardStore& db, const CardLogMark& since) {
    CardLogMark mark;
    // COALESCE turns the MAX of an empty log into 0 instead of NULL.
    mark.newest =
        db.exec(QStringLiteral("SELECT COALESCE(MAX(\"id\"), 0) FROM %1").arg(quoted(kTable)))
            .value(0)
            .toLongLong();
    // The first bound value answers "id > ?"; each id still being written at since follows with a
    // placeholder of its own.
    QVariantList values{since.newest};
    QStringList earlier;
    for (const qint64 id : since.writing) {
        values << id;
        earlier << QStringLiteral("?");
    }
    // Example: since with newest 40 and writing {37, 39} gives "id > ? OR id IN (?,?)" bound to
    // 40, 37, 39. Rows 37 and 39 are checked again, rows after 40 are scanned, and a row 38
    // finished earlier is not read. With nothing writing, the IN part is dropped.
    const QString among = earlier.isEmpty()
                              ? QString()
                              : QStringLiteral(" OR \"id\" IN (%1)").arg(earlier.join(u','));
    // A row is still being written while its result is NULL or empty; the ids come back in
    // ascending order.
    for (QSqlQuery row = db.exec(QStringLiteral("SELECT \"id\" FROM %1 WHERE COALESCE(%2, '') = '' "
                                                "AND (\"id\" > ?%3) ORDER BY \"id\"")
                                     .arg(quoted(kTable), quoted(kResult), among),
                                 values);
         row.isValid(); row.next())
        mark.writing << row.value(0).toLongLong();
    return mark;
}

QString appendCardLogRecord(CardStore& db, const CardLogRecord& record) {
    Row row = cardLogRow(record);
    // cardLogRow leaves the desk out, so the stored desk is always this store's, whatever
    // record.desk holds.
    row.insert(kDesk, db.desk());
    return db.append(kTable, row);
}

int completeCardLogRecord(CardStore& db, const QString& id, const QString& result,
                          const QString& check) {
    // Only the result and check columns are set on the row matched by id; the count is what the
    // store's update reports, 0 when no row has that id.
    return db.update(kTable, QStringLiteral("id"), id, {{kResult, result}, {kCheck, check}});
}

std::optional<CardLogRecord> newestCheckedCardLogRecord(const CardStore& db,
                                                        const QString& serial) {
    // Requiring a non-empty check skips reads and writes not yet read back; ordering by id
    // descending with LIMIT 1 gives the newest such row.
    const QList<CardLogRecord> newest =
        cardLogsOf(db.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 <> '' "
                                          "ORDER BY \"id\" DESC LIMIT 1")
                               .arg(quoted(kTable), quoted(kSerial), quoted(kCheck)),
                           {serial}));
    if (newest.isEmpty())
        return std::nullopt;
    return newest.first();
}

QList<CardLogRecord> cardLogRecords(const CardStore& db, const CardLogSelection& selection) {
    // Empty selection fields add no condition; the time bounds compare text, which works because
    // times are stored as yyyy-MM-dd HH:mm:ss.
    WhereClause where;
    where.equal(kCardNo, selection.cardNo);
    where.equal(kOperator, selection.operatorName);
    where.atLeast(kTime, selection.fromTime);
    where.below(kTime, selection.beforeTime);
    return cardLogsOf(db.exec(
        QStringLiteral("SELECT * FROM %1%2 ORDER BY \"id\" DESC").arg(quoted(kTable), where.text()),
        where.values()));
}

QList<CardLogMonthCount> cardLogCountsByMonth(const CardStore& db, const QString& fromTime,
                                              const QString& result, const QStringList& checks) {
    // Values go in placeholder order: fromTime, result, then one per check.
    QVariantList values{fromTime, result};
    for (const QString& check : checks)
        values << check;
    const QString marks = QStringList(checks.size(), QStringLiteral("?")).join(u',');
    QList<CardLogMonthCount> counts;
    // SUBSTR of the first seven characters is the yyyy-MM prefix of the time; grouping by it and
    // the card type gives one count per month and type, ordered by month, then type.
    for (QSqlQuery query = db.exec(
             QStringLiteral("SELECT SUBSTR(%1, 1, 7), %2, COUNT(*) FROM %3 WHERE %1 >= ? AND "
                            "%4 = ? AND %5 IN (%6) GROUP BY 1, 2 ORDER BY 1, 2")
                 .arg(quoted(kTime), quoted(kCardType), quoted(kTable), quoted(kResult),
                      quoted(kCheck), marks),
             values);
         query.isValid(); query.next())
        counts << CardLogMonthCount{query.value(0).toString(), query.value(1).toString(),
                                    query.value(2).toInt()};
    return counts;
}

} // namespace corvanta
