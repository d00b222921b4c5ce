/*
 * Runs the desk program and the card tool against a throw-away database server, and skips
 * everything when no test server is configured. Before each test, init gives it a fresh empty
 * server database. Each test seeds rows through CardStore, closes that store, runs the tool as a
 * separate process with runCardTool, and then reopens CardStore to compare rows and exit codes.
 * fillEveryTable builds a file database with rows in every table for the estate move. keptCopy
 * reads from the tool's output where a restore put the server's previous rows.
 */
#include "core/store/tables/card_database_schema.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/daily_backup_table.h"
#include "core/store/tables/login_guard.h"
#include "support/card_tool_run.h"
#include "support/database_files.h"
#include "support/server_database.h"
#include "support/table_rows.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// A card database file with rows in every table, the logs included.
void fillEveryTable(const QString& path) {
    CardStore db(path);
    db.setOperator(QStringLiteral("管理员"));
    addDevice(db, addedDeviceRow("3", "A栋"));
    addDevice(db, addedDeviceRow("4", "B栋"));
    // The name holds an apostrophe, a comma and double quotes, and the note holds a newline, so
    // quoting and line breaks must survive every move of this row.
    Row owner = fullOwnerRow("12", {{"姓名", "O'Brien, \"小王\""}, {"备注信息", "一\n二"}});
    // Slot 1 gets 80 characters: forty ones, then forty zeros. A mixed pattern shows the slot is
    // copied in order, not just filled.
    setSlot(owner, 1, QStringLiteral("A栋"), QString(40, u'1') + QString(40, u'0'));
    setSlot(owner, 8, QStringLiteral("B栋"), QString(80, u'1'));
    addOwner(db, owner);
    addOwner(db, fullOwnerRow("13"));
    // Adding owner 13 and then deleting it leaves a gap in the owner ids. The backup comparison
    // expects that gap to come back exactly as it was.
    db.remove(QStringLiteral("UserIcinfo"), QStringLiteral("卡号"), QStringLiteral("13"));
    addPropertyCard(db, "65001", {{"持卡人姓名", "保安"}, {"注销状态", "1"}});
    db.append(QStringLiteral("hmd"), {{"卡号", "99"}, {"备注", "丢失"}});
    db.append(QStringLiteral("charge"), {{"卡号", "12"}, {"收费金额", "30"}});
    db.append(QStringLiteral("login"),
              {{"用户名", "admin"}, {"用户密码", "$argon2id$hash"}, {"用户权限", "1"}});
    db.append(QStringLiteral("SaveUser"), {{"用户名", "admin"}, {"记住标志", "1"}});
    // The config row with id 1 is updated rather than appended, because a set-up database already
    // holds exactly one config row (see the desk test below).
    db.update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
              {{"xqno", "777"}, {"xkjy", "0"}});
    db.append(QStringLiteral("cardlog"), {{"卡号", "12"}, {"命令", "制作业主卡"}});
    // A counted login failure and a claimed backup day give rows to those two tables too. The
    // estate test requires every schema table to be non-empty in the source.
    LoginGuard(db).countFailure(QStringLiteral("nobody"));
    claimBackupDay(db, QDate(2026, 12, 1));
}

// The file restore kept the database's rows in, as the tool told it.
QString keptCopy(const CardToolRun& run) {
    const QString out = QString::fromUtf8(run.out).trimmed();
    const QString marker = QStringLiteral("kept in ");
    // The path is the text after the last "kept in ". For example, "…kept in
    // /tmp/x/cards-before-restore-cards.db" gives "/tmp/x/cards-before-restore-cards.db". Without
    // the marker, lastIndexOf is -1, so mid starts at 7 and the existence check that follows
    // fails.
    return out.mid(out.lastIndexOf(marker) + marker.size());
}

} // namespace

