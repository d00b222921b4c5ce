/*
 * Qt Test cases check that each card-store table helper puts every record field in its own column
 * and that each targeted change alters only the fields it names. The fixture gives every test
 * function a fresh database. Each test appends records through the table helpers, applies one
 * change, and compares what is stored with a copy of the original that has only the expected
 * fields edited. The two helpers in the anonymous namespace flatten log and config records into
 * string lists, so one QCOMPARE covers a whole record and its failure output shows the differing
 * field.
 */
#include "core/store/tables/card_log_table.h"
#include "core/store/tables/config_table.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/owner_table.h"
#include "core/store/tables/property_card_table.h"
#include "support/database_fixture.h"

#include <QTest>

using namespace corvanta;

namespace {

// Lists the fields in a fixed order, id included, so two records compare equal only when every
// field matches.
QStringList logFields(const CardLogRecord& row) {
    return {row.id,     row.time,   row.operatorName, row.command, row.cardType,
            row.cardNo, row.device, row.result,       row.check,   row.serial};
}

// Flattens a config record the same way, so a change that leaks into another setting shows up as a
// list mismatch.
QStringList configFields(const ConfigRecord& row) {
    return {row.id,      row.communityNo,     row.port, row.firstSector, row.lastSector,
            row.keyCode, row.verifyAfterWrite};
}

} // namespace

