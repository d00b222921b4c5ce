#include "core/store/engine/database_address.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <libpq-fe.h>
#include <utility>

namespace corvanta {

namespace {

// Built once on first call and shared; the same list is joined into the sslmode refusal, so the
// accepted values and the message cannot disagree.
const QStringList& sslModes() {
    static const QStringList modes{"disable", "allow",     "prefer",
                                   "require", "verify-ca", "verify-full"};
    return modes;
}

// Decodes %XX escapes as UTF-8; for example %2Ftmp becomes /tmp, which is how a socket folder is
// written as a URI host.
QString decoded(const QString& part) {
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// Contains no part of the address text, so a password written in it is never shown back.
QString passwordRefusal() {
    return QStringLiteral("数据库地址中不能含有密码：命令行上的密码本机的其他用户也看得到。"
                          "请把密码写在 PostgreSQL 的密码文件（~/.pgpass）或服务文件中。");
}

// Returns a default address, whose engine is File, beside the reason; the whole text is quoted, so
// callers reach this only after the password check.
DatabaseAddressReading refused(const QString& text, const QString& reason) {
    return {{}, QStringLiteral("数据库地址 %1 无法使用：%2").arg(text, reason)};
}

// Each of a comma-separated list, an empty one the client library's.
QString readPorts(const QString& ports) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    for (const QString& port : ports.split(u',')) {
        // An empty entry is allowed only inside a list: in "5432,,5433" the middle one is skipped,
        // while "" alone is refused.
        if (port.isEmpty() && ports.contains(u','))
            continue;
        if (port.isEmpty())
            return QStringLiteral("端口是空的");
        // The pattern caps an entry at five digits before toInt, so a long entry cannot overflow;
        // 0 and values such as 70000 still fail the range check.
        if (!digits.match(port).hasMatch() || port.toInt() < 1 || port.toInt() > 65535)
            return QStringLiteral("端口“%1”不是 1 到 65535 之间的数").arg(port);
    }
    return QString();
}

// host, [v6 address] or socket folder, then an optional port.
QString readHostAndPort(const QString& hostPort, QString& host, QString& port) {
    // A bracketed IPv6 host keeps its colons and is not percent-decoded; for "[::1]:5433" the host
    // is ::1 and the port 5433.
    if (hostPort.startsWith(u'[')) {
        const qsizetype close = hostPort.indexOf(u']');
        if (close < 0)
            return QStringLiteral("主机地址缺少“]”");
        host = hostPort.mid(1, close - 1);
        const QString rest = hostPort.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return QStringLiteral("主机地址“]”后只能是端口");
        port = rest.mid(1);
    } else {
        // Without brackets the first colon splits host from port; with no colon, left(-1) keeps
        // the whole text and the port stays empty.
        const qsizetype colon = hostPort.indexOf(u':');
        host = decoded(hostPort.left(colon));
        port = colon < 0 ? QString() : hostPort.mid(colon + 1);
    }
    // A trailing colon with nothing after it is refused, while no colon at all leaves the port to
    // libpq.
    if (port.isEmpty())
        return hostPort.endsWith(u':') ? QStringLiteral("端口是空的") : QString();
    return readPorts(port);
}

// host1[:port1],host2[:port2]…: the servers libpq tries in turn.
QString readHostList(const QString& hostList, DatabaseAddress& address) {
    QStringList hosts;
    QStringList ports;
    for (const QString& hostPort : hostList.split(u',')) {
        QString host;
        QString port;
        if (const QString reason = readHostAndPort(hostPort, host, port); !reason.isEmpty())
            return reason;
        hosts << host;
        ports << port;
    }
    address.host = hosts.join(u',');
    address.port = ports.join(u',');
    // A port string made only of commas means no host gave one: for "a,b" the joined port is ",",
    // and it is cleared so later steps see no port at all.
    if (address.port.count(u',') == address.port.size())
        address.port.clear();
    return QString();
}

QString readSslMode(const QString& value) {
    if (!sslModes().contains(value))
        return QStringLiteral("sslmode 只能是 %1").arg(sslModes().join(QStringLiteral("、")));
    return QString();
}

// The keys this machine's client library takes, asked of it once.
const QStringList& clientLibraryKeys() {
    // Built once on first use from PQconndefaults, whose array ends at an entry with a null
    // keyword. A null result leaves the list empty, so every key outside the five named ones is
    // then refused.
    static const QStringList keys = [] {
        QStringList known;
        PQconninfoOption* options = PQconndefaults();
        for (const PQconninfoOption* option = options; option && option->keyword; ++option)
            known << QString::fromLatin1(option->keyword);
        PQconninfoFree(options);
        return known;
    }();
    return keys;
}

// host, port, user, dbname and service go to their own fields, and a later one replaces an earlier
// one. Every other key must be in the local libpq's list and is appended to parameters in written
// order, a repeated key appended again. Port returns early because its digits check already rules
// out ";".
QString takeParameter(const QString& key, const QString& value, DatabaseAddress& address) {
    if (key == u"host") {
        address.host = value;
    } else if (key == u"port") {
        address.port = value;
        return value.isEmpty() ? QStringLiteral("端口是空的") : readPorts(value);
    } else if (key == u"user") {
        address.user = value;
    } else if (key == u"dbname") {
        address.database = value;
    } else if (key == u"service") {
        // One token with no blanks and no "="; an empty value fails too, since the pattern needs
        // at least one character.
        static const QRegularExpression name(QStringLiteral("^[^\\s=]+$"));
        address.service = value;
        if (!name.match(value).hasMatch())
            return QStringLiteral("service= 后应是服务文件中的一个服务名");
    } else if (!clientLibraryKeys().contains(key)) {
        return QStringLiteral("不认识的参数“%1”").arg(key);
    } else if (key == u"sslmode") {
        address.parameters.append({key, value});
        return readSslMode(value);
    } else {
        address.parameters.append({key, value});
    }
    // Qt's driver turns every ";" of its options into a blank.
    if (value.contains(u';'))
        return QStringLiteral("参数“%1”的值中不能有“;”").arg(key);
    return QString();
}

// Several hosts need one port, or one port each.
QString refusalOfPortCount(const DatabaseAddress& address) {
    // Counted by commas: with hosts "a,b", port "1,2" passes, "1" passes as one port for every
    // host, and "1,2,3" is refused as 3 ports against 2 hosts. An empty port passes whatever the
    // hosts.
    const qsizetype hosts = address.host.count(u',') + 1;
    const qsizetype ports = address.port.count(u',') + 1;
    if (address.port.isEmpty() || ports == 1 || ports == hosts)
        return QString();
    return QStringLiteral("%1 个端口对不上 %2 个主机").arg(ports).arg(hosts);
}

QString readParameters(const QString& query, DatabaseAddress& address) {
    // Each item splits at its first "=", and name and value are decoded only after splitting, so
    // an encoded %26 or %3D stays inside the value. An item without "=" gets an empty value.
    for (const QString& parameter : query.split(u'&', Qt::SkipEmptyParts)) {
        const QString name = decoded(parameter.section(u'=', 0, 0));
        const QString value = decoded(parameter.section(u'=', 1));
        if (const QString reason = takeParameter(name, value, address); !reason.isEmpty())
            return reason;
    }
    return QString();
}

// A key's password guards its key file, and is as secret as the login's.
bool isPasswordKey(const QString& name) {
    return name == u"password" || name == u"sslpassword";
}

// user:password@ (however short the password) or ?password=.
bool holdsPassword(const QString& authority, const QString& query) {
    // Only the text before the last "@" is searched for a colon, so a port or IPv6 colon in the
    // host part is not taken for a password; "user:@" with an empty password still counts.
    if (const qsizetype at = authority.lastIndexOf(u'@');
        at >= 0 && authority.left(at).contains(u':'))
        return true;
    for (const QString& parameter : query.split(u'&', Qt::SkipEmptyParts))
        if (isPasswordKey(decoded(parameter.section(u'=', 0, 0))))
            return true;
    return false;
}

// Steps run in a fixed order: the password check on the raw text, then database, user, hosts,
// query parameters, and last the port count, so a port= in the query is counted against the URI's
// hosts. The first reason found is the one reported.
DatabaseAddressReading readServerUri(const QString& text, const QString& rest) {
    DatabaseAddress address;
    address.engine = DatabaseEngine::Server;
    const qsizetype question = rest.indexOf(u'?');
    // With no "?" indexOf gives -1, and left(-1) keeps all of rest.
    const QString beforeQuery = rest.left(question);
    const qsizetype slash = beforeQuery.indexOf(u'/');
    // Told before anything else and without the text, which would show it.
    if (holdsPassword(beforeQuery.left(slash), question < 0 ? QString() : rest.mid(question + 1)))
        return {{}, passwordRefusal()};
    if (slash < 0)
        return refused(text, QStringLiteral("缺少数据库名（…/数据库名）"));
    QString authority = beforeQuery.left(slash);
    address.database = decoded(beforeQuery.mid(slash + 1));
    if (address.database.isEmpty())
        return refused(text, QStringLiteral("缺少数据库名（…/数据库名）"));
    // The last "@" is the split, so in a@b@host the user is a@b; hosts are decoded one by one in
    // readHostAndPort.
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        address.user = decoded(authority.left(at));
        authority = authority.mid(at + 1);
    }
    QString reason = readHostList(authority, address);
    if (reason.isEmpty() && question >= 0)
        reason = readParameters(rest.mid(question + 1), address);
    if (reason.isEmpty())
        reason = refusalOfPortCount(address);
    if (!reason.isEmpty())
        return refused(text, reason);
    return {address, QString()};
}

// libpq's key=value pairs, split by blanks; a value may be written in single
// quotes, in which a backslash keeps the next character as it is.
struct KeywordPairs {
    // The pairs in written order; a non-empty refusal means the walk stopped and the pairs are
    // incomplete.
    QList<std::pair<QString, QString>> pairs;
    QString refusal;
};

// Walks the text once with a single index: a key runs up to "=" or a blank, blanks may surround
// "=", and a quoted or bare value follows. For example host=a  dbname='my db' gives (host, a) and
// (dbname, my db).
KeywordPairs readKeywordPairs(const QString& text) {
    KeywordPairs read;
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && text[at].isSpace())
            ++at;
    };
    for (skipBlanks(); at < text.size(); skipBlanks()) {
        const qsizetype keyStart = at;
        while (at < text.size() && text[at] != u'=' && !text[at].isSpace())
            ++at;
        const QString key = text.mid(keyStart, at - keyStart);
        skipBlanks();
        if (at >= text.size() || text[at] != u'=') {
            read.refusal = QStringLiteral("“%1”后缺少“=”").arg(key);
            return read;
        }
        ++at;
        skipBlanks();
        QString value;
        if (at < text.size() && text[at] == u'\'') {
            for (++at; at < text.size() && text[at] != u'\''; ++at) {
                // A backslash at the very end has no next character and is kept as itself.
                if (text[at] == u'\\' && at + 1 < text.size())
                    ++at;
                value += text[at];
            }
            // Reaching the end without the closing quote refuses the whole text.
            if (at >= text.size()) {
                read.refusal = QStringLiteral("“%1”的值缺少结尾的“'”").arg(key);
                return read;
            }
            ++at;
        } else {
            for (; at < text.size() && !text[at].isSpace(); ++at) {
                if (text[at] == u'\\' && at + 1 < text.size())
                    ++at;
                value += text[at];
            }
        }
        read.pairs.append({key, value});
    }
    return read;
}

