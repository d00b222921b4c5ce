#include "core/store/engine/database.h"
#include "core/store/engine/database_acceptance.h"
#include "core/store/engine/engine_failure.h"
#include "core/store/engine/engine_files.h"
#include "core/store/engine/engine_statements.h"
#include "core/store/engine/file_access.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSysInfo>
#include <libpq-fe.h>

namespace corvanta {

namespace {

QString nextConnectionName() {
    static QAtomicInteger<int> counter;
    return QStringLiteral("corvanta-store-%1").arg(counter.fetchAndAddRelaxed(1));
}

StoreError refusedFile(const QString& path, const QString& refusal) {
    return StoreError(QStringLiteral("数据库文件 %1 无法打开：%2。")
                          .arg(QDir::toNativeSeparators(path), refusal));
}

// The connection's options with the name the server's other sessions see it
// by.
QString withSessionName(const QString& options, const QString& name) {
    QStringList kept;
    for (const QString& option : options.split(u';', Qt::SkipEmptyParts))
        if (!option.startsWith(QLatin1String("application_name=")))
            kept << option;
    kept << QStringLiteral("application_name='%1'").arg(sessionNameText(name));
    return kept.join(u';');
}

StoreError refusedServerDatabase(const QString& address, const QString& refusal) {
    return StoreError(QStringLiteral("数据库 %1 无法打开：%2。").arg(address, refusal));
}

// A value quoted as libpq reads it, so that blanks and quotes in it stay.
QString libpqPair(const QString& key, QString value) {
    value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return key + QStringLiteral("='") + value + u'\'';
}

} // namespace

Database::Database(const DatabaseSchema& schema, const QString& filePath, MissingFile missing,
                   const QString& serverPassword)
    : m_schema(schema), m_filePath(filePath), m_connectionName(nextConnectionName()),
      m_serverPassword(serverPassword), m_sessionName(QSysInfo::machineHostName()) {
    try {
        open(missing);
        migrate();
        m_opened = true;
    } catch (const StoreError& error) {
        m_serverUnreachable = dynamic_cast<const ServerUnreachableError*>(&error) != nullptr;
        m_openError = error.message();
        // Nothing may reach a refused file, not even through a caller that
        // ignores the refusal.
        connection().close();
        discardCreatedFile();
    }
}

Database::~Database() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(m_connectionName, false);
}

void Database::open(MissingFile missing) {
    const DatabaseAddressReading reading = readDatabaseAddress(m_filePath);
    if (!reading.refusal.isEmpty())
        throw StoreError(reading.refusal);
    m_engine = reading.address.engine;
    if (m_engine == DatabaseEngine::Server)
        openServer(reading.address, missing);
    else
        openFile(missing);
    for (const QString& statement : sessionStatements(m_engine, m_readOnly))
        exec(statement);
}

// What the address leaves out (host, port, user, password) libpq takes from
// its own environment and files, as psql would.
void Database::openServer(const DatabaseAddress& address, MissingFile missing) {
    quietDriverWarnings();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    db.setHostName(address.host);
    db.setUserName(address.user);
    db.setDatabaseName(address.database);
    // The server's notices (a table that already exists, at every start) are
    // nothing an operator acts on, and would fill the desk's standard error.
    // A lock another desk holds is waited for a while, then reported. Both
    // come with the connection, costing no statement of their own; the
    // address's own server options follow, and win.
    QString serverOptions = QStringLiteral("-c client_min_messages=warning -c lock_timeout=3000");
    // What the address gives comes after, so that its own timeout wins.
    QStringList options{QStringLiteral("connect_timeout=10")};
    // Qt's driver takes one port as a number; a port for each of several
    // hosts goes with the rest.
    if (!address.port.isEmpty())
        options << libpqPair(QStringLiteral("port"), address.port);
    if (!address.service.isEmpty())
        options << libpqPair(QStringLiteral("service"), address.service);
    for (const auto& [key, value] : address.parameters) {
        if (key == QLatin1String("options"))
            serverOptions += u' ' + value;
        else
            options << libpqPair(key, value);
    }
    options << libpqPair(QStringLiteral("options"), serverOptions);
    db.setConnectOptions(withSessionName(options.join(u';'), m_sessionName));
    m_namedSession = m_sessionName;
    if (!m_serverPassword.isEmpty())
        db.setPassword(m_serverPassword);
    if (!db.open()) {
        m_passwordTrouble = passwordTroubleOf(db.lastError().text());
        if (m_passwordTrouble != PasswordTrouble::None)
            throw StoreError(passwordTroubleText(m_passwordTrouble) + u'\n' +
                             engineWords(db.lastError()));
        throw ServerUnreachableError(
            unreachableServerText(m_filePath, engineWords(db.lastError())));
    }
    // An empty database is set up as a new file is; one that holds other
    // tables is no card database, and is told so.
    DatabaseReading reading;
    const QString refusal = refusalOfOpenDatabase(m_schema, db, m_filePath, reading);
    m_versionAtOpening = reading.version;
    if (reading.empty) {
        if (missing == MissingFile::Refuse)
            throw refusedServerDatabase(m_filePath,
                                        QStringLiteral("数据库中还没有卡片数据库的数据表"));
        m_created = true;
    } else if (!refusal.isEmpty()) {
        throw refusedServerDatabase(m_filePath, refusal);
    }
}

