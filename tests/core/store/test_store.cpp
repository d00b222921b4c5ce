/*
 * Exercises CardStore on a fresh database for every test: init() builds a new numbered path
 * through emptyDatabase(), so no test sees another's rows. The tests cover creation with a seeded
 * config row, refusal of missing or newer databases, and upgrades of older file versions. Those
 * older files are built by the make…Database helpers and filled with raw SQL through runOnFile,
 * outside the store. Further tests cover unique keys, lookups by text and by number, row order,
 * transactions, two connections on one database, busy and read-only files, and LoadConfig. Tests
 * marked SKIP_ON_SERVER inspect the SQLite file itself.
 */
#include "core/store/tables/card_database_schema.h"
#include "core/store/tables/card_log_table.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/database_copy.h"
#include "core/store/tables/load_config.h"
#include "support/database_file_watch.h"
#include "support/database_files.h"
#include "support/server_database.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace corvanta;
using namespace corvanta::test;

class TestStore : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        // The pre-incremented counter gives each test its own name, card-1.db, card-2.db and so
        // on, inside the one temporary folder kept for the whole run.
        m_path = emptyDatabase(m_dir.filePath(QStringLiteral("card-%1.db").arg(++m_serial)));
    }

    void newFileGetsEveryTableAndDefaultConfig() {
        CardStore db(m_path);
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        for (const TableSchema& table : cardDatabaseSchema().tables)
            QCOMPARE(db.count(table.name), table.name == QLatin1String("config") ? 1 : 0);
        const Row config = *db.firstRow(QStringLiteral("config"));
        QCOMPARE(config.value("sSec"), QStringLiteral("1"));
        QCOMPARE(config.value("eSec"), QStringLiteral("4"));
        QVERIFY(config.value("ComPort").startsWith(QLatin1String("COM")));
        QVERIFY(!config.value("xqno").isEmpty());
        QVERIFY(!config.value("sysp").isEmpty());
    }

    void existingFileIsOpenedNotOverwritten() {
        {
            // The inner scope destroys this store before the second one opens, so the reopen sees
            // only what was committed and closed.
            CardStore db(m_path);
            db.update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
                      {{"xqno", "258"}});
            db.append(QStringLiteral("controlinfo"), {{"ControlNo", "7"}, {"ControlName", "A栋"}});
        }
        CardStore again(m_path);
        QVERIFY(again.isOpen());
        // Still one config row: opening an existing database must not add a second default row.
        QCOMPARE(again.count(QStringLiteral("config")), 1);
        QCOMPARE(again.firstRow(QStringLiteral("config"))->value("xqno"), QStringLiteral("258"));
        QCOMPARE(again.count(QStringLiteral("controlinfo")), 1);
    }

    void newFileIsReadableByItsOwnerOnly() {
        SKIP_ON_SERVER();
        // Whatever the process allows by default.
        const mode_t previous = ::umask(0);
        // With the mask at zero, the file's mode comes only from what the store asks for; the
        // previous mask is restored right after construction.
        CardStore db(m_path);
        ::umask(previous);
        QVERIFY(db.isOpen());
        // The write makes SQLite create the -wal and -shm companions, so all three files exist
        // when their modes are checked.
        db.append(QStringLiteral("login"), {{"用户名", "甲"}});
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString& file : {m_path, m_path + "-wal", m_path + "-shm"}) {
            QVERIFY2(QFile::exists(file), qPrintable(file));
            // Masking with the group and other bits must leave nothing, so only the owner may read
            // or write each file.
            QCOMPARE(QFile::permissions(file) & others, QFileDevice::Permissions());
        }
    }

    void refusedFileTakesNoWrite() {
        SKIP_ON_SERVER();
        QVERIFY(makeDatabaseFile(DatabaseFile::NewerSchema, m_path));
        // The whole file is kept so that the final check proves a refused open changed not a
        // single byte.
        const QByteArray before = fileBytes(m_path);
        CardStore db(m_path);
        QVERIFY(!db.isOpen());
        // A store that failed to open must throw on writes and raw statements alike, rather than
        // act on the file.
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 db.append(QStringLiteral("SaveUser"), {{"用户名", "admin"}}));
        QVERIFY_THROWS_EXCEPTION(StoreError, db.exec(QStringLiteral("PRAGMA user_version=1")));
        QVERIFY(fileBytes(m_path) == before);
    }

    // The card tool's way: a missing file, or a server database without the
    // card tables, is refused and stays as it was.
    void missingFileIsCreatedOnlyWhenAsked() {
        CardStore db(m_path, MissingFile::Refuse);
        QVERIFY(!db.isOpen());
        // The error names the path, and the file must still not exist afterwards.
        QVERIFY(db.openError().contains(m_path));
        QVERIFY(!QFile::exists(m_path));
        // A second refused open proves the first one left nothing behind that would now let it
        // succeed.
        QVERIFY(!CardStore(m_path, MissingFile::Refuse).isOpen());
    }

    void newerSchemaIsRefused() {
        {
            CardStore db(m_path);
            db.exec(db.engine() == DatabaseEngine::Server
                        ? QStringLiteral("UPDATE \"schema_version\" SET \"version\" = 99")
                        : QStringLiteral("PRAGMA user_version=99"));
        }
        CardStore again(m_path);
        QVERIFY(!again.isOpen());
        // The message carries both versions, the file's 99 and this program's kSchemaVersion.
        QVERIFY2(again.openError().contains(
                     QStringLiteral("数据库版本（99）比本程序的（%1）新").arg(kSchemaVersion)),
                 qPrintable(again.openError()));
    }

    void uniqueKeysAreEnforced_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("user name") << "login"
                                   << "用户名";
        QTest::newRow("owner card") << "UserIcinfo"
                                    << "卡号";
        QTest::newRow("property card") << "wuyecard"
                                       << "卡号";
        QTest::newRow("building name") << "controlinfo"
                                       << "ControlName";
    }
    // For each listed column, a second append of K1 and an update that renames K2 to K1 must both
    // throw DuplicateKeyError. Afterwards exactly two rows are left, and only one of them is K1.
    void uniqueKeysAreEnforced() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        CardStore db(m_path);
        db.append(table, {{column, "K1"}});
        QVERIFY_THROWS_EXCEPTION(DuplicateKeyError, db.append(table, {{column, "K1"}}));
        db.append(table, {{column, "K2"}});
        QVERIFY_THROWS_EXCEPTION(DuplicateKeyError,
                                 db.update(table, column, "K2", {{column, "K1"}}));
        QCOMPARE(db.count(table, column, "K1"), 1);
        QCOMPARE(db.count(table), 2);
    }

    void valuesNeverSetAreEmptyText() {
        CardStore db(m_path);
        // 收费标准 is given a null QString in the first row and left out of the second.
        db.append(QStringLiteral("UserIcinfo"), {{"卡号", "1"}, {"收费标准", QString()}});
        db.append(QStringLiteral("UserIcinfo"), {{"卡号", "2"}, {"kzqname3", "A栋"}});
        db.update(QStringLiteral("UserIcinfo"), QStringLiteral("卡号"), QStringLiteral("2"),
                  {{"kzqname3", QString()}});
        // Both columns count two rows matching empty text, whether the value was omitted, set to a
        // null QString, or updated to one; kzqname3 goes from "A栋" back to empty in the second
        // row.
        QCOMPARE(db.count(QStringLiteral("UserIcinfo"), QStringLiteral("收费标准"), ""), 2);
        QCOMPARE(db.count(QStringLiteral("UserIcinfo"), QStringLiteral("kzqname3"), ""), 2);
    }

    void firstVersionFileIsUpgraded_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("first version") << 1;
        QTest::newRow("no version") << 0;
    }
    // A file of the first version, or of none, gets its unique keys, the card
    // log and the write check, and the NULLs its windows stored become the
    // empty text they stand for.
    void firstVersionFileIsUpgraded() {
        SKIP_ON_SERVER();
        QFETCH(int, version);
        // The version number is written into the file, and 0 stands for a file that carries none.
        QVERIFY(makeFirstVersionDatabase(m_path, version));
        // The NULLs are written straight into the file, past the store, so only the upgrade can
        // turn them into empty text.
        QVERIFY(runOnFile(m_path, {"INSERT INTO UserIcinfo (id, 卡号, 收费标准, kzqname3, lc3) "
                                   "VALUES (1, '12', NULL, NULL, NULL)",
                                   "INSERT INTO login (id, 用户名) VALUES (1, 'admin')"}));
        {
            CardStore db(m_path);
            QVERIFY2(db.isOpen(), qPrintable(db.openError()));
            for (const char* column : {"收费标准", "kzqname3", "lc3"})
                QCOMPARE(db.count(QStringLiteral("UserIcinfo"), QString::fromUtf8(column), ""), 1);
            // The seeded admin and card 12 predate the unique keys, yet once the upgrade has run
            // they block duplicates.
            QVERIFY_THROWS_EXCEPTION(DuplicateKeyError,
                                     db.append(QStringLiteral("login"), {{"用户名", "admin"}}));
            QVERIFY_THROWS_EXCEPTION(DuplicateKeyError,
                                     db.append(QStringLiteral("UserIcinfo"), {{"卡号", "12"}}));
            QCOMPARE(db.firstRow(QStringLiteral("config"))->value("xkjy"), QStringLiteral("1"));
            QCOMPARE(db.count(QStringLiteral("cardlog")), 0);
        }
        QCOMPARE(pragmaOf(m_path, QStringLiteral("PRAGMA user_version")), kSchemaVersion);
    }

    // A file of the second version keeps every row and value, and gets the
    // card log and the write check, on as in a new database.
    void secondVersionFileGetsTheCardLog() {
        SKIP_ON_SERVER();
        QVERIFY(makeSecondVersionDatabase(m_path));
        // Values set before the upgrade must survive it unchanged.
        QVERIFY(runOnFile(m_path, {"UPDATE config SET xqno = '77', sysp = 'ABCDEF'",
                                   "INSERT INTO UserIcinfo (id, 卡号) VALUES (1, '12')"}));
        {
            CardStore db(m_path);
            QVERIFY2(db.isOpen(), qPrintable(db.openError()));
            const Row config = *db.firstRow(QStringLiteral("config"));
            QCOMPARE(config.value("xqno"), QStringLiteral("77"));
            QCOMPARE(config.value("sysp"), QStringLiteral("ABCDEF"));
            QCOMPARE(config.value("xkjy"), QStringLiteral("1"));
            QCOMPARE(db.count(QStringLiteral("UserIcinfo")), 1);
            QCOMPARE(db.count(QStringLiteral("cardlog")), 0);
            // A row appended to the new log in this session is still counted after a reopen, so
            // the table is part of the stored file.
            db.append(QStringLiteral("cardlog"), {{"卡号", "12"}});
        }
        QCOMPARE(pragmaOf(m_path, QStringLiteral("PRAGMA user_version")), kSchemaVersion);
        CardStore again(m_path);
        QCOMPARE(again.count(QStringLiteral("cardlog")), 1);
    }

    // A file of the third version keeps every row of its card log, and its
    // log gets the card serial numbers: none for the rows it had.
    void thirdVersionFileGetsTheCardSerials() {
        SKIP_ON_SERVER();
        QVERIFY(makeThirdVersionDatabase(m_path));
        // Row 2 leaves 校验 out, so the upgrade must also cope with a log row missing that value.
        QVERIFY(runOnFile(m_path, {"INSERT INTO cardlog (id, 时间, 命令, 卡号, 结果, 校验) VALUES "
                                   "(1, '2014-07-28 10:00:00', '制作业主卡', '12', '0', '未校验')",
                                   "INSERT INTO cardlog (id, 时间, 命令, 卡号, 结果) VALUES "
                                   "(2, '2014-07-28 10:01:00', '读卡', '12', '4')",
                                   "INSERT INTO UserIcinfo (id, 卡号) VALUES (1, '12')"}));
        {
            CardStore db(m_path);
            QVERIFY2(db.isOpen(), qPrintable(db.openError()));
            const QList<Row> log = db.rows(QStringLiteral("cardlog"));
            QCOMPARE(log.size(), 2);
            QCOMPARE(log[0].value("命令"), QStringLiteral("制作业主卡"));
            QCOMPARE(log[0].value("校验"), QStringLiteral("未校验"));
            QCOMPARE(log[1].value("结果"), QStringLiteral("4"));
            // Rows that existed before the upgrade get empty text as their serial, not NULL.
            QCOMPARE(log[0].value("卡片序列号"), QString(""));
            QCOMPARE(log[1].value("卡片序列号"), QString(""));
            QCOMPARE(db.count(QStringLiteral("UserIcinfo")), 1);
            db.append(QStringLiteral("cardlog"), {{"卡号", "12"}, {"卡片序列号", "1A2B3C4D"}});
        }
        QCOMPARE(pragmaOf(m_path, QStringLiteral("PRAGMA user_version")), kSchemaVersion);
        CardStore again(m_path);
        // A serial written after the upgrade can be found by equality.
        QCOMPARE(again.count(QStringLiteral("cardlog"), QStringLiteral("卡片序列号"), "1A2B3C4D"),
                 1);
        // The index is looked up by name in sqlite_master, and exactly one must exist.
        QCOMPARE(again
                     .exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                          "'index' AND name = 'cardlog_serial'"))
                     .value(0)
                     .toInt(),
                 1);
    }

    // A file of the fifth version keeps its rows and settings, and gets the
    // login guard and the days of the daily backup with their unique keys,
    // and the daily backup's count in its settings.
    void fifthVersionFileGetsTheGuards() {
        SKIP_ON_SERVER();
        QVERIFY(makeFifthVersionDatabase(m_path));
        QVERIFY(runOnFile(m_path,
                          {"UPDATE config SET xqno = '9'",
                           "INSERT INTO login (id, 用户名, 用户权限) VALUES (1, 'admin', '1')"}));
        CardStore db(m_path);
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        QCOMPARE(pragmaOf(m_path, QStringLiteral("PRAGMA user_version")), kSchemaVersion);
        // Taking value(0) from the list yields an empty Row rather than a crash if config came
        // back empty.
        const Row config = db.rows(QStringLiteral("config")).value(0);
        QCOMPARE(config.value("xqno"), QStringLiteral("9"));
        // Settings columns added by the upgrade start at their defaults: 30 kept backups and an
        // empty folder.
        QCOMPARE(config.value("备份保留份数"), QStringLiteral("30"));
        QCOMPARE(config.value("备份文件夹"), QString(""));
        QCOMPARE(db.rows(QStringLiteral("login")).value(0).value("用户名"),
                 QStringLiteral("admin"));
        // Both unique indexes must exist, so the count is exactly 2.
        QCOMPARE(db.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                        "AND name IN ('loginguard_unique', 'backupday_unique')"))
                     .value(0)
                     .toInt(),
                 2);
    }

    // A file of the fourth version keeps every row of every table, and gets
    // the change log, empty, with its index; its first change is logged.
    void fourthVersionFileGetsTheChangeLog() {
        SKIP_ON_SERVER();
        QVERIFY(makeFourthVersionDatabase(m_path));
        // One row goes into each table, so every table's data is checked to survive the upgrade.
        QVERIFY(runOnFile(
            m_path,
            {"INSERT INTO controlinfo (id, ControlNo, ControlName) VALUES (1, '1', '1 号楼')",
             "INSERT INTO UserIcinfo (id, 卡号, 姓名, kzqname1) VALUES (1, '12', '李四', '1 号楼')",
             "INSERT INTO wuyecard (id, 卡号, 注销状态) VALUES (1, '65001', '1')",
             "INSERT INTO login (id, 用户名, 用户权限) VALUES (1, 'admin', '1')",
             "INSERT INTO cardlog (id, 时间, 命令, 卡号, 卡片序列号) VALUES "
             "(1, '2026-11-01 10:00:00', '制作业主卡', '12', '1A2B3C4D')"}));
        CardStore db(m_path);
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        QCOMPARE(pragmaOf(m_path, QStringLiteral("PRAGMA user_version")), kSchemaVersion);
        QCOMPARE(db.rows(QStringLiteral("controlinfo")).value(0).value("ControlName"),
                 QStringLiteral("1 号楼"));
        QCOMPARE(db.rows(QStringLiteral("UserIcinfo")).value(0).value("kzqname1"),
                 QStringLiteral("1 号楼"));
        QCOMPARE(db.rows(QStringLiteral("wuyecard")).value(0).value("注销状态"),
                 QStringLiteral("1"));
        QCOMPARE(db.rows(QStringLiteral("login")).value(0).value("用户名"),
                 QStringLiteral("admin"));
        QCOMPARE(db.rows(QStringLiteral("cardlog")).value(0).value("卡片序列号"),
                 QStringLiteral("1A2B3C4D"));
        // The change log starts empty: rows that were already there are not logged as changes.
        QCOMPARE(db.count(QStringLiteral("changelog")), 0);
        QCOMPARE(db.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                        "'index' AND name = 'changelog_key'"))
                     .value(0)
                     .toInt(),
                 1);
        // The first change after the upgrade writes one change-log row whose 记录 holds 12, the key
        // of the updated row.
        db.update(QStringLiteral("UserIcinfo"), QStringLiteral("卡号"), QStringLiteral("12"),
                  {{"姓名", "王五"}});
        QCOMPARE(
            db.count(QStringLiteral("changelog"), QStringLiteral("记录"), QStringLiteral("12")), 1);
    }

    // A file of the fifth version keeps its card log, whose rows name no
    // desk; a row written after the upgrade names its desk.
    void fifthVersionFileGetsTheCardLogDesks() {
        SKIP_ON_SERVER();
        QVERIFY(makeFifthVersionDatabase(m_path));
        QVERIFY(runOnFile(m_path, {"INSERT INTO cardlog (id, 时间, 命令, 卡号, 卡片序列号) VALUES "
                                   "(1, '2026-11-01 10:00:00', '制作业主卡', '12', '1A2B3C4D')"}));
        CardStore db(m_path);
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        QCOMPARE(pragmaOf(m_path, QStringLiteral("PRAGMA user_version")), kSchemaVersion);
        // The desk is set before the append, so the new row carries it while the row from before
        // the upgrade keeps empty text.
        db.setDesk(QStringLiteral("前台"));
        appendCardLogRecord(
            db, {"2026-11-02 10:00:00", "admin", "读卡", "业主卡", "12", "", "0", "", "1A2B3C4D"});
        const QList<Row> log = db.rows(QStringLiteral("cardlog"));
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].value("卡片序列号"), QStringLiteral("1A2B3C4D"));
        QCOMPARE(log[0].value("工作站"), QString(""));
        QCOMPARE(log[1].value("工作站"), QStringLiteral("前台"));
    }

    void unreachableFileReportsInsteadOfThrowing() {
        // The folder does not exist, so the open fails: the constructor only records an error, and
        // later calls throw StoreError.
        CardStore db(m_dir.filePath(QStringLiteral("missing/folder/CardDbase.db")));
        QVERIFY(!db.isOpen());
        QVERIFY(!db.openError().isEmpty());
        QVERIFY_THROWS_EXCEPTION(StoreError, db.count(QStringLiteral("login")));
    }

    void valuesRoundTripAndAreFoundByEquality_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien");
        QTest::newRow("quotes") << QStringLiteral("say \"hi\" and 'bye'");
        QTest::newRow("sql") << QStringLiteral("x' OR '1'='1");
        QTest::newRow("chinese") << QStringLiteral("张三丰（物业）");
        // An 80-character value tests that long text is stored whole.
        QTest::newRow("floors") << QStringLiteral("10").repeated(40);
        QTest::newRow("lines") << QStringLiteral("第一行\r\n第二行");
        // With find, "007" is matched as text, unlike findNumber below.
        QTest::newRow("leading zeros") << QStringLiteral("007");
    }
    void valuesRoundTripAndAreFoundByEquality() {
        QFETCH(QString, value);
        CardStore db(m_path);
        // A decoy row with another name shows that find really filters rather than returning every
        // row.
        db.append(QStringLiteral("UserIcinfo"), {{"卡号", "1"}, {"姓名", "other"}});
        db.append(QStringLiteral("UserIcinfo"), {{"卡号", "2"}, {"姓名", value}, {"lc1", value}});
        const QList<Row> found =
            db.find(QStringLiteral("UserIcinfo"), QStringLiteral("姓名"), value);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().value("卡号"), QStringLiteral("2"));
        QCOMPARE(found.first().value("lc1"), value);
        QCOMPARE(db.count(QStringLiteral("UserIcinfo"), QStringLiteral("姓名"), value), 1);
    }

    // A card holds its number, not its text: "7" and "007" are one number.
    void numbersAreFoundWhateverTheirLeadingZeros_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("plain") << "7" << QStringList{"7", "007"};
        // For instance, "0000007" and "007" both stand for the number 7, so the search returns the
        // rows "7" and "007" in the order they were appended.
        QTest::newRow("more zeros than any row") << "0000007" << QStringList{"7", "007"};
        QTest::newRow("zero") << "0" << QStringList{"00", "0"};
        // "70" finds only "70": zeros are stripped only at the front.
        QTest::newRow("trailing zero is a digit") << "70" << QStringList{"70"};
        QTest::newRow("empty is no number") << "" << QStringList{};
        // A search that is not all digits finds nothing, and likewise stored "07a" and " 7" never
        // match 7.
        QTest::newRow("not digits") << "7a" << QStringList{};
        QTest::newRow("nobody's") << "8" << QStringList{};
    }
    void numbersAreFoundWhateverTheirLeadingZeros() {
        QFETCH(QString, number);
        QFETCH(QStringList, found);
        CardStore db(m_path);
        // Card numbers "", "07a" and " 7" are not plain digit strings and never match any number.
        for (const char* cardNo : {"7", "70", "00", "", "007", "07a", "0", " 7"})
            db.append(QStringLiteral("UserIcinfo"), {{"卡号", cardNo}});
        QStringList seen;
        for (const Row& row : db.findNumber(QStringLiteral("UserIcinfo"), "卡号", number))
            seen << row.value("卡号");
        QCOMPARE(seen, found);
    }

    void rowsSharingANumberAreGroupedByNumber() {
        CardStore db(m_path);
        // Only 0/00 and 7/0007 share a number. "070" is 70 and stands alone, and "", "07a" and
        // "7a" belong to no number.
        for (const char* cardNo : {"10", "7", "070", "5", "0007", "07a", "7a", "", "0", "00"})
            db.append(QStringLiteral("wuyecard"), {{"卡号", cardNo}});
        QList<QStringList> groups;
        for (const QList<Row>& group : db.rowsSharingNumber(QStringLiteral("wuyecard"), "卡号")) {
            groups.append(QStringList());
            for (const Row& row : group)
                groups.last() << row.value("卡号");
        }
        // Only numbers held by two or more rows form a group. Rows in a group keep the order they
        // were appended, and the group for 0 comes before the one for 7 even though a 7 was
        // appended first.
        QCOMPARE(groups, (QList<QStringList>{{"0", "00"}, {"7", "0007"}}));
    }

    void tableOrderIsInsertionOrder() {
        CardStore db(m_path);
        const QStringList numbers{"30", "4", "200", "1", "55"};
        for (const QString& number : numbers)
            db.append(QStringLiteral("wuyecard"), {{"卡号", number}});
        // Removing a row from the middle leaves a gap; the later append of 9 goes to the end, not
        // into the removed row's place.
        db.remove(QStringLiteral("wuyecard"), QStringLiteral("卡号"), QStringLiteral("200"));
        db.append(QStringLiteral("wuyecard"), {{"卡号", "9"}});
        QStringList seen;
        for (const Row& row : db.rows(QStringLiteral("wuyecard")))
            seen << row.value("卡号");
        // The order is the order of appending, not numeric or text order: "4" and "1" keep their
        // places.
        QCOMPARE(seen, (QStringList{"30", "4", "1", "55", "9"}));
    }

    void unsetColumnsReadBackAsTheirDefaults() {
        CardStore db(m_path);
        db.append(QStringLiteral("wuyecard"), {{"卡号", "65001"}});
        const Row row = *db.findFirst(QStringLiteral("wuyecard"), QStringLiteral("卡号"),
                                      QStringLiteral("65001"));
        // A column with a default in the schema reads as that default, here "0", when the append
        // never set it.
        QCOMPARE(row.value("注销状态"), QStringLiteral("0"));
        QCOMPARE(row.value("备注"), QString());
    }

    void updateAndDeleteTouchOnlyMatchingRows() {
        CardStore db(m_path);
        db.append(QStringLiteral("controlinfo"), {{"ControlNo", "1"}, {"ControlName", "A"}});
        db.append(QStringLiteral("controlinfo"), {{"ControlNo", "2"}, {"ControlName", "B"}});
        // A remove that matches nothing returns 0 and deletes nothing.
        QCOMPARE(db.remove(QStringLiteral("controlinfo"), QStringLiteral("ControlName"),
                           QStringLiteral("nobody")),
                 0);
        QCOMPARE(db.count(QStringLiteral("controlinfo")), 2);
        // update returns the number of rows it changed, here only the row named B.
        QCOMPARE(db.update(QStringLiteral("controlinfo"), QStringLiteral("ControlName"),
                           QStringLiteral("B"), {{"sxtime", "9"}}),
                 1);
        QCOMPARE(db.findFirst(QStringLiteral("controlinfo"), QStringLiteral("ControlName"),
                              QStringLiteral("A"))
                     ->value("sxtime"),
                 QString());
    }

    void unknownTablesAndColumnsAreRefused() {
        CardStore db(m_path);
        // Table and column names are checked against the card schema, so SQLite's own catalogue is
        // refused as a table.
        QVERIFY_THROWS_EXCEPTION(StoreError, db.count(QStringLiteral("sqlite_master")));
        QVERIFY_THROWS_EXCEPTION(
            StoreError,
            db.find(QStringLiteral("login"), QStringLiteral("x\" OR 1=1 --"), QStringLiteral("a")));
    }

    void failedTransactionStoresNothing() {
        CardStore db(m_path);
        QVERIFY_THROWS_EXCEPTION(StoreError, db.transaction([&] {
            db.append(QStringLiteral("login"), {{"用户名", "a"}});
            // The unknown column throws, the exception leaves the transaction, and the first
            // append is undone along with it.
            db.append(QStringLiteral("login"), {{"no such column", "b"}});
        }));
        QCOMPARE(db.count(QStringLiteral("login")), 0);
    }

    void caughtInnerFailureStillRollsBackTheWhole() {
        CardStore db(m_path);
        QVERIFY_THROWS_EXCEPTION(StoreError, db.transaction([&] {
            db.append(QStringLiteral("login"), {{"用户名", "a"}});
            try {
                // The inner transaction throws and the caller swallows the error. The outer
                // transaction still throws when it ends and stores nothing, so one failure inside
                // spoils the whole.
                db.transaction([&] { throw StoreError(QStringLiteral("inner")); });
            } catch (const StoreError&) {
            }
        }));
        QCOMPARE(db.count(QStringLiteral("login")), 0);
    }

    void twoConnectionsSeeEachOthersCommits() {
        // Two stores on one path act as two separate connections.
        CardStore first(m_path);
        CardStore second(m_path);
        first.append(QStringLiteral("login"), {{"用户名", "甲"}});
        // Each store's commits are visible to the other at once, in both directions.
        QCOMPARE(
            second.count(QStringLiteral("login"), QStringLiteral("用户名"), QStringLiteral("甲")),
            1);
        second.update(QStringLiteral("login"), QStringLiteral("用户名"), QStringLiteral("甲"),
                      {{"用户权限", "1"}});
        QCOMPARE(
            first
                .findFirst(QStringLiteral("login"), QStringLiteral("用户名"), QStringLiteral("甲"))
                ->value("用户权限"),
            QStringLiteral("1"));
    }

    // Locks belong to the process: a check that read the file through a
    // descriptor of its own would end the first connection's locks.
    void secondConnectionLeavesTheFirstOnesLocks() {
        SKIP_ON_SERVER();
        CardStore first(m_path);
        first.append(QStringLiteral("login"), {{"用户名", "甲"}});
        // The watch lists the locks held on the file, so the same list before and after a second
        // open shows the first connection's locks were kept.
        const DatabaseFileWatch watch(m_path);
        if (!watch.works())
            QSKIP("watching a file's locks needs Linux");
        const QStringList locks = watch.locks();
        // After its write, the first connection must still hold a READ lock on the file.
        QVERIFY2(locks.join(u'\n').contains(QStringLiteral("READ")), qPrintable(locks.join(u'\n')));
        QVERIFY(CardStore(m_path).isOpen());
        QCOMPARE(watch.locks().join(u'\n'), locks.join(u'\n'));
    }

    void busyDatabaseIsWaitedForThenReported() {
        CardStore first(m_path);
        CardStore second(m_path);
        QElapsedTimer waited;
        // Inside this transaction the first store holds the write lock until the lambda returns.
        first.transaction([&] {
            first.append(QStringLiteral("login"), {{"用户名", "甲"}});
            // The timer starts just before the blocked write, so the time measured covers the wait
            // before the store gives up.
            waited.start();
            QVERIFY_THROWS_EXCEPTION(StoreError,
                                     second.append(QStringLiteral("login"), {{"用户名", "乙"}}));
        });
        // The store waits at least a second for the lock before it reports failure.
        QVERIFY(waited.elapsed() >= 1000);
        // Once the first store has committed, the second sees its row and can write its own.
        QCOMPARE(second.count(QStringLiteral("login")), 1);
        second.append(QStringLiteral("login"), {{"用户名", "乙"}});
        QCOMPARE(first.count(QStringLiteral("login")), 2);
    }

    // A database this process may not change (its file or its folder) opens
    // for reading only, also for the superuser, who could write it anyway:
    // its rows can be read, and a change is refused in words of our own.
    void readOnlyDatabaseIsReadButNotChanged_data() {
        QTest::addColumn<bool>("folder");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void readOnlyDatabaseIsReadButNotChanged() {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("CardDbase.db"));
        {
            CardStore db(path);
            db.append(QStringLiteral("login"), {{"用户名", "甲"}});
        }
        const QString fixed = folder ? dir.path() : path;
        const QFileDevice::Permissions before = QFile::permissions(fixed);
        // The folder keeps read and search rights, so the file can still be reached and read but
        // nothing new can be created beside it.
        QVERIFY(QFile::setPermissions(fixed, folder ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                    : QFileDevice::ReadOwner));
        // The guard restores the permissions on every exit, even a failed check, so QTemporaryDir
        // can still delete the folder.
        const auto restore = qScopeGuard([&] { QFile::setPermissions(fixed, before); });
        const QByteArray bytes = fileBytes(path);

        {
            CardStore db(path, MissingFile::Refuse);
            QVERIFY2(db.isOpen(), qPrintable(db.openError()));
            // isReadOnly is reported even when the process, such as the superuser's, could write
            // anyway.
            QVERIFY(db.isReadOnly());
            QCOMPARE(db.count(QStringLiteral("login")), 1);
            // Appends and transactions get the same refusal, which names the file.
            const QString refusal = QStringLiteral("数据库文件 %1 是只读的，不能修改。").arg(path);
            try {
                db.append(QStringLiteral("login"), {{"用户名", "乙"}});
                QFAIL("a read-only database took a row");
            } catch (const StoreError& error) {
                QCOMPARE(error.message(), refusal);
            }
            try {
                // A transaction whose body would remove rows is refused with the same message as a
                // single append.
                db.transaction([&] { db.removeAll(QStringLiteral("login")); });
                QFAIL("a read-only database began a transaction");
            } catch (const StoreError& error) {
                QCOMPARE(error.message(), refusal);
            }
        }
        // Neither refused change may touch a byte of the file.
        QVERIFY(fileBytes(path) == bytes);
    }

    void writableDatabaseIsNotReadOnly() {
        CardStore db(m_path);
        QVERIFY(!db.isReadOnly());
        // Opening with MissingFile::Refuse does not by itself make a writable database read-only.
        CardStore again(m_path, MissingFile::Refuse);
        QVERIFY(!again.isReadOnly());
    }

    // Another program holding the write lock past the wait is told as such.
    void lockHeldPastTheWaitIsToldInOurWords() {
        CardStore holder(m_path);
        CardStore waiting(m_path);
        holder.transaction([&] {
            holder.append(QStringLiteral("login"), {{"用户名", "甲"}});
            try {
                // While the holder's transaction is open, this write waits out the busy time and
                // then fails with a message naming the file.
                waiting.append(QStringLiteral("login"), {{"用户名", "乙"}});
                QFAIL("a write went past another program's lock");
            } catch (const StoreError& error) {
                QCOMPARE(
                    error.message(),
                    QStringLiteral("数据库文件 %1 正被另一个程序使用，请稍后再试。").arg(m_path));
            }
        });
    }

    void loadConfigCopiesTheRow() {
        CardStore db(m_path);
        db.update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
                  {{"xqno", "258"},
                   {"ComPort", "COM3"},
                   {"sSec", "2"},
                   {"eSec", "5"},
                   {"sysp", "A1B2C3"}});
        CardSettings info;
        // LoadConfig copies the single config row into CardSettings, field by field.
        LoadConfig(db, info);
        QCOMPARE(info.communityNumber, QStringLiteral("258"));
        // On a server the row's port is no desk's: each desk has its own,
        // and one that set none starts from a new database's.
        QCOMPARE(info.port,
                 testServer().isEmpty() ? QStringLiteral("COM3") : QStringLiteral("COM1"));
        QCOMPARE(info.firstSector, QStringLiteral("2"));
        QCOMPARE(info.lastSector, QStringLiteral("5"));
        QCOMPARE(info.keyCode, QStringLiteral("A1B2C3"));
    }

    void loadConfigWithoutRowLeavesEverythingEmpty() {
        CardStore db(m_path);
        db.removeAll(QStringLiteral("config"));
        CardSettings info;
        // With no config row, every field LoadConfig sets stays empty rather than taking a
        // default.
        LoadConfig(db, info);
        QVERIFY(info.communityNumber.isEmpty() && info.port.isEmpty() && info.keyCode.isEmpty());
        QVERIFY(info.firstSector.isEmpty() && info.lastSector.isEmpty());
        // A later start must not put the defaults back behind the operator's back.
        CardStore again(m_path);
        // Creation seeds config only for a new database, not whenever the table is empty.
        QCOMPARE(again.count(QStringLiteral("config")), 0);
    }

private:
    // One temporary folder for the whole run; init() puts each test's database inside it, and it
    // is removed along with the test object.
    QTemporaryDir m_dir;
    QString m_path;
    // Counts the databases made so far and gives each new path its number.
    int m_serial = 0;
};

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
