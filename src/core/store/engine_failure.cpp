#include "core/store/engine_failure.h"

#include <QDir>

namespace corvanta {

namespace {

constexpr int kEngineBusy = 5;
constexpr int kEngineLocked = 6;
constexpr int kEngineReadOnly = 8;
constexpr int kEngineConstraint = 19; // the only constraints are the unique keys

// The server's: a unique key repeated, a lock not had within the wait, and
// the class of lost and refused connections.
const QString kServerUniqueViolation = QStringLiteral("23505");
const QString kServerLockNotAvailable = QStringLiteral("55P03");
const QString kServerConnectionClass = QStringLiteral("08");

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

QString engineFailureText(const QSqlError& error, const QString& filePath) {
    const QString code = error.nativeErrorCode();
    if (code.startsWith(kServerConnectionClass) && isServerCode(code))
        return QStringLiteral("无法连接数据库服务器：%1").arg(error.text());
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

} // namespace corvanta
