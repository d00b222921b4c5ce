#include "core/desk/settings_rules.h"
#include "core/store/tables/card_store.h"
#include "support/card_tool_run.h"
#include "support/server_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

QProcessEnvironment environmentWith(const QString& name, const QString& value) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    return environment;
}

} // namespace

// The card tool is one more desk: it works with the port of the desk it runs
// at, and on a server that wants a password it never asks for one.
class TestToolAtADesk : public QObject {
    Q_OBJECT

private slots:
    // On a server each desk's port is its own; in a file every desk's is the file's.
    void thePortIsThisDesks() {
        const QString database = emptyDatabase(m_dir.filePath(QStringLiteral("port.db")));
        QTemporaryDir deskA;
        QTemporaryDir deskB;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(deskA.path()));
        {
            CardStore db(database);
            savePortName(db, QStringLiteral("COM3"));
        }
        const QString ports = m_dir.filePath(QStringLiteral("ports"));
        const auto portAt = [&](const QTemporaryDir& desk) {
            const CardToolRun run =
                runCardTool(database, {QStringLiteral("--ports"), ports, QStringLiteral("port")},
                            {}, environmentWith(QStringLiteral("XDG_CONFIG_HOME"), desk.path()));
            [&] { QVERIFY2(run.exitCode == 0, qPrintable(run.err)); }();
            return run.lines().value(0).section(u'\t', 0, 0);
        };
        QCOMPARE(portAt(deskA), QStringLiteral("COM3"));
        QCOMPARE(portAt(deskB),
                 testServer().isEmpty() ? QStringLiteral("COM3") : QStringLiteral("COM1"));
    }

    // No one is there to type a password: the tool says where libpq looks for
    // one and ends with 69; a password file with the right one lets it in.
    void aPasswordComesFromLibpqsFilesOnly_data() {
        QTest::addColumn<QString>("passwordInFile");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no password file") << QString() << 69;
        QTest::newRow("a wrong one in the file") << "not-it" << 69;
        QTest::newRow("the right one in the file") << kServerPassword << 0;
    }
    void aPasswordComesFromLibpqsFilesOnly() {
        QFETCH(QString, passwordInFile);
        QFETCH(int, exitCode);
        if (testServer().isEmpty())
            QSKIP("needs the test server (CORVANTA_TEST_SERVER)");
        {
            // The database gets its tables from a desk that was given the password.
            CardStore db(passwordServer(), MissingFile::Create, kServerPassword);
            QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        }
        const QString passFile = m_dir.filePath(QStringLiteral("pgpass"));
        QFile::remove(passFile);
        if (!passwordInFile.isNull()) {
            QFile file(passFile);
            QVERIFY(
                file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            file.write(
                QStringLiteral("*:*:cards_pw:corvanta_pw:%1\n").arg(passwordInFile).toUtf8());
        }
        const CardToolRun run =
            runCardTool(passwordServer(), {QStringLiteral("changes")}, {},
                        environmentWith(QStringLiteral("PGPASSFILE"), passFile));
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        if (exitCode == 0)
            return;
        QVERIFY2(run.err.contains(QStringLiteral("无法连接数据库服务器：服务器")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("PGPASSFILE")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("服务文件")), qPrintable(run.err));
        QVERIFY(!run.err.contains(kServerPassword));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestToolAtADesk)
#include "test_tool_at_a_desk.moc"
