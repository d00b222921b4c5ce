/*
 * Drives the backup and restore buttons of the system configuration page against a database on the
 * test server, with FileDialog and MessageBox answering in place of an operator. Each test starts
 * from a fresh database holding one device and one owner, with the clock fixed so that file names
 * carrying a time stamp are known in advance. Cleanup drops the fixture before it turns answering
 * off and frees the clock.
 */
#include "core/base/clock.h"
#include "core/store/tables/database_copy.h"
#include "gui/widgets/file_dialog.h"
#include "support/main_window_fixture.h"

#include <QDir>
#include <QTabWidget>

using namespace corvanta;
using namespace corvanta::test;

// "备份数据库" and "恢复数据库" on the page "系统配置" of a desk working on
// a server's database, through their real buttons: the backup is a card
// database file, and restore keeps the server's rows beside the chosen file.
class TestServerBackupPage : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> m_fixture;

    QString path(const QString& name) const { return QDir(m_fixture->dir()).filePath(name); }
    CardStore& db() { return m_fixture->db(); }

private slots:
    void initTestCase() {
        // A skip in initTestCase skips every test of the class, so without a server none of them
        // runs.
        if (testServer().isEmpty())
            QSKIP("needs the test server (CORVANTA_TEST_SERVER)");
    }
    void init() {
        m_fixture = std::make_unique<MainWindowFixture>();
        m_fixture->freshDatabase();
        m_fixture->addAdministrator();
        FileDialog::setAnswering(true);
        // The stamp in the suggested and kept file names is written from this fixed time, so the
        // tests can name those files exactly.
        Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        m_fixture->addDevice("1", "A栋");
        m_fixture->addOwner("7", {{"姓名", "旧名"}, {"kzqname1", "A栋"}});
        m_fixture->show().tabs()->setCurrentIndex(MainWindow::LocalConfigTabIndex);
    }
    void cleanup() {
        m_fixture.reset();
        FileDialog::setAnswering(false);
        Clock::reset();
    }

    void backupWritesADatabaseFileOfTheServersRows() {
        const QString backup = path("backup.db");
        FileDialog::setNextPath(backup);
        m_fixture->click("backupDatabaseButton");
        const QList<FileDialog::Asked> asked = FileDialog::takeAsked();
        QCOMPARE(asked.size(), 1);
        // Only one chooser is shown, and its suggestion lies in the working directory, not beside
        // the database.
        QCOMPARE(asked.first().suggested,
                 QDir::current().filePath(QStringLiteral("cards-20260304-050607.db")));
        QCOMPARE(MessageBox::takeShown().first().text,
                 QStringLiteral("数据库已备份到 %1。").arg(QDir::toNativeSeparators(backup)));
        const CardStore copy(backup, MissingFile::Refuse);
        // Though the desk works on a server, the backup opens as a local file database, and the
        // four tables match the server's row for row.
        QCOMPARE(copy.engine(), DatabaseEngine::File);
        for (const QString table : {"controlinfo", "UserIcinfo", "config", "changelog"})
            QCOMPARE(copy.rows(table), db().rows(table));
    }

    // Before the records of every desk are replaced, the confirmation names
    // the desks connected now.
    void restoreNamesTheDesksConnected() {
        const QString backup = path("backup.db");
        backupDatabase(db(), backup);
        // A second store on the same database, with its own desk name, plays the other workstation
        // that the confirmation must list.
        CardStore gatehouse(db().filePath());
        gatehouse.setDesk(QStringLiteral("门岗"));
        // Declining the confirmation stops the restore, so the confirmation is the only box shown.
        MessageBox::setNextAnswer(false);
        FileDialog::setNextPath(backup);
        m_fixture->click("restoreDatabaseButton");
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(
            shown.first().text.contains(QStringLiteral("现在连接这个数据库的其他工作站：门岗。")),
            qPrintable(shown.first().text));
    }

    void restoreKeepsTheServersRowsBesideTheChosenFile() {
        const QString backup = path("backup.db");
        backupDatabase(db(), backup);
        // Owner 8 is added after the backup, so it exists only in the rows the restore replaces.
        m_fixture->addOwner("8", {{"kzqname1", "A栋"}});

        FileDialog::setNextPath(backup);
        m_fixture->click("restoreDatabaseButton");
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        // Two boxes are shown: the confirmation, then the result.
        QCOMPARE(shown.size(), 2);
        const QString kept = path("cards-before-restore-20260304-050607.db");
        QCOMPARE(shown.last().text,
                 QStringLiteral("数据库已恢复，数据已重新载入。原来的数据库已另存为 %1。")
                     .arg(QDir::toNativeSeparators(kept)));
        // The restored database has only the backup's owner, while the kept file, named with the
        // fixed stamp beside the backup, still holds both owners.
        QCOMPARE(db().columnValues("UserIcinfo", "卡号"), QStringList{"7"});
        QCOMPARE(CardStore(kept, MissingFile::Refuse).columnValues("UserIcinfo", "卡号"),
                 (QStringList{"7", "8"}));
    }
};

QTEST_MAIN(TestServerBackupPage)
#include "test_server_backup_page.moc"
