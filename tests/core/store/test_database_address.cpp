/*
 * Checks how database address text is read, refused and shown, through data-driven Qt tests: each
 * `_data` slot adds named rows and the slot of the same name fetches and checks them.
 * `readDatabaseAddress` gives either an address with an empty refusal, or a refusal that quotes
 * the text and names the reason. `refusalOfDatabaseOption` only says whether an address can be
 * opened. `shownDatabaseName` gives the operator a name without user or password. The helpers
 * build the expected address with only the fields a reading should fill, so an extra field read by
 * mistake fails the comparison.
 */
#include "core/store/engine/database_address.h"

#include <QDir>
#include <QTest>

using namespace corvanta;

// Lets `DatabaseAddress` be a test column and pass through `QFETCH`; the macro has to sit at
// global scope and use the full namespace-qualified name.
Q_DECLARE_METATYPE(corvanta::DatabaseAddress)

namespace {

using Parameters = QList<std::pair<QString, QString>>;

// Expected server address; every field not passed stays default-constructed, so `QCOMPARE` fails
// if a reading fills anything more. Host and port stay plain text, so several hosts are written as
// one comma-joined string.
DatabaseAddress server(const QString& host, const QString& port, const QString& user,
                       const QString& database, const Parameters& parameters = {}) {
    DatabaseAddress address;
    address.engine = DatabaseEngine::Server;
    address.host = host;
    address.port = port;
    address.user = user;
    address.database = database;
    address.parameters = parameters;
    return address;
}

// Leaves `engine` at its default, so these rows only match if a file reading keeps the default
// engine and sets nothing but the path.
DatabaseAddress file(const QString& path) {
    DatabaseAddress address;
    address.filePath = path;
    return address;
}

// Only the engine and the service name are set; host, port, user and database must stay empty for
// a service reading.
DatabaseAddress service(const QString& name) {
    DatabaseAddress address;
    address.engine = DatabaseEngine::Server;
    address.service = name;
    return address;
}

} // namespace

