#include "core/store/tdm4.h"
#include "support/card_tool_run.h"
#include "support/server_database.h"
#include "support/table_rows.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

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
    void init() { m_server = emptyDatabase(QString()); }

    void theCardToolRefusesADatabaseWithoutTheSchema() {
        const CardToolRun refused = runCardTool(m_server, {"export", "owners"});
        QCOMPARE(refused.exitCode, 66);
        QVERIFY2(refused.err.contains(
                     QStringLiteral("数据库 %1 无法打开：数据库中还没有卡片数据库的数据表")
                         .arg(m_server)),
                 qPrintable(refused.err));
        QVERIFY(!TDM4(m_server, MissingFile::Refuse).isOpen());
    }

    void theDeskSetsUpAnEmptyDatabaseAndWaitsForALogin() {
        QProcess desk;
        desk.setWorkingDirectory(m_dir.path());
        desk.start(QStringLiteral(CORVANTA_PATH), {QStringLiteral("--database"), m_server});
        QVERIFY(desk.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(TDM4(m_server, MissingFile::Refuse).isOpen(), 20000);
        QVERIFY2(!desk.waitForFinished(1500), "the desk ended instead of showing the login");
        desk.kill();
        desk.waitForFinished();
        TDM4 db(m_server, MissingFile::Refuse);
        QCOMPARE(db.count(QStringLiteral("config")), 1);
        QCOMPARE(db.count(QStringLiteral("login")), 0);
    }

    void theCardToolExportsAndImportsOnTheServer() {
        {
            TDM4 db(m_server);
            addDevice(db, "3", "A栋");
            addOwner(db, fullOwnerRow("12", {{"姓名", "O'Brien, \"小王\""},
                                             {"备注信息", "一\n二"},
                                             {"kzqname2", "A栋"},
                                             {"lc2", QString(40, u'1') + QString(40, u'0')}}));
        }
        const QString file = m_dir.filePath(QStringLiteral("owners.csv"));
        const CardToolRun exported = runCardTool(m_server, {"export", "owners", file});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        const QList<Row> before = TDM4(m_server).rows(QStringLiteral("UserIcinfo"));
        TDM4(m_server).removeAll(QStringLiteral("UserIcinfo"));
        const CardToolRun imported = runCardTool(m_server, {"import", "owners", file});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        const CardToolRun again = runCardTool(m_server, {"import", "owners", file});
        QCOMPARE(again.exitCode, 65);
        QList<Row> after = TDM4(m_server).rows(QStringLiteral("UserIcinfo"));
        QCOMPARE(after.size(), 1);
        after.first().remove(QStringLiteral("id"));
        Row expected = before.first();
        expected.remove(QStringLiteral("id"));
        QCOMPARE(after.first(), expected);
    }

    void backupsAreRefusedInWords() {
        TDM4(m_server).count(QStringLiteral("login"));
        const CardToolRun refused =
            runCardTool(m_server, {"backup", m_dir.filePath(QStringLiteral("copy.db"))});
        QCOMPARE(refused.exitCode, 73);
        QVERIFY2(refused.err.contains(
                     QStringLiteral("数据库服务器上的数据库尚不能在本程序中备份或恢复")),
                 qPrintable(refused.err));
    }

private:
    QTemporaryDir m_dir;
    QString m_server;
};

QTEST_GUILESS_MAIN(TestServerDatabase)
#include "test_server_database.moc"
