/*
 * Checks that a CardStore that cannot reach its server database stays closed and explains why. The
 * first line of the error is fixed text naming the server and the next step, and a last, non-empty
 * line is left for the client library's wording. Each data row gives an address and the exact
 * first line expected, and a separate test covers a refused password.
 */
#include "core/store/tables/card_store.h"
#include "support/server_database.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

// A server the desk cannot use is told in the operator's words: what happened
// at which server, then what to do; the client library's English follows on
// a line of its own.
class TestServerMessages : public QObject {
    Q_OBJECT

private slots:
    void troubleIsToldInWords_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("told");
        QTest::newRow("stopped server")
            << "postgresql://corvanta@127.0.0.1:1/cards"
            << "无法连接数据库服务器 127.0.0.1:1：服务器没有运行或拒绝连接。请检查服务器后重试。";
        QTest::newRow("unknown host")
            << "postgresql://corvanta@no-such-host.invalid/cards"
            << "无法连接数据库服务器 no-such-host.invalid：找不到服务器。请检查服务器地址后重试。";
        // With no test server configured, only the two rows that need no real server run, and the
        // missing-database row is left out.
        const QString server = testServer();
        if (server.isEmpty())
            return;
        const QString place = server.section(u'@', 1).section(u'/', 0, 0);
        QTest::newRow("missing database")
            << server.left(server.lastIndexOf(u'/') + 1) + QStringLiteral("no_such_cards")
            << QStringLiteral("无法连接数据库服务器 %1：数据库 no_such_cards 不存在。"
                              "请检查数据库名称后重试。")
                   .arg(QString(place).replace(QStringLiteral("%2F"), QStringLiteral("/")));
    }
    void troubleIsToldInWords() {
        QFETCH(QString, address);
        QFETCH(QString, told);
        const CardStore db(address, MissingFile::Refuse);
        QVERIFY(!db.isOpen());
        const QStringList lines = db.openError().split(u'\n');
        QVERIFY(lines.size() >= 2);
        // Only the first line is matched exactly, because the last line is the client library's
        // own text.
        QCOMPARE(lines.first(), told);
        QVERIFY(!lines.last().isEmpty());
    }

    void wrongPasswordIsTold() {
        if (testServer().isEmpty())
            QSKIP("a server's password");
        const CardStore db(passwordServer(), MissingFile::Refuse, QStringLiteral("not-it"));
        QCOMPARE(db.passwordTrouble(), PasswordTrouble::Refused);
        QVERIFY2(db.openError().contains(QStringLiteral("密码错误")), qPrintable(db.openError()));
        // The rejected password must never be echoed back in the message.
        QVERIFY(!db.openError().contains(QStringLiteral("not-it")));
    }
};

QTEST_MAIN(TestServerMessages)
#include "test_server_messages.moc"
