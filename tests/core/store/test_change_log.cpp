/*
 * Tests the change log: each change to a record, made through the same rules the desk windows use,
 * must add exactly one log row that carries the table, key, operation, operator, desk, time and
 * field changes. The clock is fixed for the whole class; init rebuilds a small desk before every
 * test, and after that sets the operator and desk names that later rows are checked against. The
 * run helper counts the log rows, performs one command, and leaves that count in m_rowsBefore so
 * that the table-driven test can check the single new row. Other tests check that failed or empty
 * changes write nothing, that no secret reaches the log, that the log can only be appended to and
 * survives a restore, and that the read-back filters choose rows newest first.
 */
#include "core/base/clock.h"
#include "core/desk/account_rules.h"
#include "core/desk/settings_rules.h"
#include "core/records/blacklist_rules.h"
#include "core/records/change_log.h"
#include "core/records/device_rules.h"
#include "core/records/owner_rules.h"
#include "core/records/property_rules.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_database_schema.h"
#include "core/store/tables/database_copy.h"
#include "core/transfer/table_transfer.h"
#include "support/database_files.h"
#include "support/database_fixture.h"

#include <QTest>

using namespace corvanta;

namespace {

// Every command of the desk and the card tool that changes a record.
enum class Command {
    AddDevice,
    ModifyDevice,
    DeleteDevice,
    AddOwner,
    ModifyOwner,
    DeleteOwner,
    AddPropertyCard,
    ModifyPropertyCard,
    DeletePropertyCard,
    AddAccount,
    ChangePassword,
    DeleteAccount,
    Blacklist,
    Cancellation,
    // One log row for a whole file import, with counts, not one row per owner.
    Import,
    // Restoring a backup logs one row with counts per table.
    Restore,
    FactorySettings,
    // Saving the reader port writes a settings row only when no test server is in use.
    PortSetting,
};

// Both passwords are also searched for in the log, so they must be distinctive, non-empty strings.
const QString kPassword = QStringLiteral("s3cret-pass");
const QString kNewPassword = QStringLiteral("n3w-pass");

// The changes in one line: field:before→after, a note in brackets.
QString shown(const QList<FieldChange>& changes) {
    QStringList parts;
    for (const FieldChange& change : changes)
        parts << (change.note.isEmpty() ? QStringLiteral("%1:%2→%3")
                                              .arg(change.field, change.before.value_or(""),
                                                   change.after.value_or(""))
                                        : QStringLiteral("%1:(%2)").arg(change.field, change.note));
    return parts.join(QStringLiteral("; "));
}

// The fields a whole record is logged with: its non-empty values, no secret.
QString wholeRecord(const QString& table, const Row& row, bool added) {
    QList<FieldChange> changes;
    for (const QString& column : cardDatabaseSchema().find(table)->columns) {
        if (row.value(column).isEmpty() || column == u"用户密码" || column == u"tokenHash")
            continue;
        changes << (added ? FieldChange{column, std::nullopt, row.value(column)}
                          : FieldChange{column, row.value(column), std::nullopt});
    }
    return shown(changes);
}

DeviceFields device(const QString& number, const QString& name) {
    DeviceFields fields;
    fields.ControlNo = number;
    fields.ControlName = name;
    return fields;
}

// A complete owner with phone 555 and one building, so that the modify case can show the phone
// changing from 555 to 666.
OwnerFields owner(const QString& cardNo, const QString& name) {
    OwnerFields fields;
    fields.cardNo = cardNo;
    fields.name = name;
    fields.tel = QStringLiteral("555");
    fields.buildings.names[0] = QStringLiteral("1 号楼");
    // The floor text is 80 characters, the first three "1" and the other seventy-seven "0".
    fields.buildings.floors[0] = QString(80, u'0').replace(0, 3, QStringLiteral("111"));
    return fields;
}

} // namespace

