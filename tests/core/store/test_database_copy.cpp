/*
 * Checks backups, restores, restore refusals and dated copy names for card databases. `init` gives
 * each test a new database file in one shared temporary folder, numbered by a serial so tests
 * never share files. It also fixes the clock, so the names of the copies a restore keeps can be
 * predicted. The helpers open plain SQLite connections to build files that `CardStore` would never
 * write and to run the engine's integrity check on files. Tests that need the database to be a
 * local file skip when running against a server.
 */
#include "core/base/clock.h"
#include "core/store/tables/card_database_schema.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/database_copy.h"
#include "support/database_files.h"
#include "support/server_database.h"
#include "support/table_rows.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// The owners table; `cardNumbers` and `addOwners` read and write its card number and name columns.
const QString kOwners = QStringLiteral("UserIcinfo");

// Gives an empty array when the file cannot be opened, so a missing file and an empty one read the
// same in before-and-after comparisons.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `QVERIFY` and `QCOMPARE` here only return from this helper, not from the calling test, although
// the failure is still recorded.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Statements on a file through a bare connection, to make files this program
// would never make itself.
void runOn(const QString& path, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "raw");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        db.close();
    }
    // The connection is removed only after the inner block has destroyed its handle, because
    // removing a connection that is still in use makes Qt warn.
    QSqlDatabase::removeDatabase("raw");
}

QString quickCheck(const QString& path) {
    QString verdict;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "check");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // `quick_check` returns the single row "ok" for a sound file; if the statement fails,
            // the error text is returned instead. If the file cannot be opened, the verdict stays
            // empty.
            verdict = query.exec("PRAGMA quick_check") && query.next() ? query.value(0).toString()
                                                                       : query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("check");
    return verdict;
}

// Card numbers in the order `rows` returns them, which the list comparisons rely on.
QStringList cardNumbers(const CardStore& db) {
    QStringList cards;
    for (const Row& row : db.rows(kOwners))
        cards << row.value(QStringLiteral("卡号"));
    return cards;
}

// One transaction per call, so another connection sees all the rows or none of them. Cards run
// from first to first+count-1: first 10 with count 3 gives cards 10, 11 and 12.
void addOwners(CardStore& db, int first, int count) {
    db.transaction([&] {
        for (int card = first; card < first + count; ++card)
            db.append(kOwners, {{"卡号", QString::number(card)},
                                {"姓名", QStringLiteral("业主%1").arg(card)}});
    });
}

} // namespace