// host=… port=… user=… dbname=… service=… and the rest, as psql takes them.
DatabaseAddressReading readKeywordAddress(const QString& text) {
    // Told before anything else and without the text, which would show it:
    // looked for as any word that could be its key, so that no refusal of
    // what comes before it repeats it.
    static const QRegularExpression passwordKey(QStringLiteral("(^|\\s)(ssl)?password\\s*="));
    if (passwordKey.match(text).hasMatch())
        return {{}, passwordRefusal()};
    const KeywordPairs read = readKeywordPairs(text);
    if (!read.refusal.isEmpty())
        return refused(text, read.refusal);
    DatabaseAddress address;
    address.engine = DatabaseEngine::Server;
    // Pairs are taken in order and the first refusal wins; a repeated named key keeps its last
    // value.
    for (const auto& [key, value] : read.pairs)
        if (const QString reason = takeParameter(key, value, address); !reason.isEmpty())
            return refused(text, reason);
    if (const QString reason = refusalOfPortCount(address); !reason.isEmpty())
        return refused(text, reason);
    // A service may name the database by itself; otherwise dbname= is required.
    if (address.service.isEmpty() && address.database.isEmpty())
        return refused(text, QStringLiteral("缺少数据库名（dbname=…）"));
    return {address, QString()};
}

} // namespace