class TestChangeLog : public QObject {
    Q_OBJECT

private slots:
    // Every row written while the clock is fixed carries the same time, which the tests compare as
    // text.
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2026, 12, 1), QTime(9, 30, 0))); }
    void cleanupTestCase() { Clock::reset(); }

    // A desk with a device, two owners, a property card and two accounts,
    // entered by the rules the windows use.
    void init() {
        // Each test starts from a new database, so the log holds only the six rows that this setup
        // writes.
        CardStore& db = m_fixture.freshDatabase();
        QCOMPARE(addDevice(db, device("1", "1 号楼")).outcome, DeviceSave::Saved);
        QCOMPARE(addOwner(db, owner("12", "李四")), OwnerSave::Saved);
        QCOMPARE(addOwner(db, owner("13", "王五")), OwnerSave::Saved);
        QCOMPARE(addPropertyCard(db, {"65001", "张三", "777", "保安部", ""}), PropertySave::Saved);
        // Admin has permission "1" and clerk "0"; both share kPassword, which the password test
        // changes for admin.
        Accounts accounts(db);
        accounts.create(QStringLiteral("admin"), kPassword, QStringLiteral("1"));
        accounts.create(QStringLiteral("clerk"), kPassword, QStringLiteral("0"));
        // Operator and desk are set only after the setup rows, so only rows written by the tests
        // are expected to carry admin and 前台一号.
        db.setOperator(QStringLiteral("admin"));
        db.setDesk(QStringLiteral("前台一号"));
    }

    void everyChangeLeavesOneRowWithItsValues_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("operation");
        // "ADDED" and "REMOVED": every value of the record as stored after,
        // or before; FILE stands for the file's path.
        QTest::addColumn<QString>("changes");
        QTest::newRow("device add") << int(Command::AddDevice) << "controlinfo"
                                    << "2 号楼"
                                    << "新增"
                                    << "ADDED";
        // Renumbering device 1 to 3 and setting manualResponse to 9 logs just those two columns;
        // manualResponse is stored as sxtime, whose value was 5.
        QTest::newRow("device modify") << int(Command::ModifyDevice) << "controlinfo"
                                       << "1 号楼"
                                       << "修改"
                                       << "ControlNo:1→3; sxtime:5→9";
        QTest::newRow("device delete") << int(Command::DeleteDevice) << "controlinfo"
                                       << "1 号楼"
                                       << "删除"
                                       << "REMOVED";
        QTest::newRow("owner add") << int(Command::AddOwner) << "UserIcinfo"
                                   << "14"
                                   << "新增"
                                   << "ADDED";
        QTest::newRow("owner modify") << int(Command::ModifyOwner) << "UserIcinfo"
                                      << "12"
                                      << "修改"
                                      << "姓名:李四→赵六; 电话:555→666";
        QTest::newRow("owner delete") << int(Command::DeleteOwner) << "UserIcinfo"
                                      << "12"
                                      << "删除"
                                      << "REMOVED";
        QTest::newRow("property card add") << int(Command::AddPropertyCard) << "wuyecard"
                                           << "65002"
                                           << "新增"
                                           << "ADDED";
        QTest::newRow("property card modify") << int(Command::ModifyPropertyCard) << "wuyecard"
                                              << "65001"
                                              << "修改"
                                              << "持卡人电话:777→888; 所属部门:保安部→工程部";
        QTest::newRow("property card delete") << int(Command::DeletePropertyCard) << "wuyecard"
                                              << "65001"
                                              << "删除"
                                              << "REMOVED";
        QTest::newRow("account add") << int(Command::AddAccount) << "login"
                                     << "guard"
                                     << "新增"
                                     << "用户名:→guard; 用户权限:→0";
        QTest::newRow("password change") << int(Command::ChangePassword) << "login"
                                         << "admin"
                                         << "修改"
                                         << "用户密码:(密码已更改)";
        QTest::newRow("account delete") << int(Command::DeleteAccount) << "login"
                                        << "clerk"
                                        << "删除"
                                        << "用户名:clerk→; 用户权限:0→";
        QTest::newRow("blacklist") << int(Command::Blacklist) << "UserIcinfo"
                                   << "12"
                                   << "修改"
                                   << "注销:1→0";
        QTest::newRow("cancellation") << int(Command::Cancellation) << "wuyecard"
                                      << "65001"
                                      << "修改"
                                      << "注销状态:0→1";
        // The file has owners 12 (renamed), 20, 21 and 13 (unchanged): two added, one modified,
        // and 13 not counted because nothing in it changed.
        QTest::newRow("import") << int(Command::Import) << "UserIcinfo"
                                << ""
                                << "导入"
                                << "文件:→FILE; 新增:→2; 修改:→1";
        // The backup holds the same rows as the live tables, so each table reports as many added
        // as deleted: one device, one config row, two accounts, two owners and one property card.
        QTest::newRow("restore")
            << int(Command::Restore) << ""
            << ""
            << "恢复"
            << "文件:→FILE; controlinfo：新增:→1; controlinfo：删除:→1; config：新增:→1; "
               "config：删除:→1; login：新增:→2; login：删除:→2; UserIcinfo：新增:→2; "
               "UserIcinfo：删除:→2; wuyecard：新增:→1; wuyecard：删除:→1";
        QTest::newRow("factory settings") << int(Command::FactorySettings) << "config"
                                          << ""
                                          << "设置"
                                          << "xqno:1→258; sysp:FFFFFF→A1B2C3";
        // The port logs as a settings change of ComPort, keyed by nothing.
        QTest::newRow("reader port") << int(Command::PortSetting) << "config"
                                     << ""
                                     << "设置"
                                     << "ComPort:COM1→COM3";
    }

    void everyChangeLeavesOneRowWithItsValues() {
        QFETCH(int, command);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, operation);
        QFETCH(QString, changes);
        CardStore& db = m_fixture.db();
        // The record is read before the command because a delete leaves nothing to read
        // afterwards.
        const std::optional<Row> before =
            key.isEmpty() ? std::nullopt : db.findFirst(table, keyColumn(table), key);
        QString file;
        run(Command(command), file);
        // A QCOMPARE that fails inside run() returns only from run(), so the test stops here.
        if (QTest::currentTestFailed())
            return;
        // run() counted the rows after any backup it took, so the backup never counts as the
        // command's row.
        const int rowsBefore = m_rowsBefore;
        const QList<ChangeLogEntry> log = LoadChangeLog(db);
        // When a test server is configured, the port setting must leave the log untouched.
        if (Command(command) == Command::PortSetting && !test::testServer().isEmpty()) {
            // On a server the port is the desk's own, no record of the estate's.
            QCOMPARE(log.size(), rowsBefore);
            return;
        }
        // Exactly one row per command, however many columns or records the command touched.
        QCOMPARE(log.size(), rowsBefore + 1);
        // The log is read newest first, so the command's row comes first.
        const ChangeLogEntry& row = log.first();
        QCOMPARE(row.table, table);
        QCOMPARE(row.key, key);
        QCOMPARE(row.operation, operation);
        QCOMPARE(row.operatorName, QStringLiteral("admin"));
        QCOMPARE(row.desk, QStringLiteral("前台一号"));
        QCOMPARE(row.time, QStringLiteral("2026-12-01 09:30:00"));
        // ADDED is read from the stored record after the command and REMOVED from the copy taken
        // before it, so the expected text follows the schema and not a hand-written list.
        if (changes == u"ADDED")
            changes = wholeRecord(table, *db.findFirst(table, keyColumn(table), key), true);
        else if (changes == u"REMOVED")
            changes = wholeRecord(table, *before, false);
        // FILE becomes the path run() reported, which is the backup path for a restore and the
        // import's file name for an import.
        QCOMPARE(shown(row.changes), changes.replace(QStringLiteral("FILE"), file));
    }

    // A change refused, or failing in the engine, leaves no row: the row is
    // written in the change's transaction and goes with it.
    void failedChangeLeavesNoRow_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("building name taken") << "duplicate by the rules";
        QTest::newRow("card number stored twice") << "duplicate in the engine";
        QTest::newRow("another desk holds the lock") << "lock";
        QTest::newRow("import file with a bad row") << "refused import";
        QTest::newRow("restore from a file that is no database") << "refused restore";
        QTest::newRow("modify that changes nothing") << "no change";
        QTest::newRow("remembered login") << "token only";
    }
    void failedChangeLeavesNoRow() {
        QFETCH(QString, failure);
        CardStore& db = m_fixture.db();
        const int rows = db.count(kChangeLogTable);
        if (failure == u"duplicate by the rules") {
            // Device number 7 is new but the name 1 号楼 is taken, so the rules refuse the add
            // before anything is written.
            QCOMPARE(addDevice(db, device("7", "1 号楼")).outcome, DeviceSave::NameTaken);
        } else if (failure == u"duplicate in the engine") {
            // The overload that takes a row skips the number check, so the duplicate 12 reaches
            // the engine and throws; the log row must go with the failed write.
            QVERIFY_THROWS_EXCEPTION(DuplicateKeyError,
                                     corvanta::addOwner(db, ownerRow(QStringLiteral("12"))));
        } else if (failure == u"lock") {
            // A second store on the same file holds an open transaction with a write, so the
            // modify through db fails with StoreError while the lock is held.
            CardStore other(db.filePath());
            other.transaction([&] {
                other.append(QStringLiteral("charge"), {{"卡号", "99"}});
                OwnerFields changed = *loadOwner(db, QStringLiteral("12"));
                changed.name = QStringLiteral("赵六");
                QVERIFY_THROWS_EXCEPTION(StoreError, modifyOwner(db, changed));
            });
            // The owner still has the old name, so the failed modify wrote neither the record nor
            // the log.
            QCOMPARE(loadOwner(db, QStringLiteral("12"))->name, QStringLiteral("李四"));
        } else if (failure == u"refused import") {
            ImportOptions options;
            options.fileName = QStringLiteral("owners.csv");
            const ImportOutcome outcome = importTable(
                db, TransferTable::Owners, QByteArray("卡号,姓名\r\n20,甲\r\nabc,乙\r\n"), options);
            QVERIFY(!outcome.stored());
        } else if (failure == u"refused restore") {
            const QString path = m_fixture.dir() + QStringLiteral("/notes.db");
            // A text file at the restore path must be rejected before any table is replaced.
            QVERIFY(makeDatabaseFile(DatabaseFile::TextFile, path));
            QVERIFY_THROWS_EXCEPTION(StoreError, restoreDatabase(db, path));
        } else if (failure == u"no change") {
            // Both modifies store the values already held, so they report Saved yet add no row.
            QCOMPARE(modifyDevice(db, device("1", "1 号楼")).outcome, DeviceSave::Saved);
            QCOMPARE(modifyOwner(db, *loadOwner(db, QStringLiteral("12"))), OwnerSave::Saved);
        } else {
            // Remembering a login writes only a token, which is not a logged change.
            Accounts(db).remember(QStringLiteral("admin"), QStringLiteral("1"));
        }
        // Every branch must leave the count exactly as it was at the start.
        QCOMPARE(db.count(kChangeLogTable), rows);
    }

    // Neither a password, its hash, nor the remembered login's token or its
    // hash is ever in the log, whatever changed the accounts.
    void noRowHoldsASecret() {
        CardStore& db = m_fixture.db();
        Accounts accounts(db);
        QCOMPARE(changeOwnPassword(accounts, QStringLiteral("admin"), kPassword, kNewPassword,
                                   kNewPassword),
                 PasswordOutcome::Changed);
        // The token exists only after remember, and the admin row is read afterwards so that it
        // holds the new password hash and the token hash.
        accounts.remember(QStringLiteral("admin"), QStringLiteral("1"));
        const QString token = accounts.remembered()->token;
        const Row admin = *db.findFirst(QStringLiteral("login"), QStringLiteral("用户名"),
                                        QStringLiteral("admin"));
        QCOMPARE(deleteAccount(accounts, QStringLiteral("clerk"), QStringLiteral("admin")),
                 DeleteOutcome::Deleted);
        const QStringList secrets{kPassword, kNewPassword, token, admin.value("用户密码"),
                                  admin.value("tokenHash")};
        // An empty string would be found inside every value, so each secret must be non-empty for
        // the search below to mean anything.
        for (const QString& secret : secrets)
            QVERIFY(!secret.isEmpty());
        const QList<Row> log = db.rows(kChangeLogTable);
        // The desk's six rows, the password and the deletion: none for the token.
        QCOMPARE(log.size(), 8);
        // Every value of every row, including the field-change text, is searched for every secret.
        for (const Row& row : log)
            for (const QString& value : row)
                for (const QString& secret : secrets)
                    QVERIFY2(!value.contains(secret), qPrintable(value));
    }

    // Nothing but the store's own appending writes the log, and a restore
    // keeps it as it is.
    void theLogIsOnlyAppendedTo() {
        CardStore& db = m_fixture.db();
        const QList<Row> log = db.rows(kChangeLogTable);
        QVERIFY(!log.isEmpty());
        // Direct appends, updates, removes and clears on the log table all throw; only the store's
        // own logging writes it.
        QVERIFY_THROWS_EXCEPTION(StoreError, db.append(kChangeLogTable, {{"操作", "新增"}}));
        QVERIFY_THROWS_EXCEPTION(StoreError, db.update(kChangeLogTable, QStringLiteral("id"),
                                                       QStringLiteral("1"), {{"操作员", "x"}}));
        QVERIFY_THROWS_EXCEPTION(
            StoreError, db.remove(kChangeLogTable, QStringLiteral("id"), QStringLiteral("1")));
        QVERIFY_THROWS_EXCEPTION(StoreError, db.removeAll(kChangeLogTable));
        const QString backup = m_fixture.dir() + QStringLiteral("/backup.db");
        // The backup already holds the current log rows; the copy then gets one change of its own
        // by another operator.
        backupDatabase(db, backup);
        {
            // The copy's own log is not brought back: it holds older rows.
            CardStore copy(backup);
            copy.setOperator(QStringLiteral("someone else"));
            corvanta::addDevice(copy, QStringLiteral("8"), QStringLiteral("8 号楼"));
        }
        // The restore must keep the live log and add its own row, not bring back the copy's log
        // with the copy's extra row.
        restoreDatabase(db, backup);
        const QList<Row> after = db.rows(kChangeLogTable);
        // One more row, the restore itself, and the old rows unchanged in front of it in their
        // stored order.
        QCOMPARE(after.size(), log.size() + 1);
        QCOMPARE(after.mid(0, log.size()), log);
    }

    // The log read back under each filter, newest first.
    void filtersChooseTheRows_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("desk");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("keys");
        // Owner rows: the delete on the third day, then the rows at the first-day time, where the
        // later-written add of 12 comes before 13 and the original 12.
        QTest::newRow("table") << "UserIcinfo"
                               << ""
                               << ""
                               << "" << QDate() << QDate() << QStringList{"12", "12", "13", "12"};
        QTest::newRow("key") << ""
                             << "12"
                             << ""
                             << "" << QDate() << QDate() << QStringList{"12", "12", "12"};
        QTest::newRow("operator") << ""
                                  << ""
                                  << "张工"
                                  << "" << QDate() << QDate() << QStringList{"12", "1 号楼"};
        QTest::newRow("desk") << ""
                              << ""
                              << ""
                              << "二号台" << QDate() << QDate() << QStringList{"12"};
        QTest::newRow("dates") << ""
                               << ""
                               << ""
                               << "" << QDate(2026, 12, 2) << QDate(2026, 12, 2)
                               << QStringList{"1 号楼"};
        // Filters combine, so table wuyecard with key 12 matches nothing.
        QTest::newRow("no match") << "wuyecard"
                                  << "12"
                                  << ""
                                  << "" << QDate() << QDate() << QStringList{};
    }
    void filtersChooseTheRows() {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, operatorName);
        QFETCH(QString, desk);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, keys);
        CardStore& db = m_fixture.db();
        // 张工 makes the device change on the second day, still at 前台一号, and the owner delete on the
        // third day at 二号台.
        db.setOperator(QStringLiteral("张工"));
        Clock::setFixed(QDateTime(QDate(2026, 12, 2), QTime(8, 0)));
        QCOMPARE(modifyDevice(db,
                              [] {
                                  DeviceFields fields = device("1", "1 号楼");
                                  fields.manualResponse = 7;
                                  return fields;
                              }())
                     .outcome,
                 DeviceSave::Saved);
        Clock::setFixed(QDateTime(QDate(2026, 12, 3), QTime(8, 0)));
        db.setDesk(QStringLiteral("二号台"));
        QVERIFY(deleteOwner(db, QStringLiteral("12")));
        // The clock goes back to the setup time, so the re-added owner 12 ties with the setup rows
        // and is ordered among them only by when it was written.
        Clock::setFixed(QDateTime(QDate(2026, 12, 1), QTime(9, 30, 0)));
        db.setOperator(QStringLiteral("刘"));
        db.setDesk(QStringLiteral("前台一号"));
        // Owner 12 is added again through the row overload, which gives a third row keyed 12 under
        // operator 刘.
        corvanta::addOwner(db, QStringLiteral("12"));
        QStringList found;
        for (const ChangeLogEntry& entry :
             LoadChangeLog(db, {table, key, operatorName, desk, from, to}))
            found << entry.key;
        QCOMPARE(found, keys);
    }