class TestDatabaseCopy : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Incremented by each `init`, so every test's files get their own names inside the shared
    // folder.
    int m_serial = 0;
    QString m_path;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A card database file with the given owners, closed again.
    QString cardDatabase(const QString& name, int owners) {
        const QString file = path(name);
        CardStore db(file);
        addOwners(db, 1, owners);
        addDevice(db, "1", name);
        return file;
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        // The clock is fixed so that a restore's dated copy carries a known stamp, which
        // `restoreReplacesEveryTableAndKeepsADatedCopy` spells out.
        m_path = emptyDatabase(path(QStringLiteral("card-%1.db").arg(++m_serial)));
        Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    }
    // Resets the fixed time so it does not carry over into tests that expect the real clock.
    void cleanup() { Clock::reset(); }

    void datedCopySitsBesideTheDatabase() {
        const QDateTime moment(QDate(2026, 12, 12), QTime(19, 5, 1));
        // The time stamp goes before the extension; a path with no extension just gets the stamp
        // appended.
        QCOMPARE(datedCopyPath("/srv/estate/CardDbase.db", moment),
                 QStringLiteral("/srv/estate/CardDbase-20261212-190501.db"));
        QCOMPARE(datedCopyPath("/srv/estate/cards", moment),
                 QStringLiteral("/srv/estate/cards-20261212-190501"));
    }

    // A second connection keeps writing while backups are taken: every backup
    // opens, passes the engine's check and holds a whole prefix of the rows.
    void backupUnderLoadIsConsistent() {
        CardStore db(m_path);
        addOwners(db, 1, 50);
        std::atomic<bool> stop = false;
        std::atomic<int> written = 0;
        QString writerError;
        // The writer opens its own `CardStore` on the same file, acting as a second connection.
        // Store errors are stored as text, because an exception cannot cross the thread boundary.
        std::thread writer([&] {
            CardStore other(m_path);
            try {
                // Blocks of ten start at card*10, from 10000 upward, so they never collide with
                // cards 1 to 50.
                for (int card = 1000; !stop; ++card) {
                    addOwners(other, card * 10, 10);
                    ++written;
                }
            } catch (const StoreError& error) {
                writerError = error.message();
            }
        });
        QStringList backups;
        for (int i = 0; i < 5; ++i) {
            // Wait for the writer to be busy before each backup.
            const int before = written;
            // Waits until at least one more writer transaction has committed, and stops waiting if
            // the writer has failed, so the test cannot hang.
            while (written == before && writerError.isEmpty())
                std::this_thread::yield();
            backups << path(QStringLiteral("backup-%1-%2.db").arg(m_serial).arg(i));
            backupDatabase(db, backups.last());
        }
        stop = true;
        writer.join();
        QCOMPARE(writerError, QString());

        int previous = 0;
        for (const QString& backup : backups) {
            QCOMPARE(quickCheck(backup), QStringLiteral("ok"));
            CardStore copy(backup);
            QVERIFY2(copy.isOpen(), qPrintable(copy.openError()));
            // Whole transactions only: ten rows each after the first fifty,
            // and the change log's row of each, though it is read after them.
            const int owners = copy.count(kOwners);
            // Whole transactions give 50 plus a multiple of ten, for example 80 after three
            // blocks; a torn transaction would leave a remainder.
            QCOMPARE((owners - 50) % 10, 0);
            QCOMPARE(copy.count(QStringLiteral("changelog")), owners);
            // Backups are taken one after another, so a later one never holds fewer rows.
            QVERIFY(owners >= previous);
            previous = owners;
        }
        // Proves at least one of the writer's transactions made it into a backup.
        QVERIFY(previous > 50);
    }

    void backupLeavesOutWhatIsNotCommitted() {
        CardStore db(m_path);
        addOwners(db, 1, 3);
        CardStore otherDesk(m_path);
        const QString backup = path(QStringLiteral("pending-%1.db").arg(m_serial));
        // The backup is taken while the other desk's transaction is still open, so its five rows
        // are uncommitted when the backup runs.
        otherDesk.transaction([&] {
            addOwners(otherDesk, 100, 5);
            backupDatabase(db, backup);
        });
        CardStore copy(backup);
        QCOMPARE(cardNumbers(copy), (QStringList{"1", "2", "3"}));
    }

    void backupReplacesAnEarlierFileAndStaysPrivate() {
        CardStore db(m_path);
        addOwners(db, 1, 2);
        const QString backup = path(QStringLiteral("nightly-%1.db").arg(m_serial));
        // An earlier file with unrelated bytes at the target shows that the backup replaces it
        // rather than failing or appending.
        writeBytes(backup, "yesterday");
        backupDatabase(db, backup);
        QCOMPARE(cardNumbers(CardStore(backup)), (QStringList{"1", "2"}));
        // No group or other read or write permission may be set on the backup.
        QCOMPARE(QFile::permissions(backup) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        // No half-made file is left behind.
        QCOMPARE(
            QDir(m_dir.path()).entryList({QStringLiteral(".nightly*")}, QDir::Hidden | QDir::Files),
            QStringList());
    }

    void backupRefusesTheDatabasesOwnFiles_data() {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("the database") << "";
        QTest::newRow("its log") << "-wal";
        QTest::newRow("its index") << "-shm";
    }
    // Backing up onto the live file, its -wal or its -shm must throw and leave both the rows and
    // the file's integrity as they were. These are file paths, so the test skips on a server.
    void backupRefusesTheDatabasesOwnFiles() {
        SKIP_ON_SERVER();
        QFETCH(QString, suffix);
        CardStore db(m_path);
        addOwners(db, 1, 2);
        QVERIFY_THROWS_EXCEPTION(StoreError, backupDatabase(db, m_path + suffix));
        QCOMPARE(cardNumbers(db), (QStringList{"1", "2"}));
        QCOMPARE(quickCheck(m_path), QStringLiteral("ok"));
    }

    void backupToAMissingFolderFails() {
        CardStore db(m_path);
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 backupDatabase(db, path(QStringLiteral("no/such/folder/b.db"))));
    }

    // Each refused file names what failed, and nothing changes: not the
    // database, not the chosen file, and no copy is made.
    void restoreRefusesUnusableFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "不存在";
        QTest::newRow("empty") << "empty"
                               << "文件是空的";
        QTest::newRow("text") << "text"
                              << "文件不是数据库文件";
        QTest::newRow("foreign database")
            << "foreign"
            << "文件不是卡片数据库（缺少数据表：controlinfo、config、";
        QTest::newRow("a column missing") << "column"
                                          << "文件不是卡片数据库（数据表 wuyecard 缺少字段：备注）";
        QTest::newRow("no configuration") << "config"
                                          << "文件不是卡片数据库（没有系统配置）";
        QTest::newRow("newer schema") << "newer"
                                      << QStringLiteral("文件的数据库版本（%1）比本程序的（%2）新")
                                             .arg(kSchemaVersion + 1)
                                             .arg(kSchemaVersion);
        QTest::newRow("damaged") << "damaged"
                                 << "文件已损坏";
        QTest::newRow("repeated keys") << "repeated"
                                       << "文件中有重复的记录（UserIcinfo 的 卡号 重复：“1”）";
        QTest::newRow("the database itself") << "itself"
                                             << "所选文件就是正在使用的数据库";
    }
    // Builds the candidate for each kind. "missing" builds nothing, and "itself" later uses the
    // live database's own path.
    void restoreRefusesUnusableFiles() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString candidate = path(QStringLiteral("candidate-%1.db").arg(m_serial));
        if (kind == u"empty") {
            writeBytes(candidate, {});
        } else if (kind == u"text") {
            writeBytes(candidate, "卡号,姓名\r\n1,张三\r\n");
        } else if (kind == u"foreign") {
            runOn(candidate, {"CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT)"});
        } else if (kind == u"column") {
            // `cardDatabase` takes a name inside the temporary folder, so only the file name is
            // passed.
            cardDatabase(QFileInfo(candidate).fileName(), 1);
            runOn(candidate, {"ALTER TABLE wuyecard DROP COLUMN \"备注\""});
        } else if (kind == u"config") {
            cardDatabase(QFileInfo(candidate).fileName(), 1);
            runOn(candidate, {"DELETE FROM config"});
        } else if (kind == u"newer") {
            cardDatabase(QFileInfo(candidate).fileName(), 1);
            runOn(candidate, {QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion + 1)});
        } else if (kind == u"damaged") {
            // 2000 owners make the file larger than 64 KiB, so overwriting 16 KiB from offset 32
            // KiB with a filler byte damages pages while leaving the header intact.
            cardDatabase(QFileInfo(candidate).fileName(), 2000);
            QByteArray bytes = bytesOf(candidate);
            QVERIFY(bytes.size() > 64 * 1024);
            bytes.replace(32 * 1024, 16 * 1024, QByteArray(16 * 1024, '\x5A'));
            writeBytes(candidate, bytes);
        } else if (kind == u"repeated") {
            cardDatabase(QFileInfo(candidate).fileName(), 1);
            // Dropping the unique index is what lets a second row with card number "1" be
            // inserted.
            runOn(candidate, {"DROP INDEX IF EXISTS \"UserIcinfo_unique\"",
                              "INSERT INTO UserIcinfo (id, \"卡号\") VALUES (99, '1')"});
        }

        // The skip comes after the candidate is built; the other kinds also run against a server.
        if (kind == u"itself")
            SKIP_ON_SERVER();
        CardStore db(m_path);
        addOwners(db, 1, 3);
        const QString chosen = kind == u"itself" ? m_path : candidate;
        // For "missing", `bytesOf` returns an empty array both before and after, so the comparison
        // still holds.
        const QByteArray chosenBytes = bytesOf(chosen);
        const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::Files);

        // `restoreRefusal` only reports; `restoreDatabase` must then throw a `StoreError` with the
        // same reason.
        QVERIFY2(restoreRefusal(db, chosen).contains(reason),
                 qPrintable(restoreRefusal(db, chosen)));
        try {
            restoreDatabase(db, chosen);
            QFAIL("restored an unusable file");
        } catch (const StoreError& error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
        QCOMPARE(cardNumbers(db), (QStringList{"1", "2", "3"}));
        // The folder's file list is unchanged, so a refused restore leaves no dated copy or
        // partial file behind.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), filesBefore);
        if (kind != u"itself")
            QCOMPARE(bytesOf(chosen), chosenBytes);
    }

    // Opening (the desk and the card tool) and restore accept a file by one
    // check, so a file is refused by both in the same words.
    void openingAndRestoreRefuseAFileInOneWording_data() { addDatabaseFileRows(); }
    // `addDatabaseFileRows` supplies an int `file` column naming each kind of bad file. Opening
    // with `MissingFile::Refuse` must wrap the restore refusal's exact text after the
    // native-separator path.
    void openingAndRestoreRefuseAFileInOneWording() {
        QFETCH(int, file);
        const QString candidate = path(QStringLiteral("candidate-%1.db").arg(m_serial));
        QVERIFY(makeDatabaseFile(DatabaseFile(file), candidate));
        CardStore db(m_path);
        const QString refusal = restoreRefusal(db, candidate);
        QVERIFY(!refusal.isEmpty());
        const CardStore opened(candidate, MissingFile::Refuse);
        QCOMPARE(opened.openError(), QStringLiteral("数据库文件 %1 无法打开：%2。")
                                         .arg(QDir::toNativeSeparators(candidate), refusal));
    }

    // A file's rows before are kept as its dated copy beside it, a server
    // database's beside the restored file.
    void restoreReplacesEveryTableAndKeepsADatedCopy() {
        const QString folder = path(QStringLiteral("restore-%1").arg(m_serial));
        QVERIFY(QDir().mkpath(folder));
        const QString candidate = QDir(folder).filePath(QStringLiteral("candidate.db"));
        // For a file database, the kept copy is the database's path without its extension plus the
        // fixed clock's stamp. For a server database it is placed in the candidate's folder.
        // `restoreDatabase` returns the name with ".db" added.
        const QString kept = testServer().isEmpty()
                                 ? path(QStringLiteral("card-%1-20260304-050607").arg(m_serial))
                                 : QDir(folder).filePath("cards-before-restore-20260304-050607");
        {
            CardStore source(candidate);
            addOwners(source, 500, 4);
            // A changed configuration value shows that the config table is replaced along with the
            // rows.
            source.update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
                          {{"xqno", "777"}});
            addPropertyCard(source, "65010");
        }
        const QByteArray candidateBytes = bytesOf(candidate);

        CardStore db(m_path);
        addOwners(db, 1, 3);
        addDevice(db, "1", "A栋");
        // The other desk opens before the restore, to check that an existing connection sees the
        // new rows.
        CardStore otherDesk(m_path);

        QCOMPARE(restoreDatabase(db, candidate), kept + ".db");
        QCOMPARE(cardNumbers(db), (QStringList{"500", "501", "502", "503"}));
        // The candidate has no devices, so an empty controlinfo shows that tables are replaced,
        // not merged.
        QCOMPARE(db.count(QStringLiteral("controlinfo")), 0);
        QCOMPARE(db.firstRow(QStringLiteral("config"))->value("xqno"), QStringLiteral("777"));
        QCOMPARE(db.count(QStringLiteral("wuyecard")), 1);
        // Another desk on the file sees the restored rows at once.
        QCOMPARE(cardNumbers(otherDesk), (QStringList{"500", "501", "502", "503"}));
        QCOMPARE(bytesOf(candidate), candidateBytes);

        CardStore copy(kept + ".db");
        QVERIFY(copy.isOpen());
        QCOMPARE(cardNumbers(copy), (QStringList{"1", "2", "3"}));
        QCOMPARE(copy.firstRow(QStringLiteral("controlinfo"))->value("ControlName"),
                 QStringLiteral("A栋"));

        // A second restore in the same second keeps its own copy.
        const QString again = restoreDatabase(db, candidate);
        // A second restore with the same stamp gets a "-2" suffix instead of overwriting the first
        // copy.
        QCOMPARE(again, kept + "-2.db");
        QCOMPARE(cardNumbers(CardStore(again)), (QStringList{"500", "501", "502", "503"}));
    }

    void restoreTakesABackupOfAnOlderFileWithEmptyValues() {
        const QString candidate = path(QStringLiteral("older-%1.db").arg(m_serial));
        {
            CardStore source(candidate);
            addOwners(source, 8, 1);
        }
        // Clearing the address column to NULL and setting an early `user_version` imitate an older
        // file; after the restore the NULL reads back as an empty string.
        runOn(candidate, {"UPDATE UserIcinfo SET \"住址\" = NULL", "PRAGMA user_version=1"});
        CardStore db(m_path);
        restoreDatabase(db, candidate);
        QCOMPARE(db.count(kOwners, QStringLiteral("住址"), QString("")), 1);
    }

    // The log tells what happened to cards, which an earlier copy cannot
    // undo: a restore keeps it. A file from before the log restores too, its
    // configuration taking the write check's default.
    void restoreKeepsTheCardLog_data() {
        QTest::addColumn<bool>("secondVersion");
        QTest::newRow("current file") << false;
        QTest::newRow("file from before the log") << true;
    }
    // The live log row with card 12 stays and the file's row with card 99 is not taken. The
    // write-check setting is changed to "0" before the restore and comes back as "1", from the
    // file or, for a second-version file, from the default.
    void restoreKeepsTheCardLog() {
        QFETCH(bool, secondVersion);
        const QString candidate = path(QStringLiteral("logged-%1.db").arg(m_serial));
        if (secondVersion)
            QVERIFY(makeSecondVersionDatabase(candidate));
        else
            CardStore(candidate).append(QStringLiteral("cardlog"), {{"卡号", "99"}});
        CardStore db(m_path);
        db.update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
                  {{"xkjy", "0"}});
        db.append(QStringLiteral("cardlog"), {{"卡号", "12"}, {"命令", "制作业主卡"}});
        QVERIFY2(restoreRefusal(db, candidate).isEmpty(),
                 qPrintable(restoreRefusal(db, candidate)));
        restoreDatabase(db, candidate);
        const QList<Row> log = db.rows(QStringLiteral("cardlog"));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].value("卡号"), QStringLiteral("12"));
        QCOMPARE(db.firstRow(QStringLiteral("config"))->value("xkjy"), QStringLiteral("1"));
    }

    // A database whose logs hold nothing yet (one an estate moves into)
    // takes the file's history with its rows, ids as they were; the change
    // log then tells of the restore.
    void restoreIntoEmptyLogsTakesTheFilesHistory() {
        const QString candidate = path(QStringLiteral("history-%1.db").arg(m_serial));
        {
            CardStore source(candidate);
            addOwners(source, 5, 2);
            source.append(QStringLiteral("cardlog"), {{"卡号", "5"}, {"命令", "制作业主卡"}});
        }
        // Opened after the block above has closed the file, with `Refuse` so that a missing file
        // is not created; its rows are the expected history.
        const CardStore source(candidate, MissingFile::Refuse);
        CardStore db(m_path);
        // The precondition for taking the file's history: the live change log is empty.
        QCOMPARE(db.count(QStringLiteral("changelog")), 0);
        restoreDatabase(db, candidate);
        QCOMPARE(db.rows(QStringLiteral("cardlog")), source.rows(QStringLiteral("cardlog")));
        const QList<Row> history = source.rows(QStringLiteral("changelog"));
        QCOMPARE(history.size(), 2);
        const QList<Row> changes = db.rows(QStringLiteral("changelog"));
        QCOMPARE(changes.mid(0, 2), history);
        // The file's two change-log rows, then one row that records the restore.
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes.last().value(QStringLiteral("操作")), QStringLiteral("恢复"));
    }
};

// Runs without a GUI application; the moc include is needed for the `Q_OBJECT` class defined in
// this file.
QTEST_GUILESS_MAIN(TestDatabaseCopy)
#include "test_database_copy.moc"
