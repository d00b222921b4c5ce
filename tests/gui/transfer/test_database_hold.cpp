#include "core/store/tables/database_copy.h"
#include "gui/widgets/file_dialog.h"
#include "support/card_tool_run.h"
#include "support/database_file_watch.h"
#include "support/database_files.h"
#include "support/listing_chooser.h"
#include "support/main_window_fixture.h"

#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace corvanta::test;
using namespace corvanta;

namespace {

bool saveFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// One building, numbered 3, as export writes it.
QByteArray devicesCsv(const QString& building) {
    return "ControlNo,ControlName,sxtime,dxtime,kzqtime,fkldtime\r\n3," + building.toUtf8() +
           ",5,1,5,120\r\n";
}

// A chooser's command: the tab that holds it and the buttons that lead to it.
void addChooserRows() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("导出 (devices)")
        << int(MainWindow::DeviceTabIndex) << QStringList{"exportDevicesButton"};
    QTest::newRow("导入 (owners)")
        << int(MainWindow::OwnerTabIndex) << QStringList{"importOwnersButton"};
    QTest::newRow("备份数据库") << int(MainWindow::LocalConfigTabIndex)
                                << QStringList{"backupDatabaseButton"};
    QTest::newRow("恢复数据库") << int(MainWindow::LocalConfigTabIndex)
                                << QStringList{"restoreDatabaseButton"};
    QTest::newRow("导出 (card log)")
        << int(MainWindow::CardReadingTabIndex) << QStringList{"cardLogButton", "logExportButton"};
}

QStringList buildingNames(const QString& database) {
    QStringList names;
    for (const Row& row : CardStore(database, MissingFile::Refuse).rows("controlinfo"))
        names << row.value("ControlName");
    return names;
}

QString integrityOf(const QString& database) {
    const QString name = QStringLiteral("hold-integrity");
    QString verdict;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database);
        QSqlQuery check(db);
        verdict = db.open() && check.exec("PRAGMA integrity_check") && check.next()
                      ? check.value(0).toString()
                      : check.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    return verdict;
}

} // namespace

// The desk shares its database with the card tool and other desks. Nothing in
// the desk's process may open the database's files behind the engine: record
// locks belong to the process, so closing such a descriptor ends the engine's
// locks, the next program takes the write-ahead log for unused, and the
// desk's checkpoint at close writes over what the other program stored.
class TestDatabaseHold : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> m_fixture;
    QTemporaryDir m_elsewhere; // files the operator picks, away from the database

    QString database() const { return QDir(m_fixture->dir()).filePath("CardDbase.db"); }
    QString elsewhere(const QString& name) const { return m_elsewhere.filePath(name); }

    void clickThrough(int tab, const QStringList& buttons) {
        if (!m_fixture->form)
            m_fixture->show();
        m_fixture->form->tabs()->setCurrentIndex(tab);
        for (const QString& button : buttons)
            m_fixture->click(button);
    }