// Both programs on a database server's address, the throw-away server's run
// only: the desk sets up an empty database, the card tool refuses one and
// works on one set up.
class TestServerDatabase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (testServer().isEmpty())
            QSKIP("needs the test server (CORVANTA_TEST_SERVER)");
        QVERIFY(m_dir.isValid());
    }
    // init runs before every test function, so no test sees rows left by another.
    void init() { m_server = emptyDatabase(QString()); }

    void theCardToolRefusesADatabaseWithoutTheSchema() {
        const CardToolRun refused = runCardTool(m_server, {"export", "owners"});
        QCOMPARE(refused.exitCode, 66);
        QVERIFY2(refused.err.contains(
                     QStringLiteral("数据库 %1 无法打开：数据库中还没有卡片数据库的数据表")
                         .arg(m_server)),
                 qPrintable(refused.err));
        // Reopening with Refuse still fails, which shows the refused run created no tables on the
        // server.
        QVERIFY(!CardStore(m_server, MissingFile::Refuse).isOpen());
    }

    // libpq's key=value form names the same database as the URI.
    void theCardToolTakesKeyValueAddresses() {
        {
            // The store sits in its own scope so it is closed before the tool process connects.
            CardStore db(m_server);
            addOwner(db, fullOwnerRow("12"));
        }
        const DatabaseAddress server = readDatabaseAddress(m_server).address;
        // Builds a libpq key=value string from the parts of the parsed address. For example, host
        // 'h', user u and database d give host='h' user=u dbname=d. The export must reach the same
        // database with it.
        const QString pairs = QStringLiteral("host='%1' user=%2 dbname=%3")
                                  .arg(server.host, server.user, server.database);
        const QString file = m_dir.filePath(QStringLiteral("pairs.csv"));
        const CardToolRun exported = runCardTool(pairs, {"export", "owners", file});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        QVERIFY(QFileInfo(file).size() > 0);
    }

    void theDeskSetsUpAnEmptyDatabaseAndWaitsForALogin() {
        QProcess desk;
        // The working directory is the temporary folder, so anything the desk writes relative to
        // it is cleaned up with the test.
        desk.setWorkingDirectory(m_dir.path());
        desk.start(QStringLiteral(CORVANTA_PATH), {QStringLiteral("--database"), m_server});
        QVERIFY(desk.waitForStarted());
        // The tables appearing shows the desk has set up the empty database. The test polls for up
        // to 20 seconds while the desk starts.
        QTRY_VERIFY_WITH_TIMEOUT(CardStore(m_server, MissingFile::Refuse).isOpen(), 20000);
        // If the desk is still running after 1.5 seconds, it is waiting at the login rather than
        // having quit after the setup.
        QVERIFY2(!desk.waitForFinished(1500), "the desk ended instead of showing the login");
        desk.kill();
        desk.waitForFinished();
        CardStore db(m_server, MissingFile::Refuse);
        // Setup leaves exactly one config row and no accounts, which is what the login window
        // needs to offer creating the first administrator.
        QCOMPARE(db.count(QStringLiteral("config")), 1);
        QCOMPARE(db.count(QStringLiteral("login")), 0);
    }

    void theCardToolExportsAndImportsOnTheServer() {
        {
            CardStore db(m_server);
            addDevice(db, "3", "A栋");
            addOwner(db, fullOwnerRow("12", {{"姓名", "O'Brien, \"小王\""},
                                             {"备注信息", "一\n二"},
                                             {"kzqname2", "A栋"},
                                             {"lc2", QString(40, u'1') + QString(40, u'0')}}));
        }
        const QString file = m_dir.filePath(QStringLiteral("owners.csv"));
        const CardToolRun exported = runCardTool(m_server, {"export", "owners", file});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        const QList<Row> before = CardStore(m_server).rows(QStringLiteral("UserIcinfo"));
        CardStore(m_server).removeAll(QStringLiteral("UserIcinfo"));
        const CardToolRun imported = runCardTool(m_server, {"import", "owners", file});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        // Importing the same file again into a table that already holds those cards must fail with
        // 65.
        const CardToolRun again = runCardTool(m_server, {"import", "owners", file});
        QCOMPARE(again.exitCode, 65);
        QList<Row> after = CardStore(m_server).rows(QStringLiteral("UserIcinfo"));
        QCOMPARE(after.size(), 1);
        // The import assigns its own id, so ids are dropped and every other column must match the
        // exported row.
        after.first().remove(QStringLiteral("id"));
        Row expected = before.first();
        expected.remove(QStringLiteral("id"));
        QCOMPARE(after.first(), expected);
    }

    // Moving an estate: a file holding rows in every table goes onto an
    // empty server database in one command and comes back out as a file with
    // the same rows, table by table, every column and id as they were. The
    // change log has one row more, the restore's.
    void anEstateMovesOntoTheServerAndBacksUpAsItWas() {
        const QString estate = m_dir.filePath(QStringLiteral("estate.db"));
        fillEveryTable(estate);
        const CardToolRun restored = runCardTool(m_server, {"restore", estate});
        QVERIFY2(restored.exitCode == 0, qPrintable(restored.err));
        QVERIFY(QFileInfo::exists(keptCopy(restored)));

        const QString back = m_dir.filePath(QStringLiteral("back.db"));
        const CardToolRun backedUp = runCardTool(m_server, {"backup", back});
        QVERIFY2(backedUp.exitCode == 0, qPrintable(backedUp.err));

        const CardStore before(estate, MissingFile::Refuse);
        const CardStore after(back, MissingFile::Refuse);
        QVERIFY2(after.isOpen(), qPrintable(after.openError()));
        // Each table's original rows must come back first and unchanged, ids included. Comparing
        // only that prefix lets the change log carry its extra row at the end.
        for (const TableSchema& table : cardDatabaseSchema().tables) {
            const QList<Row> rows = before.rows(table.name);
            // An empty source table would make the comparison pass vacuously, so each table must
            // have rows.
            QVERIFY2(!rows.isEmpty(), qPrintable(table.name));
            QCOMPARE(after.rows(table.name).mid(0, rows.size()), rows);
        }
        const QList<Row> changes = after.rows(QStringLiteral("changelog"));
        QCOMPARE(changes.size(), before.count(QStringLiteral("changelog")) + 1);
        QCOMPARE(changes.last().value(QStringLiteral("操作")), QStringLiteral("恢复"));
        // Every other table must end with the same count, with nothing added beyond the original
        // rows.
        for (const TableSchema& table : cardDatabaseSchema().tables)
            if (table.name != u"changelog")
                QCOMPARE(after.count(table.name), before.count(table.name));
    }

    // The server's rows before a restore are kept in a file beside the
    // restored one, named after the database, and the tool says where.
    void restoreKeepsTheServersRowsBesideTheFile() {
        {
            CardStore db(m_server);
            addDevice(db, "9", "旧楼");
            addOwner(db, fullOwnerRow("77"));
        }
        const QList<Row> devices = CardStore(m_server).rows(QStringLiteral("controlinfo"));
        const QList<Row> owners = CardStore(m_server).rows(QStringLiteral("UserIcinfo"));
        const QString file = m_dir.filePath(QStringLiteral("newer.db"));
        {
            CardStore newer(file);
            addOwner(newer, fullOwnerRow("12"));
        }

        const CardToolRun restored = runCardTool(m_server, {"restore", file});
        QVERIFY2(restored.exitCode == 0, qPrintable(restored.err));
        // The copy of the previous rows must sit in the restored file's folder, under a name
        // starting with cards-before-restore-.
        const QString kept = keptCopy(restored);
        QCOMPARE(QFileInfo(kept).absolutePath(), QFileInfo(file).absolutePath());
        QVERIFY2(QFileInfo(kept).fileName().startsWith(QStringLiteral("cards-before-restore-")),
                 qPrintable(kept));
        QCOMPARE(
            CardStore(m_server).columnValues(QStringLiteral("UserIcinfo"), QStringLiteral("卡号")),
            QStringList{QStringLiteral("12")});
        // The restore replaces the server's rows rather than merging. The newer file had no
        // devices, so none remain, and the old device and owner survive only in the kept copy.
        QCOMPARE(CardStore(m_server).count(QStringLiteral("controlinfo")), 0);
        const CardStore copy(kept, MissingFile::Refuse);
        QCOMPARE(copy.rows(QStringLiteral("controlinfo")), devices);
        QCOMPARE(copy.rows(QStringLiteral("UserIcinfo")), owners);
    }

    // A file restore refuses leaves the server's database as it was, an empty
    // one without the schema too, and keeps no copy.
    void refusedFilesLeaveTheServerAsItWas_data() {
        QTest::addColumn<int>("file");
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("told");
        // The columns are: which bad file to hand over, whether the server already holds a set-up
        // database, the exit code expected, and a piece of the message expected.
        QTest::newRow("no database")
            << int(DatabaseFile::TextFile) << true << 65 << QStringLiteral("文件不是数据库文件");
        QTest::newRow("newer schema") << int(DatabaseFile::NewerSchema) << true << 65
                                      << QStringLiteral("比本程序的（%1）新").arg(kSchemaVersion);
        QTest::newRow("newer schema into an empty database")
            << int(DatabaseFile::NewerSchema) << false << 65
            << QStringLiteral("比本程序的（%1）新").arg(kSchemaVersion);
        QTest::newRow("missing") << int(DatabaseFile::Missing) << true << 66
                                 << QStringLiteral("no file");
    }
    void refusedFilesLeaveTheServerAsItWas() {
        QFETCH(int, file);
        QFETCH(bool, setUp);
        QFETCH(int, exitCode);
        QFETCH(QString, told);
        // A folder of its own, so comparing its entries before and after proves the refused
        // restore wrote no kept copy there.
        QTemporaryDir folder;
        const QString candidate = folder.filePath(QStringLiteral("candidate.db"));
        // The file kind travels through the data table as an int and is turned back into
        // DatabaseFile here.
        QVERIFY(makeDatabaseFile(DatabaseFile(file), candidate));
        QList<Row> owners;
        if (setUp) {
            CardStore db(m_server);
            addOwner(db, fullOwnerRow("77"));
            owners = db.rows(QStringLiteral("UserIcinfo"));
        }
        // This listing is taken after the candidate exists, so the only change allowed afterwards
        // is none.
        const QStringList entries = folderEntries(folder.path());

        const CardToolRun refused = runCardTool(m_server, {"restore", candidate});
        QCOMPARE(refused.exitCode, exitCode);
        QVERIFY2(refused.err.contains(told), qPrintable(refused.err));
        QCOMPARE(folderEntries(folder.path()), entries);
        if (setUp)
            QCOMPARE(CardStore(m_server).rows(QStringLiteral("UserIcinfo")), owners);
        else
            QVERIFY(!CardStore(m_server, MissingFile::Refuse).isOpen());
    }

private:
    QTemporaryDir m_dir;
    // The server database's address, replaced before each test by init.
    QString m_server;
};

QTEST_GUILESS_MAIN(TestServerDatabase)
#include "test_server_database.moc"
