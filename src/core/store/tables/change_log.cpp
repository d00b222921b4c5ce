/*
 * Converts field changes to and from the compact JSON stored in the change log, and reads log rows
 * back as entries. LoadChangeLog builds its WHERE clause from the filter's non-empty fields and
 * valid dates, binds every value, and returns the rows newest first. ChangeLogCaptions and
 * ChangeLogFields give the captions and one entry's texts in the same column order.
 */
#include "core/store/tables/change_log.h"

#include "core/store/tables/card_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

namespace corvanta {

namespace {

const QString kField = QStringLiteral("字段");
const QString kBefore = QStringLiteral("之前");
const QString kAfter = QStringLiteral("之后");
const QString kNote = QStringLiteral("说明");

// An absent key gives nullopt rather than empty text, so an added field keeps no before and a
// removed one no after.
std::optional<QString> valueAt(const QJsonObject& object, const QString& name) {
    if (!object.contains(name))
        return std::nullopt;
    return object.value(name).toString();
}

ChangeLogEntry entryFromRecord(const QSqlRecord& record) {
    using namespace change_log_column;
    return {record.value(kTime).toString(),
            record.value(kOperator).toString(),
            record.value(kDesk).toString(),
            record.value(kTable).toString(),
            record.value(kKey).toString(),
            record.value(kOperation).toString(),
            ChangesFromJson(record.value(kChanges).toString())};
}

} // namespace

// Example: field "A" with no before and after "1" gives an object holding only the field and
// after; the note is written only when non-empty.
QString ChangesToJson(const QList<FieldChange>& changes) {
    QJsonArray array;
    for (const FieldChange& change : changes) {
        QJsonObject object{{kField, change.field}};
        if (change.before)
            object.insert(kBefore, *change.before);
        if (change.after)
            object.insert(kAfter, *change.after);
        if (!change.note.isEmpty())
            object.insert(kNote, change.note);
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<FieldChange> ChangesFromJson(const QString& json) {
    QList<FieldChange> changes;
    // Text that does not parse as a JSON array yields an empty array, so such a column loads as no
    // changes instead of failing.
    for (const QJsonValue& value : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonObject object = value.toObject();
        changes << FieldChange{object.value(kField).toString(), valueAt(object, kBefore),
                               valueAt(object, kAfter), object.value(kNote).toString()};
    }
    return changes;
}

QList<ChangeLogEntry> LoadChangeLog(const CardStore& db, const ChangeLogFilter& filter) {
    using namespace change_log_column;
    QStringList conditions;
    QVariantList values;
    // Empty filter fields add no condition.
    const auto equal = [&](const QString& column, const QString& value) {
        if (value.isEmpty())
            return;
        conditions << QStringLiteral("\"%1\" = ?").arg(column);
        values << value;
    };
    equal(kTable, filter.table);
    equal(kKey, filter.key);
    equal(kOperator, filter.operatorName);
    equal(kDesk, filter.desk);
    // The times are stored so that text order is time order.
    if (filter.from.isValid()) {
        conditions << QStringLiteral("\"%1\" >= ?").arg(kTime);
        // The ISO text of from sorts no later than any stored time on that day, so the whole day
        // passes.
        values << filter.from.toString(Qt::ISODate);
    }
    // After the last day a date can be written with four digits there is
    // nothing to bound: that end is left open.
    const QDate dayAfter = filter.to.addDays(1);
    // The bound is the day after to and is exclusive, so every time on the day to itself passes.
    // An invalid to adds no bound.
    if (filter.to.isValid() && dayAfter.year() <= 9999) {
        conditions << QStringLiteral("\"%1\" < ?").arg(kTime);
        values << dayAfter.toString(Qt::ISODate);
    }
    const QString where =
        conditions.isEmpty() ? QString()
                             : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT * FROM \"changelog\"%1 ORDER BY \"id\" DESC").arg(where), values);
    QList<ChangeLogEntry> entries;
    for (; query.isValid(); query.next())
        entries << entryFromRecord(query.record());
    return entries;
}

QStringList ChangeLogCaptions() {
    using namespace change_log_column;
    // The same order as ChangeLogFields.
    return {kTime, kOperator, kDesk, kTable, kKey, kOperation, kChanges};
}

QStringList ChangeLogFields(const ChangeLogEntry& entry) {
    // The changes are encoded to JSON again for display.
    return {entry.time,      entry.operatorName,          entry.desk, entry.table, entry.key,
            entry.operation, ChangesToJson(entry.changes)};
}

} // namespace corvanta
