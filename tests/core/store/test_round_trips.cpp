/*
 * Counts how often each desk operation and card tool command waits on the server. Every connection
 * goes through a ProtocolRelay whose roundTripsOf counts the exchanges made inside one callback.
 * initTestCase makes an empty server database, puts the relay in front of it, and stores one
 * device, one owner and one property card. The modify rows and the list fills depend on those
 * records. Each test opens its CardStore before the counted callback, so opening is not counted
 * for the desk. A card tool run is counted as a whole process.
 */
#include "core/records/device_rules.h"
#include "core/records/list_entries.h"
#include "core/records/owner_rules.h"
#include "core/records/property_rules.h"
#include "core/store/engine/database_address.h"
#include "core/store/tables/card_store.h"
#include "support/card_tool_run.h"
#include "support/floor_flags.h"
#include "support/protocol_relay.h"
#include "support/server_database.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace corvanta;
using namespace corvanta::test;

namespace {

enum class Save { AddOwner, ModifyOwner, AddBuilding, ModifyBuilding, AddCard, ModifyCard };
enum class List { Owners, PropertyCards, Devices, BuildingNames };

// Only the card number and the building change between calls; the building is placed with floors 1
// and 3.
OwnerFields owner(const QString& cardNo, const QString& building) {
    OwnerFields fields;
    fields.cardNo = cardNo;
    fields.name = QStringLiteral("张三");
    fields.useCount = QStringLiteral("55");
    fields.expiryDate = QStringLiteral("2030/05/06");
    fields.weekMask = QStringLiteral("1111111");
    fields.startTime = QStringLiteral("08:00:00");
    fields.endTime = QStringLiteral("18:00:00");
    fields.buildings.place(building, floorFlags({1, 3}));
    return fields;
}

DeviceFields device(const QString& number, const QString& name) {
    DeviceFields fields;
    fields.ControlNo = number;
    fields.ControlName = name;
    return fields;
}

PropertyFields propertyCard(const QString& cardNo) {
    // Only the card number varies between calls; the last member is left empty.
    return {cardNo, QStringLiteral("李四"), QStringLiteral("12345"), QStringLiteral("保安部"), {}};
}

} // namespace

Q_DECLARE_METATYPE(Save)
Q_DECLARE_METATYPE(List)

