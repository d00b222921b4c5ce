/*
 * Checks storeBlacklistStates and ownersOfBuilding against a database that DatabaseFixture makes
 * fresh for each test. Owners are added with their 注销 value and building, the card-number lists
 * are stored, and ownersOfBuilding must then return each owner in the right list. The second test
 * plants a trigger that refuses certain updates, so StoreError is expected and the stored value
 * must stay as it was.
 */
#include "core/records/blacklist_rules.h"
#include "support/database_fixture.h"

#include <QTest>

using namespace corvanta;

// Storing a building's lists after its blacklist card: every owner of both
// lists, however many, and nothing when the database refuses part of it.
class TestBlacklistRules : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture.freshDatabase(); }
    void cleanupTestCase() { m_fixture.close(); }

    // Lists longer than one statement takes are stored whole.
    void everyOwnerOfLongListsIsStored_data() {
        QTest::addColumn<int>("owners");
        QTest::newRow("one") << 1;
        QTest::newRow("400") << 400;
        QTest::newRow("401") << 401;
        QTest::newRow("1500") << 1500;
    }
    void everyOwnerOfLongListsIsStored() {
        QFETCH(int, owners);
        QStringList inService;
        QStringList blacklisted;
        m_fixture.db().transaction([&] {
            // Card numbers run from 1 to 2 × owners: odd ones in service with 注销 '0', even ones
            // blacklisted with '1'. For 401 owners that is 802 rows.
            for (int owner = 1; owner <= 2 * owners; ++owner) {
                const bool cancel = owner % 2 == 0;
                m_fixture.addOwner(QString::number(owner),
                                   {{"注销", cancel ? "1" : "0"}, {"kzqname1", "A栋"}});
                (cancel ? blacklisted : inService) << QString::number(owner);
            }
        });
        // A number without a row is passed over.
        inService << QStringLiteral("99999");
        storeBlacklistStates(m_fixture.db(), inService, blacklisted);
        const BuildingOwners stored = ownersOfBuilding(m_fixture.db(), QStringLiteral("A栋"));
        QCOMPARE(stored.inService.size(), owners);
        QCOMPARE(stored.blacklisted.size(), owners);
        // The first in-service owner is card 1, and the last blacklisted one is card 2 × owners,
        // for example 3000 for 1500 owners.
        QCOMPARE(stored.inService.first().cardNo, QStringLiteral("1"));
        QCOMPARE(stored.blacklisted.last().cardNo, QString::number(2 * owners));
        // The table still holds 2 × owners rows, so the unknown number 99999 added no row.
        QCOMPARE(m_fixture.db().count("UserIcinfo"), 2 * owners);
    }

    void aRefusedStoreChangesNoOwner() {
        m_fixture.addOwner("1", {{"注销", "0"}, {"kzqname1", "A栋"}});
        m_fixture.addOwner("2", {{"注销", "1"}, {"kzqname1", "A栋"}});
        // A failure planted in each engine's own trigger language.
        if (m_fixture.db().engine() == DatabaseEngine::Server) {
            // The server engine's trigger calls a PL/pgSQL function that aborts any row update
            // whose new 注销 is '0'.
            m_fixture.db().exec(QStringLiteral(
                "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
                "NEW.\"注销\" = '0' THEN RAISE EXCEPTION 'planted failure'; END IF; RETURN NEW; "
                "END $$"));
            m_fixture.db().exec(
                QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON "
                               "\"UserIcinfo\" FOR EACH ROW EXECUTE FUNCTION refuse()"));
        } else {
            // The other engine raises ABORT on the same condition inside the trigger itself.
            m_fixture.db().exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON UserIcinfo WHEN NEW.\"注销\" = '0' "
                "BEGIN SELECT RAISE(ABORT, 'planted failure'); END"));
        }
        // Storing owner 1 as in service sets 注销 to '0' and fires the trigger, so the call throws
        // StoreError.
        QVERIFY_THROWS_EXCEPTION(StoreError, storeBlacklistStates(m_fixture.db(), {"1"}, {"2"}));
        QCOMPARE(m_fixture.db().findFirst("UserIcinfo", "卡号", "1")->value("注销"),
                 QStringLiteral("0"));
    }

private:
    DatabaseFixture m_fixture;
};

QTEST_GUILESS_MAIN(TestBlacklistRules)
#include "test_blacklist_rules.moc"
