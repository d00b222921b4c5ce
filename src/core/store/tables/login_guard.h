#pragma once

#include <QDateTime>
#include <QString>

namespace corvanta {

class CardStore;

// The stored names of the login guard.
namespace login_guard_columns {
inline const QString kTable = QStringLiteral("loginguard");
inline const QString kUserName = QStringLiteral("用户名");
inline const QString kFailures = QStringLiteral("失败次数");
inline const QString kLockedUntil = QStringLiteral("锁定至");
} // namespace login_guard_columns

// Wrong passwords in a row that lock a typed name, and for how long.
inline constexpr int kFailuresBeforeLock = 5;
inline constexpr int kLockMinutes = 5;

// Guards the login against guessed passwords, for every desk on the database
// at once: the count and the lock are rows of the database. Any typed name
// counts, an account's or not, so a lock tells nothing about which names
// exist. A lock and its end are rows of the change log, under the accounts'
// table and the typed name. Every method throws StoreError.
class LoginGuard {
public:
    explicit LoginGuard(CardStore& db) : m_db(db) {}

    // Whole minutes, rounded up, until the name's lock ends; 0 when it is not
    // locked.
    int minutesLocked(const QString& userName) const;
    // Counts a wrong password for the name: the fifth in a row locks it for
    // five minutes. Returns the minutes it is then locked for, 0 when not.
    int countFailure(const QString& userName);
    // A right password: the count starts again.
    void clearFailures(const QString& userName);
    // An administrator lifts the name's lock at once. Returns false when the
    // name was not locked.
    bool unlock(const QString& userName);

private:
    // Ends a lock whose time is over, with its row in the change log.
    void endLockIfOver(const QString& userName);
    void logLockEnd(const QString& userName, const QString& lockedUntil, const QString& note);

    CardStore& m_db;
};

} // namespace corvanta
