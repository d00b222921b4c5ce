/*
 * Sorts the errors of both engines, the file engine's numeric codes and the server's
 * five-character SQLSTATE codes, into duplicate keys, lost connections, busy or read-only
 * databases and the rest, and words each for the operator. throwEngineFailure tests for a
 * duplicate key first, then for a lost connection, and builds its message through
 * engineFailureText. That function hands connection trouble to unreachableServerText. serverPlace
 * and namedDatabase read the address text again to name where the database is, and
 * quietDriverWarnings keeps the driver's routine warnings out of the message log.
 */
#include "core/store/engine/engine_failure.h"

#include "core/store/engine/database_address.h"
#include "core/store/engine/store_error.h"

#include <QDir>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>

namespace corvanta {

namespace {

// Primary result codes of the file engine, compared only after enginePrimaryCode has masked off
// the extended bits.
constexpr int kEngineBusy = 5;
constexpr int kEngineLocked = 6;
constexpr int kEngineReadOnly = 8;
constexpr int kEngineConstraint = 19; // the only constraints are the unique keys

// The server's: a unique key repeated, a lock not had within the wait, the
// class of lost and refused connections, and a session the server ended
// (stopped by its administrator, crashed, or still starting up).
const QString kServerUniqueViolation = QStringLiteral("23505");
const QString kServerLockNotAvailable = QStringLiteral("55P03");
const QString kServerReadOnlyTransaction = QStringLiteral("25006");
const QString kServerDiskFull = QStringLiteral("53100");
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

// The database as the operator knows it: the file's path, or the server's
// database as the desk's window names it.
QString namedDatabase(const QString& filePath) {
    if (readDatabaseAddress(filePath).address.engine == DatabaseEngine::Server)
        return QStringLiteral("数据库 %1").arg(shownDatabaseName(filePath));
    return QStringLiteral("数据库文件 %1").arg(QDir::toNativeSeparators(filePath));
}

} // namespace

int enginePrimaryCode(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    // The low byte of an extended file-engine code is its primary code, so 2067 & 0xFF gives 19, a
    // constraint. A server code gives 0, as does an empty code, and 0 matches none of the
    // constants.
    return isServerCode(code) ? 0 : code.toInt() & 0xFF;
}

bool isDuplicateKey(const QSqlError& error) {
    return enginePrimaryCode(error) == kEngineConstraint ||
           error.nativeErrorCode() == kServerUniqueViolation;
}

bool isLostConnection(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    // Class 08 covers every connection error code, and the three session-ended codes are added by
    // name; any other server code, or any non-empty file-engine code, is not a lost connection.
    // Only an error with no code at all is judged by its words.
    if (isServerCode(code))
        return code.startsWith(kServerConnectionClass) || kServerSessionEnded.contains(code);
    if (!code.isEmpty())
        return false;
    return std::any_of(kLostConnectionWords.begin(), kLostConnectionWords.end(),
                       [&](const QString& words) { return error.text().contains(words); });
}

QString engineWords(const QSqlError& error) {
    // databaseText is the engine's own message; when it is blank the combined text stands in.
    const QString words = error.databaseText().trimmed();
    return words.isEmpty() ? error.text() : words;
}

QString serverPlace(const QString& filePath) {
    const DatabaseAddress address = readDatabaseAddress(filePath).address;
    // A service is named first; an address with no host, a file address included, is named as this
    // machine.
    if (!address.service.isEmpty())
        return QStringLiteral("service=") + address.service;
    if (address.host.isEmpty())
        return QStringLiteral("本机");
    return serverHosts(address.host, address.port);
}

QString unreachableServerText(const QString& filePath, const QString& detail) {
    // True when the detail contains any of the phrases, ignoring case.
    const auto says = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* word) {
            return detail.contains(QLatin1String(word), Qt::CaseInsensitive);
        });
    };
    QString what;
    // Cases are tried in order and the first match wins: name lookup, timeout, a missing database
    // (both "does not exist" and "database"), a stopped or refusing server, a lost connection,
    // else a general refusal. An empty detail, as lostConnectionText passes, lands on the
    // lost-connection wording.
    if (says({"could not translate host name", "Name or service not known",
              "Temporary failure in name resolution"}))
        what = QStringLiteral("找不到服务器。请检查服务器地址后重试。");
    else if (says({"timeout expired", "timed out"}))
        what = QStringLiteral("连接超时。请检查网络和服务器后重试。");
    else if (says({"does not exist"}) && says({"database"}))
        what = QStringLiteral("数据库 %1 不存在。请检查数据库名称后重试。")
                   .arg(readDatabaseAddress(filePath).address.database);
    else if (says({"Connection refused", "No such file or directory", "the database system is"}))
        what = QStringLiteral("服务器没有运行或拒绝连接。请检查服务器后重试。");
    else if (std::any_of(kLostConnectionWords.begin(), kLostConnectionWords.end(),
                         [&](const QString& words) { return detail.contains(words); }) ||
             detail.isEmpty())
        what = QStringLiteral("连接中断，正在进行的修改均未保存。请检查服务器和网络后重试。");
    else
        what = QStringLiteral("服务器拒绝连接。请检查服务器后重试。");
    const QString told =
        QStringLiteral("无法连接数据库服务器 %1：%2").arg(serverPlace(filePath), what);
    // The library's own words follow on a second line only when there are any.
    return detail.isEmpty() ? told : told + u'\n' + detail.trimmed();
}

