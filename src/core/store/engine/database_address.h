#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace corvanta {

// Which engine keeps the card database: a file on this machine, or a
// database server shared by several desks.
enum class DatabaseEngine { File, Server };

// What --database names, for the desk and the card tool alike: a file path,
// postgresql://[user@]host[:port][,host[:port]…]/dbname[?key=value&…] (a
// socket folder as host written percent-encoded), or libpq's key=value pairs
// (service=NAME alone naming a section of the server's service file). Every
// parameter the client library takes passes through, so that an estate can
// name a standby beside its server (target_session_attrs=read-write).
// What is left empty (host, port, user) is the client library's to fill from
// its own environment and files, so they are never copied in here; nor is a
// password, which never travels on a command line.
struct DatabaseAddress {
    DatabaseEngine engine = DatabaseEngine::File;
    QString filePath;
    // Comma-separated, as libpq takes several servers to try in turn; a port
    // left empty in the list is the client library's.
    QString host;
    QString port;
    QString user;
    QString database;
    QString service;
    // The other parameters, in the order written; a later one of a key wins.
    QList<std::pair<QString, QString>> parameters;

    bool operator==(const DatabaseAddress&) const = default;
};

// An address read from the option's text, or why the text names none.
struct DatabaseAddressReading {
    DatabaseAddress address;
    QString refusal; // empty when the text is a usable address
};

DatabaseAddressReading readDatabaseAddress(const QString& text);

// The database as the desk names it to the operator: the file's full path,
// host[:port][,host[:port]…]/dbname (dbname alone when libpq chooses the
// host) or service=NAME. An address that can be used holds no password to
// show.
QString shownDatabaseName(const QString& text);

// A server's database named as above, from libpq's comma-separated hosts and
// ports; and its hosts alone, host[:port][,host[:port]…].
QString serverName(const QString& hosts, const QString& ports, const QString& database);
QString serverHosts(const QString& hosts, const QString& ports);

// Why the programs refuse the --database option's text (both exit 64 with it),
// or empty text when they can open what it names.
QString refusalOfDatabaseOption(const QString& text);

} // namespace corvanta
