#include "core/store/engine/store_error.h"
#include "core/store/tables/card_store.h"
#include "support/card_tool_run.h"
#include "support/own_test_server.h"
#include "support/protocol_relay.h"
#include "support/table_rows.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <functional>

using namespace corvanta;
using namespace corvanta::test;

namespace {

const QString kOwners = QStringLiteral("UserIcinfo");
const QString kChangeLog = QStringLiteral("changelog");
const QString kCardLog = QStringLiteral("cardlog");
const QString kUnreachable = QStringLiteral("无法连接数据库服务器 ");
const QString kLostCommit = QStringLiteral("连接在提交修改时断开");

// How a session loses its server.
enum class Cut {
    Stopped,        // the administrator stops the server, which ends every session
    StoppedAndBack, // the same, and the server is back before the next statement
    Dropped,        // the connection dies under the driver with no word from the server
};

} // namespace

Q_DECLARE_METATYPE(Cut)
Q_DECLARE_METATYPE(ProtocolRelay::CommitCut)

// A desk whose database server stops, or whose connection drops, in the
// middle of its work: the operator is told the server cannot be reached,
// nothing of a cut transaction is stored, and the next command after the
// server is back works on the same object.
class TestLostConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!m_server.start().isEmpty(), "the test's own database server did not start");
        CardStore setUp(m_server.address());
        QVERIFY2(setUp.isOpen(), qPrintable(setUp.openError()));
    }

    // Every test starts with the server up, whatever the last one left.
    void init() {
        if (!m_server.accepting())
            QVERIFY(m_server.restart());
        QTRY_VERIFY_WITH_TIMEOUT(m_server.accepting(), 30000);
    }

    void aCutTransactionStoresNothingAndTheNextCommandReconnects_data() {
        QTest::addColumn<Cut>("cut");
        QTest::addColumn<bool>("beforeCommit");
        QTest::newRow("stopped before a further write") << Cut::Stopped << false;
        QTest::newRow("stopped before the commit") << Cut::Stopped << true;
        QTest::newRow("stopped and back before a further write") << Cut::StoppedAndBack << false;
        QTest::newRow("stopped and back before the commit") << Cut::StoppedAndBack << true;
        QTest::newRow("dropped before a further write") << Cut::Dropped << false;
        QTest::newRow("dropped before the commit") << Cut::Dropped << true;
    }
    void aCutTransactionStoresNothingAndTheNextCommandReconnects() {
        QFETCH(Cut, cut);
        QFETCH(bool, beforeCommit);
        CardStore db(m_server.address());
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        db.append(kOwners, fullOwnerRow(nextCardNo()));
        const QList<Row> owners = db.rows(kOwners);
        const int logged = db.count(kChangeLog);

        QString message;
        try {
            db.transaction([&] {
                db.append(kOwners, fullOwnerRow(nextCardNo()));
                cutConnection(db, cut);
                if (!beforeCommit)
                    db.append(kOwners, fullOwnerRow(nextCardNo()));
            });
            QFAIL("the transaction was reported stored");
        } catch (const ServerUnreachableError& error) {
            message = error.message();
        }
        QVERIFY2(message.startsWith(kUnreachable), qPrintable(message));
        // Only a lost commit leaves the outcome open, and says so.
        QCOMPARE(message.contains(kLostCommit), beforeCommit);

        bringBack(cut);
        QCOMPARE(db.rows(kOwners), owners);
        QCOMPARE(db.count(kChangeLog), logged);
        const QString cardNo = nextCardNo();
        db.append(kOwners, fullOwnerRow(cardNo));
        QCOMPARE(CardStore(m_server.address()).count(kOwners, QStringLiteral("卡号"), cardNo), 1);
    }

    // A commit whose answer never came is looked up once the connection is
    // back: stored work is reported stored, lost work as lost, never "maybe".
    void aCommitCutOnItsWayIsToldWhetherItLanded_data() {
        QTest::addColumn<ProtocolRelay::CommitCut>("side");
        QTest::addColumn<bool>("alone");
        QTest::addColumn<bool>("landed");
        for (const bool alone : {false, true}) {
            const char* work = alone ? "a card log row alone" : "a transaction";
            QTest::addRow("%s cut before the server", work)
                << ProtocolRelay::CommitCut::BeforeServer << alone << false;
            QTest::addRow("%s cut after the server", work)
                << ProtocolRelay::CommitCut::AfterServer << alone << true;
        }
    }
    void aCommitCutOnItsWayIsToldWhetherItLanded() {
        QFETCH(ProtocolRelay::CommitCut, side);
        QFETCH(bool, alone);
        QFETCH(bool, landed);
        ProtocolRelay relay(m_server.address(), m_server.folder());
        QVERIFY(relay.listening());
        CardStore db(relay.address());
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        const QString cardNo = nextCardNo();
        relay.armCommitCut(side);
        QString message;
        try {
            if (alone)
                db.append(kCardLog, {{"卡号", cardNo}, {"命令", "读卡"}});
            else
                db.transaction([&] {
                    db.update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
                              {{"ComPort", "COM3"}});
                    db.append(kOwners, fullOwnerRow(cardNo));
                });
        } catch (const ServerUnreachableError& error) {
            message = error.message();
        }
        QVERIFY(relay.cut());
        QVERIFY2(message.isEmpty() == landed, qPrintable(message));
        if (!landed)
            QVERIFY2(message.endsWith(
                         QStringLiteral("连接在提交修改时断开：这次修改没有保存，请重做。")),
                     qPrintable(message));
        QCOMPARE(CardStore(m_server.address())
                     .count(alone ? kCardLog : kOwners, QStringLiteral("卡号"), cardNo),
                 landed ? 1 : 0);
    }

    // Every command while the server is down says so, and tries again; the
    // first after it is back works.
    void whileTheServerIsDownEveryCommandSaysSo() {
        CardStore db(m_server.address());
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        const int owners = db.count(kOwners);
        QVERIFY(m_server.halt());
        for (const auto& command : commands()) {
            try {
                command(db);
                QFAIL("a command ran with the server down");
            } catch (const ServerUnreachableError& error) {
                QVERIFY2(error.message().startsWith(kUnreachable), qPrintable(error.message()));
            }
        }
        QVERIFY(m_server.restart());
        QCOMPARE(db.count(kOwners), owners);
        db.append(kOwners, fullOwnerRow(nextCardNo()));
        QCOMPARE(db.count(kOwners), owners + 1);
    }

    // A server restarted while the desk was idle ended its session; the
    // desk's next read, or the start of its next write, notices and goes on
    // on a new connection without a word.
    void aServerRestartedMeanwhileGoesUnnoticed_data() {
        QTest::addColumn<int>("command");
        for (int i = 0; i < int(commands().size()); ++i)
            QTest::addRow("command %d", i) << i;
    }
    void aServerRestartedMeanwhileGoesUnnoticed() {
        QFETCH(int, command);
        CardStore db(m_server.address());
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        const int owners = db.count(kOwners);
        QVERIFY(m_server.halt());
        QVERIFY(m_server.restart());
        commands()[command](db);
        QVERIFY(db.count(kOwners) >= owners);
    }

    void theCardToolExitsUnavailableWhenTheServerIsDown_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("export") << QStringList{"export", "owners"};
        QTest::newRow("card log") << QStringList{"log"};
        QTest::newRow("change log") << QStringList{"changes"};
    }
    void theCardToolExitsUnavailableWhenTheServerIsDown() {
        QFETCH(QStringList, arguments);
        QVERIFY(m_server.halt());
        const CardToolRun refused = runCardTool(m_server.address(), arguments);
        QCOMPARE(refused.exitCode, 69);
        QVERIFY2(refused.err.contains(kUnreachable), qPrintable(refused.err));
        QVERIFY(m_server.restart());
        const CardToolRun served = runCardTool(m_server.address(), arguments);
        QVERIFY2(served.exitCode == 0, qPrintable(served.err));
    }

    // The tool waits for the write lock a desk holds when the server stops.
    void theCardToolExitsUnavailableWhenTheServerGoesDuringACommand() {
        const QString file = m_server.folder() + QStringLiteral("/devices.csv");
        {
            CardStore db(m_server.address());
            addDevice(db, nextCardNo(), QStringLiteral("楼") + nextCardNo());
        }
        const CardToolRun exported = runCardTool(m_server.address(), {"export", "devices", file});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        QProcess tool;
        CardStore db(m_server.address());
        // A session's view of the others is fixed for its transaction: the
        // wait is watched from one of its own.
        CardStore watch(m_server.address());
        try {
            db.transaction([&] {
                // The write lock goes with the transaction's first statement.
                db.count(kOwners);
                tool.start(QStringLiteral(CORVANTA_CARD_PATH),
                           {"--database", m_server.address(), "import", "devices", file});
                QTRY_VERIFY_WITH_TIMEOUT(
                    watch.exec(
                             "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'advisory'")
                            .value(0)
                            .toInt() == 1,
                    20000);
                QVERIFY(m_server.halt());
            });
        } catch (const ServerUnreachableError&) {
        }
        QFile::remove(file);
        QVERIFY(tool.waitForFinished(60000));
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitCode(), 69);
        QVERIFY2(err.contains(kUnreachable), qPrintable(err));
    }

    // A connection lost at any statement of the opening is a lost
    // connection, never a database without the card tables: the desk sets
    // nothing up on a database it could not read to its end, and the card
    // tool exits as for a server it cannot reach.
    void aConnectionLostWhileOpeningIsALostConnection_data() {
        QTest::addColumn<bool>("byTheCardTool");
        QTest::newRow("the desk's opening") << false;
        QTest::newRow("the card tool's opening") << true;
    }
    void aConnectionLostWhileOpeningIsALostConnection() {
        QFETCH(bool, byTheCardTool);
        const QList<int> before = rowCounts();
        for (int cutAt = 1;; ++cutAt) {
            const QString at = QStringLiteral("statement %1 cut").arg(cutAt);
            ProtocolRelay relay(m_server.address(), m_server.folder());
            QVERIFY(relay.listening());
            relay.cutAtStatement(cutAt);
            const CardStore db(relay.address(),
                               byTheCardTool ? MissingFile::Refuse : MissingFile::Create);
            if (!relay.cut()) {
                QVERIFY2(db.isOpen(), qPrintable(db.openError()));
                // The driver's own start and the reading of the tables.
                QVERIFY(cutAt > 3);
                break;
            }
            QVERIFY2(!db.isOpen(), qPrintable(at + u' ' + db.openError()));
            QVERIFY2(db.serverUnreachable(), qPrintable(at + u' ' + db.openError()));
            QVERIFY2(db.openError().startsWith(kUnreachable), qPrintable(db.openError()));
            if (byTheCardTool) {
                ProtocolRelay toolRelay(m_server.address(), m_server.folder());
                toolRelay.cutAtStatement(cutAt);
                const CardToolRun refused = runCardTool(toolRelay.address(), {"export", "owners"});
                QVERIFY(toolRelay.cut());
                QVERIFY2(refused.exitCode == 69, qPrintable(at + u' ' + refused.err));
                // Qt's driver adds nothing of its own, before or after.
                QVERIFY2(refused.err.startsWith("corvanta-card: " + kUnreachable),
                         qPrintable(refused.err));
                QVERIFY2(!refused.err.contains("QPSQL") && !refused.err.contains("Unable to") &&
                             !refused.err.contains("not supported"),
                         qPrintable(refused.err));
                QVERIFY(refused.out.isEmpty());
            }
        }
        QCOMPARE(rowCounts(), before);
    }

