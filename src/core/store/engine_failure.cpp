#include "core/store/engine_failure.h"

#include <QDir>

namespace corvanta {

namespace {

constexpr int kEngineBusy = 5;
constexpr int kEngineLocked = 6;
constexpr int kEngineReadOnly = 8;

} // namespace

int enginePrimaryCode(const QSqlError& error) {
    return error.nativeErrorCode().toInt() & 0xFF;
}

QString engineFailureText(const QSqlError& error, const QString& filePath) {
    switch (enginePrimaryCode(error)) {
    case kEngineReadOnly:
        return QStringLiteral("数据库文件 %1 是只读的，不能修改。")
            .arg(QDir::toNativeSeparators(filePath));
    case kEngineBusy:
    case kEngineLocked:
        return QStringLiteral("数据库文件 %1 正被另一个程序使用，请稍后再试。")
            .arg(QDir::toNativeSeparators(filePath));
    default:
        return error.text();
    }
}

} // namespace corvanta