private slots:
    void initTestCase() {
        QVERIFY(saveFileBytes(elsewhere("tool-devices.csv"), devicesCsv("工具楼")));
    }
    void init() {
        m_fixture = std::make_unique<MainWindowFixture>();
        m_fixture->addAdministrator();
        addDevice(m_fixture->db(), "1", "A栋");
    }
    void cleanup() {
        m_fixture.reset();
        FileDialog::setAnswering(false);
    }

    // Opened, listed and cancelled with the card tool reading and writing
    // around it: after the desk closes, every row of both is there.
    void choosersLeaveTheOtherProgramsRows_data() { addChooserRows(); }
    void choosersLeaveTheOtherProgramsRows() {
        QFETCH(int, tab);
        QFETCH(QStringList, buttons);
        {
            ListingChooser chooser;
            clickThrough(tab, buttons);
            QCOMPARE(chooser.listed(), QStringList{QDir::cleanPath(m_fixture->dir())});
        }
        QCOMPARE(MessageBox::takeShown().size(), 0);

        QCOMPARE(runCardTool(database(), {"log"}).exitCode, 0);
        addDevice(m_fixture->db(), "2", "桌面楼");
        const CardToolRun imported =
            runCardTool(database(), {"import", "devices", elsewhere("tool-devices.csv")});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        m_fixture->form.reset();
        m_fixture->close();

        QCOMPARE(buildingNames(database()).join(u'、'), QStringLiteral("A栋、桌面楼、工具楼"));
        QCOMPARE(integrityOf(database()), QStringLiteral("ok"));
    }

    // The engine opened the files when its connection began; during a chooser
    // no other descriptor of them comes or goes, and the engine's locks stay.
    void choosersOpenNoneOfTheDatabaseFiles_data() { addChooserRows(); }
    void choosersOpenNoneOfTheDatabaseFiles() {
        QFETCH(int, tab);
        QFETCH(QStringList, buttons);
        m_fixture->show();
        DatabaseFileWatch watch(database());
        if (!watch.works())
            QSKIP("watching a file's descriptors and locks needs Linux");
        const QStringList held = watch.held();
        QVERIFY2(held.join(u'\n').contains("CardDbase.db READ"), qPrintable(held.join(u'\n')));
        {
            ListingChooser chooser;
            clickThrough(tab, buttons);
            QCOMPARE(chooser.listed().size(), 1);
        }
        QCOMPARE(watch.takeOpened().join(u' '), QString());
        QCOMPARE(watch.held().join(u'\n'), held.join(u'\n'));
    }

    // The commands behind the choosers, answered: what they read and write
    // is another file, and a database file offered in its place is refused
    // unopened.
    void commandsOpenNoneOfTheDatabaseFiles_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("chosen"); // a file elsewhere, or one beside the database
        QTest::addColumn<QString>("box");    // the start of the last box shown
        QTest::newRow("export") << int(MainWindow::DeviceTabIndex) << "exportDevicesButton"
                                << "elsewhere/devices.csv"
                                << "导出成功";
        QTest::newRow("import") << int(MainWindow::DeviceTabIndex) << "importDevicesButton"
                                << "elsewhere/devices.csv"
                                << "导入成功";
        QTest::newRow("backup") << int(MainWindow::LocalConfigTabIndex) << "backupDatabaseButton"
                                << "elsewhere/backup.db"
                                << "数据库已备份到";
        QTest::newRow("restore") << int(MainWindow::LocalConfigTabIndex) << "restoreDatabaseButton"
                                 << "elsewhere/copy.db"
                                 << "数据库已恢复";
        QTest::newRow("import of the database")
            << int(MainWindow::OwnerTabIndex) << "importOwnersButton"
            << "CardDbase.db"
            << "不能导入正在使用的数据库文件";
        QTest::newRow("export onto the log")
            << int(MainWindow::OwnerTabIndex) << "exportOwnersButton"
            << "CardDbase.db-wal"
            << "不能把记录导出到正在使用的数据库文件";
        QTest::newRow("restore from the index")
            << int(MainWindow::LocalConfigTabIndex) << "restoreDatabaseButton"
            << "CardDbase.db-shm"
            << "不能用文件";
        QTest::newRow("backup onto the log")
            << int(MainWindow::LocalConfigTabIndex) << "backupDatabaseButton"
            << "CardDbase.db-wal"
            << "不能把数据库备份到它自己的文件";
    }
    void commandsOpenNoneOfTheDatabaseFiles() {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QString, chosen);
        QFETCH(QString, box);
        backupDatabase(m_fixture->db(), elsewhere("copy.db"));
        QVERIFY(saveFileBytes(elsewhere("devices.csv"), devicesCsv("C栋")));
        m_fixture->show();
        DatabaseFileWatch watch(database());
        if (!watch.works())
            QSKIP("watching a file's descriptors and locks needs Linux");
        const QStringList held = watch.held();

        FileDialog::setAnswering(true);
        FileDialog::setNextPath(chosen.startsWith("elsewhere/")
                                    ? elsewhere(chosen.section(u'/', 1))
                                    : QDir(m_fixture->dir()).filePath(chosen));
        clickThrough(tab, {button});
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.last().text.startsWith(box), qPrintable(shown.last().text));

        QCOMPARE(watch.takeOpened().join(u' '), QString());
        QCOMPARE(watch.held().join(u'\n'), held.join(u'\n'));
    }
};

QTEST_MAIN(TestDatabaseHold)
#include "test_database_hold.moc"
