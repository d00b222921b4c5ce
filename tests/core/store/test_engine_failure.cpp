/*
 * Checks that a database engine's failure reaches the operator in the program's own words, whether
 * the database is a file path or a server address. Each data row gives the engine's code and
 * message, and the first line the operator should see. The test builds a QSqlError from them and
 * passes it to engineFailureText, then to throwEngineFailure. The thrown error must carry exactly
 * the same text, and it must be a plain refusal rather than a lost connection or a repeated key.
 */
#include "core/store/engine/engine_failure.h"
#include "core/store/engine/store_error.h"

#include <QSqlError>
#include <QTest>

using namespace corvanta;

namespace {

// The expected first line names a file by its full path. A server is named by host and database
// only: this address is told as db.estate.lan/cards, without the scheme or the user.
const QString kFile = QStringLiteral("/srv/desk/CardDbase.db");
const QString kServer = QStringLiteral("postgresql://desk@db.estate.lan/cards");

} // namespace

// The failures an operator can act on, told in words of our own on either
// engine; the engine's English at most on a later line.
class TestEngineFailure : public QObject {
    Q_OBJECT

private slots:
    void failuresAreToldInOurWords_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("engineWords");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("file that can only be read")
            << kFile << "8"
            << "attempt to write a readonly database"
            << "数据库文件 /srv/desk/CardDbase.db 是只读的，不能修改。";
        QTest::newRow("server database that can only be read")
            << kServer << "25006"
            << "ERROR:  cannot execute INSERT in a read-only transaction"
            << "数据库 db.estate.lan/cards 是只读的，不能修改。";
        QTest::newRow("server's disk full")
            << kServer << "53100"
            << "ERROR:  could not extend file \"base/16384/16385\": No space left on device"
            << "数据库服务器的磁盘已满，这次修改没有保存。";
    }
    void failuresAreToldInOurWords() {
        QFETCH(QString, database);
        QFETCH(QString, code);
        QFETCH(QString, engineWords);
        QFETCH(QString, firstLine);
        // The driver's own text goes in first and the engine's words second, so the check below
        // shows that the driver's text never reaches the operator, even for the file row.
        const QSqlError error(QStringLiteral("QPSQL: Unable to create query"), engineWords,
                              QSqlError::StatementError, code);
        const QString told = engineFailureText(error, database);
        // section(u'\n', 0, 0) keeps only the text before the first newline, so the engine's words
        // may follow on later lines without failing the comparison.
        QCOMPARE(told.section(u'\n', 0, 0), firstLine);
        QVERIFY2(!told.contains(QStringLiteral("QPSQL")), qPrintable(told));
        // A refusal, as a file's is: nothing a new connection would change.
        try {
            throwEngineFailure(error, database);
        } catch (const ServerUnreachableError&) {
            QFAIL("told as a lost connection");
        } catch (const DuplicateKeyError&) {
            QFAIL("told as a repeated key");
        } catch (const StoreError& refusal) {
            QCOMPARE(refusal.message(), told);
        }
    }
};

QTEST_GUILESS_MAIN(TestEngineFailure)
#include "test_engine_failure.moc"