// Schemes are matched case-sensitively. Text that is neither a URI, nor keyword pairs, nor another
// scheme becomes a file path unchanged, empty text included: "cards.db" is a file, "dbname=cards"
// is read as pairs.
DatabaseAddressReading readDatabaseAddress(const QString& text) {
    for (const QLatin1StringView scheme :
         {QLatin1StringView("postgresql://"), QLatin1StringView("postgres://")})
        if (text.startsWith(scheme))
            return readServerUri(text, text.mid(scheme.size()));
    // A file's name starts with neither a lowercase word and "=" nor blanks
    // before one; a file so named is still reached as ./name.
    static const QRegularExpression keyword(QStringLiteral("^\\s*[a-z_]+\\s*="));
    if (keyword.match(text).hasMatch())
        return readKeywordAddress(text);
    // Another scheme is no file name anyone means: say so rather than make a
    // file named after it.
    static const QRegularExpression otherScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (otherScheme.match(text).hasMatch())
        return refused(text, QStringLiteral("数据库服务器的地址以 postgresql:// 开头"));
    DatabaseAddress address;
    address.filePath = text;
    return {address, QString()};
}

QString shownDatabaseName(const QString& text) {
    // A refused text yields the default address, whose engine is File, so it is shown as a path
    // made absolute against the working directory.
    const DatabaseAddress address = readDatabaseAddress(text).address;
    if (address.engine == DatabaseEngine::File)
        return QDir::toNativeSeparators(QFileInfo(text).absoluteFilePath());
    if (!address.service.isEmpty())
        return QStringLiteral("service=") + address.service;
    return serverName(address.host, address.port, address.database);
}

// Ports go to hosts by position; a single port applies to every host, and hosts past the end of a
// longer list get none. A host with a colon that is not a socket path is bracketed: hosts
// "::1,/tmp" with port "5432" give [::1]:5432,/tmp:5432.
QString serverHosts(const QString& hosts, const QString& ports) {
    const QStringList portList = ports.split(u',');
    QStringList named;
    for (const QString& host : hosts.split(u',', Qt::SkipEmptyParts)) {
        const QString port = portList.value(named.size(), portList.size() == 1 ? ports : QString());
        QString shown = host.contains(u':') && !host.startsWith(u'/') ? u'[' + host + u']' : host;
        if (!port.isEmpty())
            shown += u':' + port;
        named << shown;
    }
    return named.join(u',');
}

QString serverName(const QString& hosts, const QString& ports, const QString& database) {
    const QString named = serverHosts(hosts, ports);
    // With no host left, as when libpq chooses it, only the database name is shown.
    return named.isEmpty() ? database : named + u'/' + database;
}

QString refusalOfDatabaseOption(const QString& text) {
    return readDatabaseAddress(text).refusal;
}

} // namespace corvanta
