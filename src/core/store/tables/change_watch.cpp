/*
 * Tells the desk about commits made by other desks and emits them as one StoreChanges value. The
 * constructor records the current end of the change log. On a file it also records the data
 * version and the card log mark; on a server it subscribes to the change channel. Every second,
 * look compares a file's data version, or checks whether the server connection was replaced.
 * notified collects the table names sent in notifications and queues a tell. tell folds in the log
 * rows past m_lastLogId, then emits what is pending and clears it. seenAll drops whatever is
 * pending and moves the marks forward.
 */
#include "core/store/tables/change_watch.h"

#include "core/store/engine/statement_names.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/change_log_table.h"

namespace corvanta {

namespace {

// In milliseconds, so the timer fires once a second.
constexpr int kLookInterval = 1000;

} // namespace

ChangeWatch::ChangeWatch(CardStore& db, QObject* parent) : QObject(parent), m_db(db) {
    m_everySecond.setInterval(kLookInterval);
    connect(&m_everySecond, &QTimer::timeout, this, &ChangeWatch::look);
    // A failure here is the desk's next command's to tell, once.
    try {
        m_lastLogId = lastLogId();
        if (m_db.engine() == DatabaseEngine::File) {
            m_dataVersion = m_db.dataVersion();
            m_cardLog = cardLogMark(m_db);
        } else {
            connect(m_db.driver(), &QSqlDriver::notification, this, &ChangeWatch::notified);
            listen();
        }
    } catch (const StoreError&) {
    }
    m_everySecond.start();
}

void ChangeWatch::seenAll() {
    // Pending changes are discarded before the marks move, so nothing gathered before the desk's
    // own re-read is told afterwards.
    m_pending = StoreChanges();
    try {
        m_lastLogId = lastLogId();
        if (m_db.engine() == DatabaseEngine::File) {
            m_dataVersion = m_db.dataVersion();
            m_cardLog = cardLogMark(m_db, m_cardLog);
        }
    } catch (const StoreError&) {
    }
}

void ChangeWatch::listen() {
    // The serial of the subscribed connection is recorded so that look can detect a reconnect,
    // which needs a new subscription.
    m_listeningOn = m_db.connectionSerial();
    m_db.driver()->subscribeToNotification(Database::changeChannel());
}

void ChangeWatch::look() {
    try {
        if (m_db.engine() == DatabaseEngine::File) {
            const qint64 version = m_db.dataVersion();
            // An unchanged data version means nothing was committed since the last look, so the
            // log is not queried.
            if (version == m_dataVersion)
                return;
            m_dataVersion = version;
            const CardLogMark cardLog = cardLogMark(m_db, m_cardLog);
            // The change log does not name card log rows, so only a change in the card log's mark
            // reports that table.
            if (cardLog != m_cardLog)
                m_pending.tables.insert(card_log_columns::kTable);
            m_cardLog = cardLog;
        } else if (m_listeningOn != m_db.connectionSerial()) {
            // What was sent while the connection was away is lost.
            listen();
            m_pending.everything = true;
        } else {
            // On a server whose connection is unchanged, notifications deliver the news, so the
            // timer has nothing to do.
            return;
        }
        tell();
    } catch (const StoreError&) {
    }
}

void ChangeWatch::notified(const QString& channel, QSqlDriver::NotificationSource source,
                           const QVariant& payload) {
    // This desk's own commits are shown by the commands that made them.
    if (channel != Database::changeChannel() || source == QSqlDriver::SelfSource)
        return;
    // The payload is a comma-separated list of table names, and empty pieces are skipped. For
    // example, "a,,b" adds a and b.
    for (const QString& table : payload.toString().split(u',', Qt::SkipEmptyParts))
        m_pending.tables.insert(table);
    // Notifications come one event each: those already queued join this one.
    QMetaObject::invokeMethod(
        this,
        [this] {
            try {
                if (!m_pending.isEmpty())
                    tell();
            } catch (const StoreError&) {
            }
        },
        Qt::QueuedConnection);
}

qint64 ChangeWatch::lastLogId() const {
    return m_db
        .exec(
            QStringLiteral("SELECT COALESCE(MAX(\"id\"), 0) FROM %1").arg(quoted(kChangeLogTable)))
        .value(0)
        .toLongLong();
}

void ChangeWatch::tell() {
    using namespace change_log_column;
    const QString query =
        QStringLiteral("SELECT \"id\", %1, %2, %3, %4, %5, %6 FROM %7 WHERE \"id\" > ? ORDER BY "
                       "\"id\"")
            .arg(quoted(kTable), quoted(kKey), quoted(kOperation), quoted(kDesk), quoted(kOperator),
                 quoted(kTime), quoted(kChangeLogTable));
    // Rows come in ascending id order, so m_lastLogId ends at the largest id read. The columns
    // are: 0 id, 1 table, 2 key, 3 operation, 4 desk, 5 operator, 6 time.
    for (QSqlQuery row = m_db.exec(query, {m_lastLogId}); row.isValid(); row.next()) {
        m_lastLogId = row.value(0).toLongLong();
        const QString table = row.value(1).toString();
        const QString operation = row.value(3).toString();
        // This desk's own restore is told by the command that made it.
        const bool ours = row.value(4).toString() == m_db.desk() &&
                          row.value(5).toString() == m_db.operatorName();
        // Rows are read oldest first, so when one look finds several restores, the notice holds
        // the newest of them.
        if (operation == change_operation::kRestore && !ours)
            m_pending.restore = RestoreNotice{row.value(4).toString(), row.value(5).toString(),
                                              row.value(6).toString()};
        // An import or restore of several tables names none of them.
        if (table.isEmpty()) {
            m_pending.everything = true;
            continue;
        }
        m_pending.tables.insert(table);
        // A row with an empty key, such as a settings row, marks its table without naming a
        // record.
        if (!row.value(2).toString().isEmpty())
            m_pending.records[table].insert(row.value(2).toString());
    }
    // The log table is always added, so any list showing the log is refreshed on every tell, even
    // one that found no new rows.
    m_pending.tables.insert(kChangeLogTable);
    const StoreChanges changes = m_pending;
    // Pending is cleared before the signal is emitted, so changes gathered during the signal's
    // handling start a fresh set.
    m_pending = StoreChanges();
    emit changed(changes);
}

} // namespace corvanta