// Address readings, refusals and shown names, one data table per function under test.
class TestDatabaseAddress : public QObject {
    Q_OBJECT

private slots:
    void addressesAreRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<DatabaseAddress>("expected");
        QTest::newRow("file") << "/srv/desk/CardDbase.db" << file("/srv/desk/CardDbase.db");
        QTest::newRow("relative file") << "CardDbase.db" << file("CardDbase.db");
        // A colon or an equals sign does not by itself make a server address: text without a known
        // scheme and not in key=value form is a path, and a leading "./" keeps "service=" or
        // "host=" names as files.
        QTest::newRow("file with a colon") << "cards:old.db" << file("cards:old.db");
        QTest::newRow("file named like service") << "./service=x.db" << file("./service=x.db");
        QTest::newRow("host and database")
            << "postgresql://db.estate.lan/cards" << server("db.estate.lan", {}, {}, "cards");
        QTest::newRow("short scheme") << "postgres://db/cards" << server("db", {}, {}, "cards");
        QTest::newRow("user, address, port") << "postgresql://desk@10.0.0.5:5433/cards"
                                             << server("10.0.0.5", "5433", "desk", "cards");
        QTest::newRow("v6 address")
            << "postgresql://[::1]:6543/cards" << server("::1", "6543", {}, "cards");
        // Percent-encoded slashes in the host are decoded, so a socket folder can be given as the
        // host.
        QTest::newRow("socket folder") << "postgresql://%2Fvar%2Frun%2Fpostgresql/cards"
                                       << server("/var/run/postgresql", {}, {}, "cards");
        QTest::newRow("encoded user and database")
            << "postgresql://%E5%BC%A0@db/%E5%8D%A1" << server("db", {}, "张", "卡");
        // An empty host is kept empty rather than filled in, leaving the choice to the client
        // library.
        QTest::newRow("no host: the client library's")
            << "postgresql:///cards" << server({}, {}, {}, "cards");
        QTest::newRow("sslmode") << "postgresql://db/cards?sslmode=verify-full"
                                 << server("db", {}, {}, "cards", {{"sslmode", "verify-full"}});
        QTest::newRow("service") << "service=estate" << service("estate");
        QTest::newRow("key=value pairs") << "host=db.estate.lan port=5433 user=desk dbname=cards"
                                         << server("db.estate.lan", "5433", "desk", "cards");
        QTest::newRow("key=value, blanks and quotes")
            << "  dbname = 'estate cards'  host='/var/run/postgresql' sslmode=require"
            << server("/var/run/postgresql", {}, {}, "estate cards", {{"sslmode", "require"}});
        // A backslash escapes a quote both inside a quoted value and in a bare one.
        QTest::newRow("key=value, escaped quote")
            << R"(dbname='it\'s' user=o\'brien)" << server({}, {}, "o'brien", "it's");
        QTest::newRow("file named with an equals sign") << "./host=db" << file("./host=db");
        // Several hosts are joined with commas, and their ports are joined in the same order.
        QTest::newRow("primary and standby")
            << "postgresql://office:5432,gate:5433/cards?target_session_attrs=read-write"
            << server("office,gate", "5432,5433", {}, "cards",
                      {{"target_session_attrs", "read-write"}});
        // A host with no port leaves an empty slot in the port list, so ports stay lined up with
        // hosts: ",6543" pairs nothing with the first host and 6543 with the second.
        QTest::newRow("hosts, one with a port")
            << "postgresql://office,[::1]:6543/cards" << server("office,::1", ",6543", {}, "cards");
        // Parameters are kept in the order written, with their values percent-decoded.
        QTest::newRow("client library's parameters, in order")
            << "postgresql://db/cards?connect_timeout=3&application_name=%E9%97%A8%E5%8D%AB"
               "&sslrootcert=%2Fetc%2Fca.pem&keepalives_idle=30"
            << server("db", {}, {}, "cards",
                      {{"connect_timeout", "3"},
                       {"application_name", "门卫"},
                       {"sslrootcert", "/etc/ca.pem"},
                       {"keepalives_idle", "30"}});
        // Host and port given as query parameters go into the host and port fields, not into the
        // parameter list.
        QTest::newRow("host in the parameters")
            << "postgresql:///cards?host=%2Ftmp&port=6000" << server("/tmp", "6000", {}, "cards");
        QTest::newRow("key=value, hosts and parameters")
            << "host=office,gate port=5432,5433 dbname=cards target_session_attrs=read-write "
               "application_name='gate desk'"
            << server("office,gate", "5432,5433", {}, "cards",
                      {{"target_session_attrs", "read-write"}, {"application_name", "gate desk"}});
    }
    // The refusal is compared first, so a failed reading prints its reason rather than just an
    // address mismatch.
    void addressesAreRead() {
        QFETCH(QString, text);
        QFETCH(DatabaseAddress, expected);
        const DatabaseAddressReading reading = readDatabaseAddress(text);
        QCOMPARE(reading.refusal, QString());
        QCOMPARE(reading.address, expected);
    }

    void badAddressesAreRefusedInWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no database") << "postgresql://db"
                                     << "缺少数据库名";
        QTest::newRow("empty database") << "postgresql://db/"
                                        << "缺少数据库名";
        QTest::newRow("port not a number") << "postgresql://db:web/cards"
                                           << "端口“web”";
        QTest::newRow("port too high") << "postgresql://db:70000/cards"
                                       << "端口“70000”";
        QTest::newRow("port empty") << "postgresql://db:/cards"
                                    << "端口是空的";
        QTest::newRow("v6 unclosed") << "postgresql://[::1/cards"
                                     << "缺少“]”";
        QTest::newRow("sslmode unknown") << "postgresql://db/cards?sslmode=on"
                                         << "sslmode 只能是";
        QTest::newRow("unknown parameter") << "postgresql://db/cards?colour=blue"
                                           << "不认识的参数“colour”";
        // Each port in a list is checked, and the bad one is named.
        QTest::newRow("a port of several bad") << "postgresql://a:5432,b:web/cards"
                                               << "端口“web”";
        // Two ports cannot be paired with three hosts; a single port is accepted and shared by
        // every host, as the shown-name rows expect.
        QTest::newRow("ports that match no hosts") << "host=a,b,c port=1,2 dbname=cards"
                                                   << "2 个端口对不上 3 个主机";
        // The semicolon arrives percent-encoded, so the check is made on the decoded value.
        QTest::newRow("semicolon in a value") << "postgresql://db/cards?application_name=a%3Bb"
                                              << "“;”";
        QTest::newRow("service without name") << "service="
                                              << "服务名";
        QTest::newRow("another scheme") << "mysql://db/cards"
                                        << "postgresql://";
        QTest::newRow("key=value without database") << "host=db user=desk"
                                                    << "缺少数据库名";
        QTest::newRow("key=value, unknown key") << "host=db dbname=cards colour=blue"
                                                << "不认识的参数“colour”";
        QTest::newRow("key=value, bad port") << "dbname=cards port=web"
                                             << "端口“web”";
        QTest::newRow("key=value, no equals sign") << "dbname=cards host"
                                                   << "“host”后缺少“=”";
        QTest::newRow("key=value, open quote") << "dbname='cards"
                                               << "缺少结尾的“'”";
    }
    void badAddressesAreRefusedInWords() {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const DatabaseAddressReading reading = readDatabaseAddress(text);
        // Every refusal starts with the same prefix quoting the text as given, followed by the
        // reason; only a substring of the reason is checked.
        QVERIFY2(reading.refusal.startsWith(QStringLiteral("数据库地址 %1 无法使用：").arg(text)),
                 qPrintable(reading.refusal));
        QVERIFY2(reading.refusal.contains(reason), qPrintable(reading.refusal));
    }

    // However it is written, the password is refused and never repeated.
    void passwordsAreRefusedUnshown_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("user and password") << "postgresql://desk:s3cret@db/cards";
        QTest::newRow("password and no database") << "postgresql://desk:s3cret@db";
        QTest::newRow("password parameter") << "postgresql://desk@db/cards?password=s3cret";
        // The parameter name is matched after percent-decoding, so encoding it still gets it
        // refused.
        QTest::newRow("encoded parameter name")
            << "postgresql://db/cards?sslmode=require&pass%77ord=s3cret";
        QTest::newRow("key's password parameter") << "postgresql://db/cards?sslpassword=s3cret";
        QTest::newRow("key=value") << "host=db dbname=cards password=s3cret";
        QTest::newRow("key=value, quoted") << "host=db password = 's3cret' dbname=cards";
        // The password check wins over syntax errors, before or after them, and even when an open
        // quote swallows the rest.
        QTest::newRow("key=value, before an error") << "password=s3cret host";
        QTest::newRow("key=value, after an error") << "host=db dbname password=s3cret";
        QTest::newRow("key=value, first") << " password='s3cret dbname=cards";
        QTest::newRow("key=value, key's password") << "sslpassword=s3cret dbname=cards";
    }
    // Password refusals use their own prefix, which does not quote the text, and the secret must
    // not appear anywhere in the message.
    void passwordsAreRefusedUnshown() {
        QFETCH(QString, text);
        const QString refusal = readDatabaseAddress(text).refusal;
        QVERIFY2(refusal.startsWith(QStringLiteral("数据库地址中不能含有密码")),
                 qPrintable(refusal));
        QVERIFY(!refusal.contains(QStringLiteral("s3cret")));
    }

    void theOptionRefusesWhatCannotBeOpened_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("file") << "CardDbase.db"
                              << "";
        QTest::newRow("password") << "postgresql://a:b@db/cards"
                                  << "数据库地址中不能含有密码";
        QTest::newRow("bad address") << "postgresql://db"
                                     << "数据库地址 postgresql://db 无法使用";
        QTest::newRow("server") << "postgresql://db/cards"
                                << "";
        QTest::newRow("service") << "service=estate"
                                 << "";
        QTest::newRow("key=value") << "host=db dbname=cards"
                                   << "";
        QTest::newRow("key=value with a password") << "host=db dbname=cards password=x"
                                                   << "数据库地址中不能含有密码";
    }
    // An empty expected refusal means the address can be opened. Otherwise only the start of the
    // text is checked, because the reason that follows varies.
    void theOptionRefusesWhatCannotBeOpened() {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        const QString told = refusalOfDatabaseOption(text);
        // Comparing emptiness first makes an unexpected refusal, or an unexpected acceptance, fail
        // on its own line.
        QCOMPARE(told.isEmpty(), refusal.isEmpty());
        if (!refusal.isEmpty())
            QVERIFY2(told.startsWith(refusal), qPrintable(told));
    }

    // What the desk's window names: where the rows are, and nothing that
    // says how to log in.
    void databasesAreNamedForTheOperator_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file") << "/srv/desk/CardDbase.db"
                              << "/srv/desk/CardDbase.db";
        // A relative file is shown as an absolute path against the current directory, so the
        // expected value is computed when the test runs.
        QTest::newRow("relative file")
            << "CardDbase.db" << QDir::current().filePath("CardDbase.db");
        QTest::newRow("host and database") << "postgresql://db.estate.lan/cards"
                                           << "db.estate.lan/cards";
        // User and sslmode are dropped; only host, port and database are shown.
        QTest::newRow("user, port, sslmode")
            << "postgresql://desk@10.0.0.5:6543/cards?sslmode=require"
            << "10.0.0.5:6543/cards";
        // An IPv6 host gets its brackets back when a port follows it.
        QTest::newRow("v6 address") << "postgresql://[::1]:6543/cards"
                                    << "[::1]:6543/cards";
        QTest::newRow("socket folder") << "postgresql://%2Fvar%2Frun%2Fpostgresql/cards"
                                       << "/var/run/postgresql/cards";
        // With no host, the database name is shown on its own.
        QTest::newRow("no host: the client library's") << "postgresql:///cards"
                                                       << "cards";
        QTest::newRow("service") << "service=estate"
                                 << "service=estate";
        QTest::newRow("key=value") << "host=db port=6543 user=desk dbname=cards"
                                   << "db:6543/cards";
        QTest::newRow("primary and standby")
            << "postgresql://office:5432,gate:5433/cards?target_session_attrs=read-write"
            << "office:5432,gate:5433/cards";
        // A single shared port is repeated after each host in the shown name.
        QTest::newRow("hosts sharing a port") << "host=office,gate port=6000 dbname=cards"
                                              << "office:6000,gate:6000/cards";
    }
    void databasesAreNamedForTheOperator() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(shownDatabaseName(text), shown);
    }
};

// Runs without a GUI application. The moc include is needed because the `Q_OBJECT` class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDatabaseAddress)
#include "test_database_address.moc"
