/*
 * Records, for each day, which desk takes that day's backup. The day's row is inserted on claim,
 * filled with the finish time and file when the backup is written, and removed on release so that
 * a later login can try again. lastBackupTime reads the newest finish time. Times are stored as
 * fixed-width text, so comparing the text matches time order.
 */
#include "core/store/tables/daily_backup_table.h"

#include "core/store/engine/statement_names.h"
#include "core/store/tables/card_store.h"

namespace corvanta {

namespace {

using namespace backup_day_columns;

// The fixed width makes text comparison chronological. For example, "2024-01-09 …" sorts below
// "2024-01-10 …".
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString dayText(const QDate& day) {
    return day.toString(Qt::ISODate);
}

} // namespace

bool claimBackupDay(CardStore& db, const QDate& day) {
    bool claimed = false;
    // Asked under the write lock, and the day is a unique key besides: of two
    // desks logging in at once one takes it.
    try {
        db.transaction([&] {
            // An existing row for the day means another desk already took it, so claimed stays
            // false.
            if (db.count(kTable, kDay, dayText(day)) > 0)
                return;
            db.append(kTable, {{kDay, dayText(day)}, {kDesk, db.desk()}});
            claimed = true;
        });
    } catch (const DuplicateKeyError&) {
        // When another desk inserts the day first, the duplicate key reads as not claimed. Any
        // other StoreError is passed on to the caller.
        claimed = false;
    }
    return claimed;
}

void finishBackupDay(CardStore& db, const QDate& day, const QDateTime& finished,
                     const QString& file) {
    db.update(kTable, kDay, dayText(day),
              {{kFinished, finished.toString(kTimeFormat)}, {kFile, file}});
}

void releaseBackupDay(CardStore& db, const QDate& day) {
    db.remove(kTable, kDay, dayText(day));
}

std::optional<QDateTime> lastBackupTime(const CardStore& db) {
    // Claimed days that never finished have empty finish text and are left out. MAX compares the
    // fixed-width text.
    QSqlQuery query = db.exec(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 <> ''")
                                  .arg(quoted(kFinished), quoted(kTable)));
    const QString last = query.isValid() ? query.value(0).toString() : QString();
    // An empty or NULL result, when no backup has finished yet, gives no time.
    if (last.isEmpty())
        return std::nullopt;
    return QDateTime::fromString(last, kTimeFormat);
}

} // namespace corvanta
