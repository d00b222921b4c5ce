#include "core/store/engine/engine_failure.h"

#include "core/store/engine/store_error.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

namespace corvanta {

namespace {

constexpr int kEngineBusy = 5;
constexpr int kEngineLocked = 6;
constexpr int kEngineReadOnly = 8;
constexpr int kEngineConstraint = 19; // the only constraints are the unique keys

// The server's: a unique key repeated, a lock not had within the wait, the
// class of lost and refused connections, and a session the server ended
// (stopped by its administrator, crashed, or still starting up).
const QString kServerUniqueViolation = QStringLiteral("23505");
const QString kServerLockNotAvailable = QStringLiteral("55P03");
const QString kServerConnectionClass = QStringLiteral("08");
const QStringList kServerSessionEnded{QStringLiteral("57P01"), QStringLiteral("57P02"),
                                      QStringLiteral("57P03")};

// A connection that died under the driver comes without any code, only with
// the client library's words for it.
const QStringList kLostConnectionWords{
    QStringLiteral("server closed the connection unexpectedly"),
    QStringLiteral("no connection to the server"),
    QStringLiteral("terminating connection"),
    QStringLiteral("could not send data to server"),
    QStringLiteral("could not receive data from server"),
    QStringLiteral("connection to server was lost"),
};

// The file engine's codes have at most four digits.
bool isServerCode(const QString& code) {
    return code.size() == 5;
}

} // namespace

int enginePrimaryCode(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return isServerCode(code) ? 0 : code.toInt() & 0xFF;
}

bool isDuplicateKey(const QSqlError& error) {
    return enginePrimaryCode(error) == kEngineConstraint ||
           error.nativeErrorCode() == kServerUniqueViolation;
}

bool isLostConnection(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    if (isServerCode(code))
        return code.startsWith(kServerConnectionClass) || kServerSessionEnded.contains(code);
    if (!code.isEmpty())
        return false;
    return std::any_of(kLostConnectionWords.begin(), kLostConnectionWords.end(),
                       [&](const QString& words) { return error.text().contains(words); });
}

QString unreachableServerText(const QString& detail) {
    return QStringLiteral("无法连接数据库服务器：%1").arg(detail);
}

QString engineFailureText(const QSqlError& error, const QString& filePath) {
    if (isLostConnection(error))
        return unreachableServerText(error.text());
    const QString code = error.nativeErrorCode();
    const bool busy = code == kServerLockNotAvailable || enginePrimaryCode(error) == kEngineBusy ||
                      enginePrimaryCode(error) == kEngineLocked;
    if (busy)
        return QStringLiteral("数据库文件 %1 正被另一个程序使用，请稍后再试。")
            .arg(QDir::toNativeSeparators(filePath));
    if (enginePrimaryCode(error) == kEngineReadOnly)
        return QStringLiteral("数据库文件 %1 是只读的，不能修改。")
            .arg(QDir::toNativeSeparators(filePath));
    return error.text();
}

void throwEngineFailure(const QSqlError& error, const QString& filePath) {
    if (isDuplicateKey(error))
        throw DuplicateKeyError(error.text());
    if (isLostConnection(error))
        throw ServerUnreachableError(engineFailureText(error, filePath));
    throw StoreError(engineFailureText(error, filePath));
}

} // namespace corvanta