// What each table's own changes leave of a row: a change of some columns
// keeps every other one as stored.
class TestTableRecords : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function and every data row, so no test sees rows left
    // by another.
    void init() { m_fixture.freshDatabase(); }

    // Each field of a record lands in its own column and comes back from it:
    // every stored column gets a value no other column has.
    void ownerFieldsAreTheirColumns() {
        CardStore& db = m_fixture.db();
        // Each column gets "v-" plus its own name, so no two columns hold the same value and a
        // field written to the wrong column fails the comparison.
        Row row;
        for (const QString& column : owner_columns::all())
            row.insert(column, QStringLiteral("v-") + column);
        appendOwner(db, ownerFromRow(row));

        // The database is fresh, so first() is the one row just appended.
        const Row stored = db.rows(owner_columns::kTable).first();
        for (const QString& column : owner_columns::all())
            QCOMPARE(stored.value(column), row.value(column));
        // The owner is looked up by the value stored in its 卡号 column; converting the found record
        // back must rebuild the input row exactly.
        QCOMPARE(ownerRow(*findOwner(db, QStringLiteral("v-卡号"))), row);
        // The arrays are zero-based while the column suffixes start at 1, so buildings[7] comes
        // from kzqname8 and floors[0] from lc1.
        QCOMPARE(findOwner(db, QStringLiteral("v-卡号"))->buildings[7],
                 QStringLiteral("v-kzqname8"));
        QCOMPARE(findOwner(db, QStringLiteral("v-卡号"))->floors[0], QStringLiteral("v-lc1"));
    }

    void deviceFieldsAreTheirColumns() {
        CardStore& db = m_fixture.db();
        Row row;
        for (const QString& column : device_columns::all())
            row.insert(column, QStringLiteral("v-") + column);
        appendDevice(db, deviceFromRow(row));

        const Row stored = db.rows(device_columns::kTable).first();
        for (const QString& column : device_columns::all())
            QCOMPARE(stored.value(column), row.value(column));
        // The device is found by its ControlName value, and its visitorWait field must come from
        // the fkldtime column.
        QCOMPARE(findDevice(db, DeviceKey::Name, QStringLiteral("v-ControlName"))->visitorWait,
                 QStringLiteral("v-fkldtime"));
    }

    // A blacklisting changes the owners' state and nothing else of them, and
    // leaves the other owners alone.
    void settingOwnersInServiceChangesOnlyTheirState() {
        CardStore& db = m_fixture.db();
        OwnerRecord kept;
        kept.cardNo = QStringLiteral("1");
        kept.name = QStringLiteral("甲");
        kept.inService = QStringLiteral("1");
        kept.buildings[0] = QStringLiteral("一号楼");
        // A copy of kept that differs only in card number and name, so any field the state change
        // touched on the other owner would show.
        OwnerRecord changed = kept;
        changed.cardNo = QStringLiteral("2");
        changed.name = QStringLiteral("乙");
        appendOwner(db, kept);
        appendOwner(db, changed);

        setOwnersInService(db, {QStringLiteral("2")}, QStringLiteral("0"));

        // The only difference expected after the call is the state of owner 2.
        changed.inService = QStringLiteral("0");
        QCOMPARE(ownerRow(*findOwner(db, QStringLiteral("1"))), ownerRow(kept));
        QCOMPARE(ownerRow(*findOwner(db, QStringLiteral("2"))), ownerRow(changed));
    }

    void cancellingCardsChangesOnlyTheirState() {
        CardStore& db = m_fixture.db();
        const PropertyCardRecord kept{{}, "65001", "甲", "555", "物业部", "0", "早班"};
        const PropertyCardRecord changed{{}, "65002", "乙", "666", "保安部", "0", "夜班"};
        appendPropertyCard(db, kept);
        appendPropertyCard(db, changed);

        // Only card 65002 is cancelled; card 65001 must come back unchanged.
        setPropertyCardsCancelled(db, {"65002"}, true);

        // The test relies on the cards coming back in the order they were appended.
        const QList<PropertyCardRecord> cards = allPropertyCards(db);
        QCOMPARE(cards.size(), 2);
        QCOMPARE(propertyCardRow(cards[0]), propertyCardRow(kept));
        PropertyCardRecord cancelled = changed;
        // The cancelled state is the library's constant, not the "0" the record was appended with.
        cancelled.cancelled = kPropertyCardCancelled;
        QCOMPARE(propertyCardRow(cards[1]), propertyCardRow(cancelled));
    }

    // Only the card number, holder and department captions are searched. Any other caption, such
    // as the remark, or an empty one, finds nothing even when the text is in the row.
    void searchTakesOnlyItsCaptions_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("card number") << "卡号"
                                     << "65001" << 1;
        QTest::newRow("holder") << "持卡人姓名"
                                << "甲" << 1;
        QTest::newRow("department") << "所属部门"
                                    << "物业部" << 1;
        QTest::newRow("a column not searched") << "备注"
                                               << "早班" << 0;
        QTest::newRow("no caption") << ""
                                    << "65001" << 0;
    }
    void searchTakesOnlyItsCaptions() {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, found);
        // Each data row appends the same single card to its own fresh database.
        appendPropertyCard(m_fixture.db(), {{}, "65001", "甲", "555", "物业部", "0", "早班"});
        QCOMPARE(propertyCardsWhere(m_fixture.db(), caption, text).size(), found);
    }

    void completingALogRowChangesOnlyItsResultAndCheck() {
        CardStore& db = m_fixture.db();
        const CardLogRecord started{
            "2026-01-02 03:04:05", "admin",   "制作业主卡", "业主卡", "7", "", "",
            "写卡未完成",          "0A0B0C0D"};
        // No id is set in the record; the id stored with the appended row is returned here.
        const QString id = appendCardLogRecord(db, started);

        // The call returns how many rows it changed, one here.
        QCOMPARE(completeCardLogRecord(db, id, "0", "校验通过"), 1);

        // An empty filter returns every log row.
        const QList<CardLogRecord> log = cardLogRecords(db, {});
        QCOMPARE(log.size(), 1);
        CardLogRecord completed = started;
        completed.result = "0";
        completed.check = "校验通过";
        // The expected record takes the returned id, since the started record had none.
        completed.id = id;
        QCOMPARE(logFields(log.first()), logFields(completed));
    }

    void changingTheSettingsKeepsWhatTheChangeLeaves() {
        CardStore& db = m_fixture.db();
        // Dereferenced without a check, so a fresh database must already hold a config row.
        const ConfigRecord before = *loadConfigRecord(db);

        // The lambda edits the loaded record, and only what it changes may differ once stored.
        changeConfigRecord(db, [](ConfigRecord& config) { config.port = "COM7"; });

        ConfigRecord expected = before;
        expected.port = "COM7";
        QCOMPARE(configFields(*loadConfigRecord(db)), configFields(expected));
    }

    void changingMissingSettingsAddsARowOfDefaults() {
        CardStore& db = m_fixture.db();
        // With the config row removed, the change must first create one.
        db.removeAll(config_columns::kTable);

        changeConfigRecord(db, [](ConfigRecord& config) { config.port = "COM7"; });

        // Exactly one row is added, filled with defaults apart from the edited port: an empty
        // community number and verification after writing turned on.
        QCOMPARE(db.count(config_columns::kTable), 1);
        const ConfigRecord added = *loadConfigRecord(db);
        QCOMPARE(added.port, QStringLiteral("COM7"));
        QCOMPARE(added.communityNo, QString(""));
        // A written card is read back unless the operator turns it off.
        QCOMPARE(added.verifyAfterWrite, QStringLiteral("1"));
    }

private:
    DatabaseFixture m_fixture;
};

QTEST_GUILESS_MAIN(TestTableRecords)
#include "test_table_records.moc"
