/*
 * Sorts a failed connection's text into a password trouble by searching for known phrases, and
 * turns that trouble into the operator's message. The message names the password and service files
 * libpq reads.
 */
#include "core/store/engine/server_password.h"

namespace corvanta {

PasswordTrouble passwordTroubleOf(const QString& connectionError) {
    if (connectionError.contains(QLatin1String("no password supplied")))
        return PasswordTrouble::Missing;
    // Either phrase counts as a refusal, covering the English and Chinese server messages.
    if (connectionError.contains(QLatin1String("password authentication failed")) ||
        connectionError.contains(QStringLiteral("Password 认证失败")))
        return PasswordTrouble::Refused;
    return PasswordTrouble::None;
}

QString passwordTroubleText(PasswordTrouble trouble) {
    const QString where =
        QStringLiteral("请把密码写在 PGPASSFILE 所指的密码文件（默认 ~/.pgpass，只许本人读写）"
                       "或 PGSERVICEFILE 所指的服务文件（默认 ~/.pg_service.conf）中。");
    switch (trouble) {
    case PasswordTrouble::Missing:
        return QStringLiteral("无法连接数据库服务器：服务器要求密码。") + where;
    case PasswordTrouble::Refused:
        return QStringLiteral("无法连接数据库服务器：服务器不接受所给的密码（密码错误）。") + where;
    case PasswordTrouble::None:
        break;
    }
    // None, and any value the switch does not return for, gives empty text.
    return QString();
}

} // namespace corvanta
