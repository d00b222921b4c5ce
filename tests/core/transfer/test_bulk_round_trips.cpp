#include "core/store/engine/database_address.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/database_copy.h"
#include "core/transfer/table_transfer.h"
#include "support/protocol_relay.h"
#include "support/server_database.h"

#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

const QString kOwners = QStringLiteral("UserIcinfo");
const QString kDevices = QStringLiteral("controlinfo");

// Two thousand rows more are two more batches of a thousand. A batch is one
// statement of one round trip, and an update merged with other desks'
// changes reads the stored rows for the merge first; a round trip for every
// row would make the difference two thousand.
constexpr int kFewRows = 1000;
constexpr int kManyRows = 3000;
constexpr int kMoreBatches = 2;

// An owners' file in the export's format: card numbers from 1, the one
// building the database holds.
QByteArray ownersFile(int owners, const QString& name) {
    QByteArray file = "卡号,姓名,住址,kzqname1,lc1\r\n";
    for (int card = 1; card <= owners; ++card)
        file += QStringLiteral("%1,%2%1,1-%3,A栋,1\r\n")
                    .arg(QString::number(card), name, QString::number(card % 30 + 101))
                    .toUtf8();
    return file;
}

// The test server's database, emptied, with building A栋.
QString emptiedWithBuilding() {
    const QString address = emptyDatabase(QString());
    CardStore db(address);
    db.append(kDevices, {{"ControlNo", "1"}, {"ControlName", "A栋"}});
    return address;
}

// The round trips work takes on a database reached through the relay, its
// opening left out.
int roundTripsOf(const std::function<void(CardStore&)>& work) {
    ProtocolRelay relay(testServer(), readDatabaseAddress(testServer()).address.host);
    CardStore db(relay.address());
    if (!db.isOpen())
        qFatal("%s", qPrintable(db.openError()));
    return relay.roundTripsOf([&] { work(db); });
}

} // namespace

// An import or a restore on a server across a network: the rows travel a
// thousand to a statement, so the round trips grow by a few for every
// thousand rows, whatever the checks of each row.
class TestBulkRoundTrips : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (testServer().isEmpty())
            QSKIP("round trips are a server's");
    }

    // New owners; the same owners again as changes; and changes to owners
    // another desk changed since the file was saved, which are merged.
    void anImportTakesAFewRoundTripsPerThousandRows_data() {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::addColumn<int>("tripsPerBatch");
        QTest::newRow("new owners") << false << false << 1;
        QTest::newRow("owners changed") << true << false << 1;
        QTest::newRow("owners changed at another desk too") << true << true << 2;
    }
    void anImportTakesAFewRoundTripsPerThousandRows() {
        QFETCH(bool, update);
        QFETCH(bool, changedMeanwhile);
        QFETCH(int, tripsPerBatch);
        int few = 0;
        int many = 0;
        importTrips(kFewRows, update, changedMeanwhile, few);
        importTrips(kManyRows, update, changedMeanwhile, many);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(many - few <= kMoreBatches * tripsPerBatch, qPrintable(tripsText(few, many)));
    }

    void aRestoreTakesAFewRoundTripsPerThousandRows() {
        int few = 0;
        int many = 0;
        restoreTrips(kFewRows, few);
        restoreTrips(kManyRows, many);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(many - few <= kMoreBatches, qPrintable(tripsText(few, many)));
    }

private:
    static QString tripsText(int few, int many) {
        return QStringLiteral("%1 rows: %2 round trips, %3 rows: %4")
            .arg(kFewRows)
            .arg(few)
            .arg(kManyRows)
            .arg(many);
    }

    void importTrips(int owners, bool update, bool changedMeanwhile, int& trips) {
        const QString address = emptiedWithBuilding();
        CardStore db(address);
        if (update) {
            QCOMPARE(importTable(db, TransferTable::Owners, ownersFile(owners, "业主")).added,
                     owners);
            if (changedMeanwhile)
                for (int card = 1; card <= owners; ++card)
                    db.update(kOwners, QStringLiteral("卡号"), QString::number(card),
                              {{QStringLiteral("电话"), QStringLiteral("555")}});
        }
        ImportOptions options;
        options.updateExisting = update;
        if (changedMeanwhile)
            options.fileSaved = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        ImportOutcome outcome;
        trips = roundTripsOf([&](CardStore& relayed) {
            outcome =
                importTable(relayed, TransferTable::Owners, ownersFile(owners, "新业主"), options);
        });
        QVERIFY(outcome.problems.isEmpty());
        QCOMPARE(outcome.added + outcome.updated, owners);
        QCOMPARE(db.count(kOwners, QStringLiteral("姓名"), QStringLiteral("新业主%1").arg(owners)),
                 1);
        QCOMPARE(db.count(kOwners, QStringLiteral("电话"), QStringLiteral("555")),
                 changedMeanwhile ? owners : 0);
    }

    void restoreTrips(int owners, int& trips) {
        const QString file = m_dir.filePath(QStringLiteral("owners-%1.db").arg(owners));
        {
            CardStore source(file);
            source.append(kDevices, {{"ControlNo", "1"}, {"ControlName", "A栋"}});
            QCOMPARE(importTable(source, TransferTable::Owners, ownersFile(owners, "业主")).added,
                     owners);
        }
        const QString address = emptiedWithBuilding();
        trips = roundTripsOf([&](CardStore& relayed) {
            restoreDatabase(relayed, file, m_dir.filePath(QStringLiteral("kept.db")));
        });
        QCOMPARE(CardStore(address).count(kOwners), owners);
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestBulkRoundTrips)
#include "test_bulk_round_trips.moc"
