/*
 * Keeps each typed name's failure count and lock end as a row of the guard table, with times
 * stored as text. Each changing method runs in one transaction and first calls endLockIfOver, so
 * an expired lock is logged and its row removed before anything else is read. Lock starts and ends
 * are written to the change log under the accounts' table.
 */
#include "core/store/tables/login_guard.h"

#include "core/base/clock.h"
#include "core/store/tables/card_store.h"

namespace corvanta {

namespace {

using namespace login_guard_columns;

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The accounts' table: a lock belongs to the history of the name it locks.
const QString kAccountsTable = QStringLiteral("login");

QDateTime lockEnd(const Row& row) {
    return QDateTime::fromString(row.value(kLockedUntil), kTimeFormat);
}

} // namespace

int LoginGuard::minutesLocked(const QString& userName) const {
    const std::optional<Row> row = m_db.findFirst(kTable, kUserName, userName);
    if (!row)
        return 0;
    const QDateTime until = lockEnd(*row);
    // An end that cannot be parsed, or one in the past, counts as no lock.
    const qint64 seconds = until.isValid() ? Clock::now().secsTo(until) : 0;
    // Seconds round up to whole minutes: 61 seconds gives (61 + 59) / 60 = 2, 60 gives 1.
    return seconds > 0 ? int((seconds + 59) / 60) : 0;
}

int LoginGuard::countFailure(const QString& userName) {
    int locked = 0;
    // Under the write lock: two desks counting at once count twice.
    m_db.transaction([&] {
        endLockIfOver(userName);
        // A name still locked is not counted further; the caller gets the minutes left.
        if (const int minutes = minutesLocked(userName)) {
            locked = minutes;
            return;
        }
        const std::optional<Row> row = m_db.findFirst(kTable, kUserName, userName);
        // With no row this is the first failure, 1.
        const int failures = (row ? row->value(kFailures).toInt() : 0) + 1;
        Row values{{kFailures, QString::number(failures)}};
        // The fifth failure gives 5 >= 5: the lock ends 300 seconds from now, 5 is returned and a
        // lock event is logged with no earlier values.
        if (failures >= kFailuresBeforeLock) {
            const QString until = Clock::now().addSecs(kLockMinutes * 60).toString(kTimeFormat);
            values.insert(kLockedUntil, until);
            locked = kLockMinutes;
            m_db.recordEvent(kAccountsTable, userName, change_operation::kLock,
                             {{kFailures, std::nullopt, QString::number(failures)},
                              {kLockedUntil, std::nullopt, until}});
        }
        // The count stays in the row while locked; once the lock has expired, endLockIfOver
        // removes the row, so counting restarts at 1.
        if (row) {
            m_db.update(kTable, kUserName, userName, values);
        } else {
            values.insert(kUserName, userName);
            m_db.append(kTable, values);
        }
    });
    return locked;
}

void LoginGuard::clearFailures(const QString& userName) {
    m_db.transaction([&] {
        endLockIfOver(userName);
        // The row is removed whatever it holds, including a lock that is still running.
        m_db.remove(kTable, kUserName, userName);
    });
}

bool LoginGuard::unlock(const QString& userName) {
    bool wasLocked = false;
    m_db.transaction([&] {
        endLockIfOver(userName);
        const std::optional<Row> row = m_db.findFirst(kTable, kUserName, userName);
        if (!row)
            return;
        // Expired locks were already removed above, so any lock end left here counts as locked.
        wasLocked = !row->value(kLockedUntil).isEmpty();
        if (wasLocked)
            logLockEnd(userName, row->value(kLockedUntil), QStringLiteral("管理员解锁"));
        m_db.remove(kTable, kUserName, userName);
    });
    return wasLocked;
}

// A lock over is ended by the next use of its name, with the time it ended at
// in its row: the log tells when it really ended, however late it is noticed.
void LoginGuard::endLockIfOver(const QString& userName) {
    const std::optional<Row> row = m_db.findFirst(kTable, kUserName, userName);
    if (!row || row->value(kLockedUntil).isEmpty() || lockEnd(*row) > Clock::now())
        return;
    logLockEnd(userName, row->value(kLockedUntil), QStringLiteral("锁定时间已到"));
    // Removing the row also resets the failure count.
    m_db.remove(kTable, kUserName, userName);
}

void LoginGuard::logLockEnd(const QString& userName, const QString& lockedUntil,
                            const QString& note) {
    // The log entry has the stored lock end as its before value and no after value, plus the note
    // saying why the lock ended.
    m_db.recordEvent(kAccountsTable, userName, change_operation::kUnlock,
                     {{kLockedUntil, lockedUntil, std::nullopt, note}});
}

} // namespace corvanta
