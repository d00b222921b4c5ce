#include "core/store/tables/card_store.h"
#include "support/card_tool_run.h"
#include "support/server_database.h"
#include "support/table_rows.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Rounds of each race: a check and write that are not one under the lock lose
// now and then, not every time.
constexpr int kRounds = 10;
const QString kOwners = QStringLiteral("UserIcinfo");

} // namespace

// Two desks (processes) doing the same thing at the same moment on one
// database: one wins, the other is told, and nothing is stored twice. On the
// file and on the server.
class TestRacingDesks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void twoDesksStartingAtOnceMakeOneFirstAdministrator() {
        for (int round = 0; round < kRounds; ++round) {
            const QString database =
                emptyDatabase(m_dir.filePath(QStringLiteral("admin%1.db").arg(round)));
            QVERIFY(CardStore(database).isOpen());
            std::array<std::unique_ptr<QProcess>, 2> desks;
            const QStringList names{QStringLiteral("甲"), QStringLiteral("乙")};
            for (int i = 0; i < 2; ++i) {
                desks[i] = std::make_unique<QProcess>();
                desks[i]->start(QStringLiteral(FIRST_ADMINISTRATOR_DESK_PATH),
                                {database, names[i]});
            }
            // Both stand at the gate, their database open, before it opens.
            for (const auto& desk : desks) {
                QVERIFY(desk->waitForStarted());
                while (!desk->canReadLine())
                    QVERIFY2(desk->waitForReadyRead(30000),
                             qPrintable(QString::fromUtf8(desk->readAllStandardError())));
                QCOMPARE(desk->readLine().trimmed(), QByteArray("ready"));
            }
            // The gate: each waits for the end of its standard input.
            for (const auto& desk : desks)
                desk->closeWriteChannel();
            QList<int> outcomes;
            for (const auto& desk : desks) {
                QVERIFY(desk->waitForFinished(60000));
                QVERIFY2(desk->exitCode() != 2,
                         qPrintable(QString::fromUtf8(desk->readAllStandardError())));
                outcomes << desk->exitCode();
            }
            std::sort(outcomes.begin(), outcomes.end());
            // One made it; the other was told an account exists, which the
            // login window shows as such.
            QCOMPARE(outcomes, (QList<int>{0, 1}));
            const QList<Row> accounts = CardStore(database).rows(QStringLiteral("login"));
            QCOMPARE(accounts.size(), 1);
            QCOMPARE(accounts.first().value(QStringLiteral("用户权限")), QStringLiteral("1"));
        }
    }

    void twoImportsOfTheSameCardsStoreEachOnce() {
        const QString database = emptyDatabase(m_dir.filePath(QStringLiteral("owners.db")));
        QStringList cardNos;
        {
            CardStore db(database);
            addDevice(db, QStringLiteral("3"), QStringLiteral("A栋"));
            for (int i = 0; i < 40; ++i) {
                cardNos << QString::number(5000 + i);
                addOwner(db, fullOwnerRow(cardNos.last(),
                                          {{"kzqname1", "A栋"}, {"lc1", QString(80, u'1')}}));
            }
        }
        const QString file = m_dir.filePath(QStringLiteral("owners.csv"));
        const CardToolRun exported = runCardTool(database, {"export", "owners", file});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        for (int round = 0; round < kRounds; ++round) {
            CardStore(database).removeAll(kOwners);
            std::array<std::unique_ptr<QProcess>, 2> imports;
            for (auto& import : imports) {
                import = std::make_unique<QProcess>();
                import->start(QStringLiteral(CORVANTA_CARD_PATH),
                              {"--database", database, "import", "owners", file});
            }
            QList<int> outcomes;
            QStringList errs;
            for (const auto& import : imports) {
                QVERIFY(import->waitForFinished(60000));
                const QString err = QString::fromUtf8(import->readAllStandardError());
                errs << err;
                if (import->exitCode() != 0)
                    QVERIFY2(err.contains(QStringLiteral("nothing imported")) ||
                                 err.contains(QStringLiteral("正被另一个程序使用")),
                             qPrintable(err));
                outcomes << import->exitCode();
            }
            std::sort(outcomes.begin(), outcomes.end());
            QVERIFY2(outcomes == (QList<int>{0, 65}), qPrintable(errs.join(u'\n')));
            const QStringList stored =
                CardStore(database).columnValues(kOwners, QStringLiteral("卡号"));
            QCOMPARE(stored.size(), cardNos.size());
            QCOMPARE(QSet<QString>(stored.begin(), stored.end()),
                     QSet<QString>(cardNos.begin(), cardNos.end()));
        }
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestRacingDesks)
#include "test_racing_desks.moc"
