#include "core/store/tdm4.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;

// The desk program itself: it creates its database on first start and then
// waits at the login window; nothing else happens before someone logs in.
class TestDeskStart : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesTheDatabaseAndWaitsForALogin() {
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("estate.db"));
        QProcess desk;
        desk.setWorkingDirectory(dir.path());
        desk.start(QStringLiteral(CORVANTA_PATH), {QStringLiteral("--database"), database});
        QVERIFY(desk.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(database), 20000);
        QVERIFY2(!desk.waitForFinished(1500), "the desk ended instead of showing the login");
        desk.kill();
        desk.waitForFinished();

        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("CardDbase.db"))));
        TDM4 db(database);
        QVERIFY(db.isOpen());
        QCOMPARE(db.count(QStringLiteral("config")), 1);
        QCOMPARE(db.count(QStringLiteral("login")), 0);
    }

    void helpNamesTheOptions() {
        QProcess desk;
        desk.start(QStringLiteral(CORVANTA_PATH), {QStringLiteral("--help")});
        QVERIFY(desk.waitForFinished(20000));
        QCOMPARE(desk.exitCode(), 0);
        const QString help = QString::fromUtf8(desk.readAllStandardOutput());
        QVERIFY(help.contains(QStringLiteral("--database <PATH>")));
        QVERIFY(help.contains(QStringLiteral("--ports <DIR>")));
    }
};

QTEST_GUILESS_MAIN(TestDeskStart)
#include "test_desk_start.moc"