QString lostConnectionText(const QString& filePath) {
    return unreachableServerText(filePath, QString());
}

QString engineFailureText(const QSqlError& error, const QString& filePath) {
    if (isLostConnection(error))
        return unreachableServerText(filePath, engineWords(error));
    const QString code = error.nativeErrorCode();
    // The server's lock timeout and the file engine's busy and locked codes all get the same busy
    // wording.
    const bool busy = code == kServerLockNotAvailable || enginePrimaryCode(error) == kEngineBusy ||
                      enginePrimaryCode(error) == kEngineLocked;
    if (busy)
        return QStringLiteral("数据库文件 %1 正被另一个程序使用，请稍后再试。")
            .arg(QDir::toNativeSeparators(filePath));
    if (enginePrimaryCode(error) == kEngineReadOnly || code == kServerReadOnlyTransaction)
        return QStringLiteral("%1 是只读的，不能修改。").arg(namedDatabase(filePath));
    // The server's words name its own files, which only its administrator
    // can look at: they follow, below ours.
    if (code == kServerDiskFull)
        return QStringLiteral("数据库服务器的磁盘已满，这次修改没有保存。\n%1")
            .arg(engineWords(error));
    // A server error shows only the server's own message; a file-engine error shows the combined
    // text.
    return isServerCode(code) ? engineWords(error) : error.text();
}

void quietDriverWarnings() {
    // Installed once: the static keeps the handler that was in place before, and later calls do
    // nothing. Only warnings that match are dropped; every other message, of any type, goes on to
    // the earlier handler when there was one.
    static const QtMessageHandler passedOn = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            const bool driverNoise =
                type == QtWarningMsg &&
                (message.startsWith(QLatin1String("Unable to free statement")) ||
                 message.startsWith(QLatin1String("This version of PostgreSQL is not supported")) ||
                 std::any_of(kLostConnectionWords.begin(), kLostConnectionWords.end(),
                             [&](const QString& words) { return message.startsWith(words); }));
            if (!driverNoise && passedOn)
                passedOn(type, context, message);
        });
}

void throwEngineFailure(const QSqlError& error, const QString& filePath) {
    // Duplicate keys get their own error type and are tested before lost connections; everything
    // else is a StoreError, with lost connections as the ServerUnreachableError subtype.
    if (isDuplicateKey(error))
        throw DuplicateKeyError(error.text());
    if (isLostConnection(error))
        throw ServerUnreachableError(engineFailureText(error, filePath));
    throw StoreError(engineFailureText(error, filePath));
}

} // namespace corvanta