// The same address and session settings as at the start; the database was
// accepted then, and a server restarted keeps it.
void Database::reopenConnection() const {
    QSqlDatabase db = connection();
    db.close();
    db.setConnectOptions(withSessionName(db.connectOptions(), m_sessionName));
    m_namedSession = m_sessionName;
    if (!db.open())
        throw ServerUnreachableError(
            unreachableServerText(m_filePath, engineWords(db.lastError())));
    m_connectionLost = false;
    ++m_connectionSerial;
    for (const QString& statement : sessionStatements(m_engine, m_readOnly))
        run(statement, {});
}

QString Database::shownName() const {
    const QVariant handle = connection().driver()->handle();
    if (m_engine == DatabaseEngine::File || !handle.isValid())
        return shownDatabaseName(m_filePath);
    // Qt 6.4 names the handle's type pg_conn*, the struct behind PGconn.
    const PGconn* server = *static_cast<PGconn* const*>(handle.constData());
    if (!server || PQstatus(server) != CONNECTION_OK)
        return shownDatabaseName(m_filePath);
    // A socket folder names this machine's server already.
    const QString host = QString::fromUtf8(PQhost(server));
    return serverName(host, host.startsWith(u'/') ? QString() : QString::fromUtf8(PQport(server)),
                      QString::fromUtf8(PQdb(server)));
}

void Database::openFile(MissingFile missing) {
    const QFileInfo file(m_filePath);
    if (!file.exists() && !file.isSymLink() && missing == MissingFile::Create)
        createPrivateFile();
    else if (const QString refusal = refusalBeforeOpening(m_filePath); !refusal.isEmpty())
        throw refusedFile(m_filePath, refusal);

    // A file, or a folder for its journal, that this process may not change
    // is opened for reading only: it can be looked at, and every change is
    // refused before it starts.
    const bool folderFixed = !mayChange(file.absolutePath());
    m_readOnly = !m_created && (folderFixed || !mayChange(m_filePath));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    // Another process (a second desk, the card tool) may hold the file: wait a
    // while for its lock, then report the failure rather than lose a write.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000");
    if (m_readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (m_readOnly && folderFixed && holdsAllItsRows(m_filePath)) {
        // No one can write a file whose folder takes no journal, and the
        // engine could not put the log's shared index beside it to read it
        // either: it is read as unchangeable.
        db.setDatabaseName(unchangeableFileName(m_filePath));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    }
    db.setConnectOptions(options);
    if (!db.open())
        throw StoreError(engineFailureText(db.lastError(), m_filePath));
    DatabaseReading reading;
    if (!m_created)
        if (const QString refusal = refusalOfOpenDatabase(m_schema, db, m_filePath, reading);
            !refusal.isEmpty())
            throw refusedFile(m_filePath, refusal);
    m_versionAtOpening = reading.version;
}

// The file holds password hashes and the remembered-login token, so it starts
// private; the engine gives its journal files the same mode.
void Database::createPrivateFile() {
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw StoreError(
            QStringLiteral("无法创建数据库文件 %1：%2").arg(m_filePath, file.errorString()));
    m_created = true;
}

void Database::discardCreatedFile() {
    // A server database's schema comes in one transaction: a failure leaves
    // nothing of it.
    if (!m_created || m_engine == DatabaseEngine::Server)
        return;
    // A file this object made but could not set up would be refused as empty
    // or foreign at the next start; leave nothing behind instead.
    for (const QString& suffix : engineFileSuffixes())
        QFile::remove(m_filePath + suffix);
    m_created = false;
}

} // namespace corvanta
