/*
 * Tests the shared daily backup. A claim on a day is stored in the database, so only one desk
 * backs up each day. Dated backup files are written into a folder where only the newest are kept,
 * and the backup settings are shared by every desk. init gives each test function a new database
 * and two CardStore connections to it that play desks A and B, and cleanup closes them. Where
 * testServer() is set, the expected default folder is a per-server one.
 */
#include "core/store/engine/store_error.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/daily_backup_table.h"
#include "core/store/tables/database_copy.h"
#include "core/transfer/daily_backup.h"
#include "support/file_mode.h"
#include "support/server_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace corvanta;
using namespace corvanta::test;

namespace {
// Fixes the minutes and seconds, so a backup's name stamp is predictable, as the expected name in
// the pruning test shows.
QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, 30, 15));
}
} // namespace

// The estate's daily backup: one a day for all desks, the newest kept, and
// nothing else in its folder touched.
class TestDailyBackup : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The serial rises with every test function and data row, so each gets a database file of
        // its own.
        m_address =
            emptyDatabase(m_dir.filePath(QStringLiteral("CardDbase-%1.db").arg(++m_serial)));
        m_deskA = std::make_unique<CardStore>(m_address);
        // Two connections to one address stand in for two desks sharing the database.
        m_deskB = std::make_unique<CardStore>(m_address);
    }
    void cleanup() {
        // The connections are closed after every test, so none outlives it.
        m_deskA.reset();
        m_deskB.reset();
    }

    // Of two desks asking for the day, one gets it; the next day is new.
    void oneDeskTakesEachDay() {
        const QDate day(2026, 12, 14);
        QVERIFY(claimBackupDay(*m_deskA, day));
        // A day is held once claimed, so a second claim fails, even from the desk that holds it.
        QVERIFY(!claimBackupDay(*m_deskB, day));
        QVERIFY(!claimBackupDay(*m_deskA, day));
        // No backup time exists until a claim is finished.
        QVERIFY(!lastBackupTime(*m_deskB));
        // Finishing records the backup time, which the other desk then reads.
        finishBackupDay(*m_deskA, day, at(14, 9), QStringLiteral("x.db"));
        QCOMPARE(lastBackupTime(*m_deskB).value_or(QDateTime()), at(14, 9));
        QVERIFY(claimBackupDay(*m_deskB, day.addDays(1)));
        // A failed day is free again.
        releaseBackupDay(*m_deskB, day.addDays(1));
        QVERIFY(claimBackupDay(*m_deskA, day.addDays(1)));
    }

    void theNewestAreKeptAndNothingElseIsTouched_data() {
        QTest::addColumn<int>("kept");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }
    void theNewestAreKeptAndNothingElseIsTouched() {
        QFETCH(int, kept);
        const QString folder = m_dir.filePath(QStringLiteral("backups-%1").arg(m_serial));
        const QString name = backupBaseName(*m_deskA);
        // Names that pruning must leave alone: an unrelated file, the same base name without a
        // date, a dated name with another base, and a dated name with an extra extension.
        const QStringList others{QStringLiteral("notes.txt"), name + QStringLiteral("-old.db"),
                                 QStringLiteral("Other-20261201-010101.db"),
                                 name + QStringLiteral("-20261201-010101.db.bak")};
        QDir().mkpath(folder);
        for (const QString& other : others) {
            QFile file(QDir(folder).filePath(other));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        QStringList written;
        // Five backups on five days; only the last `kept` of them should remain.
        for (int day = 10; day <= 14; ++day)
            written << writeDatedBackup(*m_deskA, folder, kept, at(day, 2));
        QCOMPARE(QFileInfo(written.last()).fileName(),
                 name + QStringLiteral("-20261214-023015.db"));

        QStringList expected = others;
        for (const QString& path : written.mid(written.size() - kept))
            expected << QFileInfo(path).fileName();
        expected.sort();
        // Hidden files are listed too, so a hidden leftover would fail the comparison.
        QStringList held = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        held.sort();
        QCOMPARE(held, expected);
        for (const QString& path : written.mid(written.size() - kept))
            QCOMPARE(permissionBits(path), 0600);
        // Each one is a card database of its own.
        CardStore copy(written.last(), MissingFile::Refuse);
        QVERIFY2(copy.isOpen(), qPrintable(copy.openError()));
    }

    // A folder that cannot be made is told in words, and nothing is removed.
    void aFolderThatCannotBeMadeIsTold() {
        const QString blocker = m_dir.filePath(QStringLiteral("a-file-%1").arg(m_serial));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        try {
            // A folder cannot be made under a regular file, so the write must throw StoreError.
            writeDatedBackup(*m_deskA, blocker + QStringLiteral("/backups"), 3, at(14, 2));
            QFAIL("a backup into a folder under a file was written");
        } catch (const StoreError& error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("无法建立备份文件夹")),
                     qPrintable(error.message()));
        }
    }

    // The settings' folder, and the default place beside a file or per server.
    void theSettingsNameTheFolder() {
        BackupSettings settings = loadBackupSettings(*m_deskA);
        // Defaults: 30 backups kept, and an empty folder, which means the default place.
        QCOMPARE(settings.kept, 30);
        QVERIFY(settings.folder.isEmpty());
        const QString folder = backupFolderOf(*m_deskA, settings);
        if (testServer().isEmpty())
            QCOMPARE(folder,
                     QFileInfo(m_address).absoluteDir().filePath(QStringLiteral("backups")));
        else
            QVERIFY2(folder.endsWith(QStringLiteral("/corvanta/backups/localhost-") +
                                     backupBaseName(*m_deskA)),
                     qPrintable(folder));
        // Saved by desk A and read by desk B, so the settings live in the database.
        saveBackupSettings(*m_deskA, {QStringLiteral("/srv/backups"), 7});
        settings = loadBackupSettings(*m_deskB);
        QCOMPARE(settings.folder, QStringLiteral("/srv/backups"));
        QCOMPARE(settings.kept, 7);
        // The refusal text names the rejected value; a valid count gives an empty string.
        QCOMPARE(backupsKeptRefusal(QStringLiteral("0")),
                 QStringLiteral("保留份数必须是从 1 起的整数：0"));
        QVERIFY(backupsKeptRefusal(QStringLiteral("12")).isEmpty());
    }

private:
    QTemporaryDir m_dir;
    QString m_address;
    std::unique_ptr<CardStore> m_deskA;
    std::unique_ptr<CardStore> m_deskB;
    int m_serial = 0;
};

QTEST_MAIN(TestDailyBackup)
#include "test_daily_backup.moc"
