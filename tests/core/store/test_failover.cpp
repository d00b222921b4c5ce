#include "core/store/engine/store_error.h"
#include "core/store/tables/card_store.h"
#include "support/card_tool_run.h"
#include "support/standby_pair.h"
#include "support/table_rows.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

const QString kOwners = QStringLiteral("UserIcinfo");
const QString kCardNo = QStringLiteral("卡号");

} // namespace

// An estate's server with a streaming standby, both named in one address:
// when the primary is lost and the standby promoted, the card tool and an
// open desk go on on the new primary without a restart.
class TestFailover : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(m_servers.start(), "the primary or its standby did not start");
        m_address = m_servers.address();
    }

    void theStandbyTakesOverWithoutARestart() {
        CardStore desk(m_address);
        QVERIFY2(desk.isOpen(), qPrintable(desk.openError()));
        QCOMPARE(desk.shownName(), m_servers.primary().folder() + QStringLiteral("/cards"));
        desk.append(kOwners, fullOwnerRow(QStringLiteral("7001")));
        // What the primary acknowledged reaches the standby before it goes.
        QTRY_COMPARE_WITH_TIMEOUT(CardStore(m_servers.standby().address(), MissingFile::Refuse)
                                      .count(kOwners, kCardNo, "7001"),
                                  1, 30000);

        QVERIFY(m_servers.primary().halt());
        QVERIFY(m_servers.standby().promote());

        const CardToolRun exported = runCardTool(m_address, {"export", "owners"});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        QVERIFY(exported.out.contains("7001"));

        // The desk's session went with the primary: at most one command says
        // so, and the next is stored on the new primary.
        int told = 0;
        for (;;) {
            try {
                desk.append(kOwners, fullOwnerRow(QStringLiteral("7002")));
                break;
            } catch (const ServerUnreachableError& error) {
                QVERIFY2(++told == 1, qPrintable(error.message()));
            }
        }
        QCOMPARE(desk.shownName(), m_servers.standby().folder() + QStringLiteral("/cards"));
        QCOMPARE(CardStore(m_servers.standby().address()).count(kOwners, kCardNo, "7002"), 1);
    }

private:
    StandbyPair m_servers;
    QString m_address;
};

QTEST_GUILESS_MAIN(TestFailover)
#include "test_failover.moc"