private:
    // The rows a desk's opening could set up: the settings, the accounts and
    // the change log.
    QList<int> rowCounts() const {
        CardStore db(m_server.address(), MissingFile::Refuse);
        return {db.count(QStringLiteral("config")), db.count(QStringLiteral("login")),
                db.count(kChangeLog)};
    }

    // A read, a change and an append, each as the desk sends them.
    static const std::vector<std::function<void(CardStore&)>>& commands() {
        static const std::vector<std::function<void(CardStore&)>> all{
            [](CardStore& db) { db.rows(kOwners); },
            [](CardStore& db) {
                db.update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
                          {{"ComPort", "COM2"}});
            },
            [](CardStore& db) { db.append(kOwners, fullOwnerRow(nextCardNo())); },
        };
        return all;
    }

    static QString nextCardNo() {
        static int next = 1000;
        return QString::number(++next);
    }

    void cutConnection(CardStore& db, Cut cut) {
        if (cut == Cut::Dropped) {
            // The session's own server process dies: the driver finds its
            // socket closed, as when the network drops.
            const qint64 pid =
                db.exec(QStringLiteral("SELECT pg_backend_pid()")).value(0).toLongLong();
            QVERIFY(::kill(pid_t(pid), SIGKILL) == 0);
            return;
        }
        QVERIFY(m_server.halt());
        if (cut == Cut::StoppedAndBack)
            QVERIFY(m_server.restart());
    }

    void bringBack(Cut cut) {
        if (cut == Cut::Stopped)
            QVERIFY(m_server.restart());
        // A server whose process died recovers by itself.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.accepting(), 30000);
    }

    OwnTestServer m_server;
};

QTEST_GUILESS_MAIN(TestLostConnection)
#include "test_lost_connection.moc"