// Each time a desk or the card tool waits for the server's answer is one
// round trip; across a network to another site each costs 10 to 30 ms. They
// are counted through a relay in front of the server, exactly, so the
// counts hold as limits.
class TestRoundTrips : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // With no server configured, every test in the class is skipped.
        if (testServer().isEmpty())
            QSKIP("round trips are a server's");
        m_address = emptyDatabase(QString());
        m_relay =
            std::make_unique<ProtocolRelay>(m_address, readDatabaseAddress(m_address).address.host);
        QVERIFY(m_relay->listening());
        // Seeding goes straight to the database, not through the relay, so none of it is counted.
        CardStore db(m_address);
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        // The device named A栋 is added before the owner that places that building.
        QCOMPARE(addDevice(db, device(QStringLiteral("1"), QStringLiteral("A栋"))).outcome,
                 DeviceSave::Saved);
        QCOMPARE(addOwner(db, owner(QStringLiteral("1"), QStringLiteral("A栋"))), OwnerSave::Saved);
        QCOMPARE(addPropertyCard(db, propertyCard(QStringLiteral("65001"))), PropertySave::Saved);
    }

    // Its connection included.
    void aCardToolCommandReadingASmallTable() {
        // The temporary folder and the exported file are removed when the test ends.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("devices.csv"));
        CardToolRun run;
        // The tool's start, its connection and its export all fall inside the count; 8 is the
        // limit.
        const int trips = m_relay->roundTripsOf([&] {
            run = runCardTool(m_relay->address(), {"export", "devices", file});
        });
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        qInfo("round trips: %d", trips);
        QVERIFY2(trips <= 8, qPrintable(QString::number(trips)));
    }

    // The change log's row and the other desks' notification included.
    void oneSave_data() {
        QTest::addColumn<Save>("save");
        QTest::newRow("an owner added") << Save::AddOwner;
        QTest::newRow("an owner changed") << Save::ModifyOwner;
        QTest::newRow("a building added") << Save::AddBuilding;
        QTest::newRow("a building changed") << Save::ModifyBuilding;
        QTest::newRow("a property card added") << Save::AddCard;
        QTest::newRow("a property card changed") << Save::ModifyCard;
    }
    void oneSave() {
        QFETCH(Save, save);
        CardStore db(m_relay->address());
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        const int logged = db.count(QStringLiteral("changelog"));
        // m_serial starts at 1 and is incremented first, so the first row uses "2" and never
        // collides with the seeded owner "1" or device "1". AddCard, the fifth row, sees m_serial
        // at 6 and adds card 65007, away from the seeded 65001.
        const QString serial = QString::number(++m_serial);
        std::function<bool()> work;
        switch (save) {
        case Save::AddOwner:
            work = [&] {
                return addOwner(db, owner(serial, QStringLiteral("A栋"))) == OwnerSave::Saved;
            };
            break;
        case Save::ModifyOwner:
            // The owner is loaded when the lambda is built, before roundTripsOf, so the read is
            // not counted. The mutable copy lets the name change on each run.
            work = [&, stored = loadOwner(db, QStringLiteral("1"))]() mutable {
                stored->name = QStringLiteral("王五") + serial;
                return modifyOwner(db, *stored) == OwnerSave::Saved;
            };
            break;
        case Save::AddBuilding:
            work = [&] {
                return addDevice(db, device(serial, QStringLiteral("楼") + serial)).outcome ==
                       DeviceSave::Saved;
            };
            break;
        case Save::ModifyBuilding:
            work = [&, stored = loadDevice(db, QStringLiteral("A栋"))]() mutable {
                // The wait differs on every row, so each run really changes the stored device.
                stored->visitorWait = 100 + m_serial;
                return modifyDevice(db, *stored).outcome == DeviceSave::Saved;
            };
            break;
        case Save::AddCard:
            work = [&] {
                return addPropertyCard(db, propertyCard(QString::number(65001 + m_serial))) ==
                       PropertySave::Saved;
            };
            break;
        case Save::ModifyCard:
            // The card is loaded before counting starts. The edited copy of its fields goes in
            // alongside the opened record.
            work = [&, opened = loadPropertyCard(db, QStringLiteral("65001"))] {
                PropertyFields fields = opened->fields;
                fields.remark = serial;
                return modifyPropertyCard(db, *opened, fields) == PropertySave::Saved;
            };
            break;
        }
        bool saved = false;
        // Only the save itself is counted; opening the desk and taking the count of change log
        // rows happen outside.
        const int trips = m_relay->roundTripsOf([&] { saved = work(); });
        QVERIFY(saved);
        // Each save must add exactly one change log row, and that write counts toward the limit of
        // 6.
        QCOMPARE(db.count(QStringLiteral("changelog")), logged + 1);
        qInfo("round trips: %d", trips);
        QVERIFY2(trips <= 6, qPrintable(QString::number(trips)));
    }

    // Once the desk is open.
    void aListFill_data() {
        QTest::addColumn<List>("list");
        QTest::newRow("owners") << List::Owners;
        QTest::newRow("property cards") << List::PropertyCards;
        QTest::newRow("devices") << List::Devices;
        QTest::newRow("building names") << List::BuildingNames;
    }
    void aListFill() {
        QFETCH(List, list);
        CardStore db(m_relay->address());
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        qsizetype entries = 0;
        const int trips = m_relay->roundTripsOf([&] {
            switch (list) {
            case List::Owners:
                entries = ownerListEntries(db).size();
                break;
            case List::PropertyCards:
                entries = propertyListEntries(db).size();
                break;
            case List::Devices:
                entries = deviceEntries(db).size();
                break;
            case List::BuildingNames:
                entries = deviceNames(db).size();
                break;
            }
        });
        // The lists are never empty, because initTestCase stored a record of each kind.
        QVERIFY(entries > 0);
        qInfo("round trips: %d", trips);
        // Each list is filled with exactly one round trip, whatever its size.
        QCOMPARE(trips, 1);
    }

private:
    QString m_address;
    std::unique_ptr<ProtocolRelay> m_relay;
    // Pre-incremented by oneSave on every row, giving each save its own number.
    int m_serial = 1;
};

QTEST_GUILESS_MAIN(TestRoundTrips)
#include "test_round_trips.moc"