private:
    // Returns the column whose value a log row uses as its key: devices by name, accounts by user
    // name, owners and property cards by card number.
    static QString keyColumn(const QString& table) {
        if (table == u"controlinfo")
            return QStringLiteral("ControlName");
        if (table == u"login")
            return QStringLiteral("用户名");
        return QStringLiteral("卡号");
    }

    // Runs the command on the desk init made; file: the file it read, if any.
    void run(Command command, QString& file) {
        CardStore& db = m_fixture.db();
        Accounts accounts(db);
        if (command == Command::Restore) {
            file = m_fixture.dir() + QStringLiteral("/backup.db");
            backupDatabase(db, file);
        }
        // Stored for the test, which compares the log size after the command against this count.
        m_rowsBefore = db.count(kChangeLogTable);
        switch (command) {
        case Command::AddDevice:
            QCOMPARE(addDevice(db, device("2", "2 号楼")).outcome, DeviceSave::Saved);
            break;
        case Command::ModifyDevice: {
            DeviceFields fields = device("3", "1 号楼");
            // manualResponse is logged as the sxtime column.
            fields.manualResponse = 9;
            QCOMPARE(modifyDevice(db, fields).outcome, DeviceSave::Saved);
            break;
        }
        case Command::DeleteDevice:
            // Devices are deleted by name, which is also the key their log rows carry.
            QVERIFY(deleteDevice(db, QStringLiteral("1 号楼")));
            break;
        case Command::AddOwner:
            QCOMPARE(addOwner(db, owner("14", "孙七")), OwnerSave::Saved);
            break;
        case Command::ModifyOwner: {
            OwnerFields fields = *loadOwner(db, QStringLiteral("12"));
            fields.name = QStringLiteral("赵六");
            fields.tel = QStringLiteral("666");
            QCOMPARE(modifyOwner(db, fields), OwnerSave::Saved);
            break;
        }
        case Command::DeleteOwner:
            QVERIFY(deleteOwner(db, QStringLiteral("12")));
            break;
        case Command::AddPropertyCard:
            QCOMPARE(addPropertyCard(db, {"65002", "钱八", "999", "工程部", "夜班"}),
                     PropertySave::Saved);
            break;
        case Command::ModifyPropertyCard: {
            const PropertyRow opened = *loadPropertyCard(db, QStringLiteral("65001"));
            PropertyFields fields = opened.fields;
            fields.tel = QStringLiteral("888");
            fields.department = QStringLiteral("工程部");
            QCOMPARE(modifyPropertyCard(db, opened, fields), PropertySave::Saved);
            break;
        }
        case Command::DeletePropertyCard:
            QVERIFY(deletePropertyCard(db, QStringLiteral("65001")));
            break;
        case Command::AddAccount:
            QCOMPARE(createAccount(accounts, QStringLiteral("guard"), kPassword,
                                   QStringLiteral("0"), QString(), QString()),
                     CreateOutcome::Created);
            break;
        case Command::ChangePassword:
            QCOMPARE(changeOwnPassword(accounts, QStringLiteral("admin"), kPassword, kNewPassword,
                                       kNewPassword),
                     PasswordOutcome::Changed);
            break;
        case Command::DeleteAccount:
            QCOMPARE(deleteAccount(accounts, QStringLiteral("admin"), QStringLiteral("clerk")),
                     DeleteOutcome::Deleted);
            break;
        case Command::Blacklist:
            // Owner 13 stays in service: only the owner whose state changes is logged.
            storeBlacklistStates(db, {QStringLiteral("13")}, {QStringLiteral("12")});
            break;
        case Command::Cancellation:
            storePropertyCancellation(db, {}, {QStringLiteral("65001")});
            break;
        case Command::Import: {
            ImportOptions options;
            options.updateExisting = true;
            // The file name is handed back through file, so the expected FILE text matches what
            // the import logged.
            options.fileName = file = QStringLiteral("/tmp/业主.csv");
            const ImportOutcome outcome = importTable(
                db, TransferTable::Owners,
                QByteArray("卡号,姓名,kzqname1,lc1\r\n12,李四改,1 号楼,1-3\r\n20,甲,1 号楼,1\r\n"
                           "21,乙,1 号楼,2\r\n13,王五,1 号楼,1-3\r\n"),
                options);
            // On failure the import's report is printed to show which row was refused.
            QVERIFY2(outcome.stored(), qPrintable(outcome.report()));
            break;
        }
        case Command::Restore:
            restoreDatabase(db, file);
            break;
        case Command::FactorySettings: {
            // The community number and key code are stored as xqno and sysp, which the expected
            // text names.
            FactorySettings settings = *loadFactorySettings(db);
            settings.communityNumber = QStringLiteral("258");
            settings.keyCode = QStringLiteral("A1B2C3");
            storeFactorySettings(db, settings);
            break;
        }
        case Command::PortSetting:
            savePortName(db, QStringLiteral("COM3"));
            break;
        }
    }

    DatabaseFixture m_fixture;
    // Written by run() and read by the table-driven test; it is zero until run() has been called.
    int m_rowsBefore = 0;
};

QTEST_GUILESS_MAIN(TestChangeLog)
#include "test_change_log.moc"
