/*
 * Runs the card tool's export, import, backup and restore commands, and checks their output, exit
 * codes, the files they leave behind and the rows they store. initTestCase seeds m_source with one
 * device, one owner and one property card, and most tests read from it. Each test that writes
 * creates its own target with emptyDatabase, which names a server database after the file when the
 * tests run against a server. bytesOf and withoutIds turn files and rows into values that can be
 * compared between two databases.
 */
#include "core/store/tables/card_store.h"
#include "support/card_tool_run.h"
#include "support/file_mode.h"
#include "support/refused_database_options.h"
#include "support/server_database.h"
#include "support/table_rows.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// A file that cannot be opened gives an empty array, so a missing file compares equal to an empty
// one.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the list by value and strips each row's "id", because a copy made by import can assign
// different ids from the source.
QList<Row> withoutIds(QList<Row> rows) {
    for (Row& row : rows)
        row.remove(QStringLiteral("id"));
    return rows;
}

} // namespace

// corvanta-card export, import and backup, on database files and, in the
// server's run, on server databases.
class TestDataCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Database address of the seeded source, set by initTestCase and used by every test that
    // exports or backs up.
    QString m_source;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A new database with its tables: a file in the folder, or on the
    // server's run a database of the server named after the file.
    QString emptyDatabase(const QString& name) {
        // The name "read-only.db" becomes the server database "read_only": chop(3) removes ".db"
        // and '-' becomes '_'. readOnlyDatabaseIsToldInOurWords uses that server name in its ALTER
        // DATABASE.
        QString serverName = name;
        serverName.chop(3);
        serverName.replace(u'-', u'_');
        const QString database = test::emptyDatabase(path(name), serverName);
        CardStore db(database);
        return database;
    }

    // If open fails, QVERIFY returns from this helper only. The failure is recorded, but the
    // calling test goes on running.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_source = emptyDatabase("CardDbase.db");
        CardStore db(m_source);
        addDevice(db, addedDeviceRow("3", "A栋"));
        // The name contains a quote, a comma and double quotes, and the note contains a newline,
        // so export and import must quote fields to round-trip them.
        addOwner(db, fullOwnerRow("12", {{"姓名", "O'Brien, \"小王\""},
                                         {"备注信息", "一\n二"},
                                         {"kzqname2", "A栋"},
                                         {"lc2", QString(40, u'1') + QString(40, u'0')}}));
        addPropertyCard(db, "65001", {{"持卡人姓名", "保安"}, {"注销状态", "1"}});
    }

    // Written to stdout, the export is the CSV itself, starting with a UTF-8 byte order mark.
    // Written to a file, stdout only reports the row count, and the file's bytes must match the
    // stdout export exactly.
    void exportWritesTheSameToAFileOrStandardOutput() {
        const CardToolRun toOutput = runCardTool(m_source, {"export", "owners"});
        QCOMPARE(toOutput.exitCode, 0);
        QVERIFY(toOutput.out.startsWith("\xEF\xBB\xBF卡号,姓名,"));
        QVERIFY(toOutput.out.contains("A栋,1-40,"));

        const CardToolRun toFile = runCardTool(m_source, {"export", "owners", path("owners.csv")});
        QCOMPARE(toFile.exitCode, 0);
        QCOMPARE(toFile.out,
                 QByteArray("exported 1 rows to ") + path("owners.csv").toUtf8() + "\n");
        QCOMPARE(bytesOf(path("owners.csv")), toOutput.out);
    }

    // An export holds names, addresses and telephone numbers: it is its
    // owner's alone, as the database is, also where an open file was before.
    void exportedFileIsItsOwnersAlone() {
        // open.csv is made readable by group and others (0644) before exporting, to check that
        // export also tightens an existing file to 0600.
        QFile earlier(path("open.csv"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        QVERIFY(QFile::setPermissions(path("open.csv"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
        for (const QString& file : {path("new.csv"), path("open.csv")}) {
            QCOMPARE(runCardTool(m_source, {"export", "owners", file}).exitCode, 0);
            QCOMPARE(permissionBits(file), 0600);
        }
    }

    // For each table, exports from the source, imports into a fresh target and expects one row
    // added. The second loop compares the database tables behind them, with ids removed.
    void exportThenImportGivesTheSameRows() {
        const QString target = emptyDatabase("target.db");
        for (const QString table : {"devices", "owners", "property"}) {
            const QString file = path(table + ".csv");
            QCOMPARE(runCardTool(m_source, {"export", table, file}).exitCode, 0);
            const CardToolRun imported = runCardTool(target, {"import", table, file});
            QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
            QCOMPARE(
                imported.out,
                QStringLiteral("imported 1 rows from %1: 1 added, 0 updated\n").arg(file).toUtf8());
        }
        CardStore source(m_source);
        CardStore copy(target);
        for (const QString table : {"controlinfo", "UserIcinfo", "wuyecard"})
            QCOMPARE(withoutIds(copy.rows(table)), withoutIds(source.rows(table)));
    }

    // The engine's own words never reach the operator for the two failures
    // they can act on: a database that can only be read (a file without the
    // write bit, a server database whose transactions are read-only), and
    // another program holding it past the wait.
    void readOnlyDatabaseIsToldInOurWords() {
        // Makes the target read-only, as a file without write permission or a server database
        // whose transactions default to read-only. It then checks that import is refused with the
        // tool's own message and that nothing in the target changes.
        const QString target = emptyDatabase("read-only.db");
        QCOMPARE(runCardTool(m_source, {"export", "devices", path("ro-devices.csv")}).exitCode, 0);
        const bool onServer = !testServer().isEmpty();
        const auto readOnlyOnServer = [&](bool readOnly) {
            detail::onServer(testServer(), [&](QSqlQuery& query) {
                detail::exec(query, QStringLiteral("ALTER DATABASE \"read_only\" %1")
                                        .arg(readOnly ? "SET default_transaction_read_only = on"
                                                      : "RESET default_transaction_read_only"));
            });
        };
        // The guard resets read-only mode on the server even when a check below returns early, so
        // the server database does not stay read-only after this test.
        const auto writable = qScopeGuard([&] {
            if (onServer)
                readOnlyOnServer(false);
        });
        if (onServer)
            readOnlyOnServer(true);
        else
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
        // The raw bytes and the device rows are captured before the refused import, so that the
        // file and its rows can both be compared afterwards.
        const QByteArray before = bytesOf(target);
        const QList<Row> devices = CardStore(target, MissingFile::Refuse).rows("controlinfo");
        const CardToolRun refused =
            runCardTool(target, {"import", "devices", path("ro-devices.csv")});
        QCOMPARE(refused.exitCode, 65);
        const QString named = onServer ? QStringLiteral("数据库 ") + shownDatabaseName(target)
                                       : QStringLiteral("数据库文件 ") + target;
        QCOMPARE(refused.err,
                 QStringLiteral("corvanta-card: %1 是只读的，不能修改。\n").arg(named));
        QVERIFY(bytesOf(target) == before);
        QCOMPARE(CardStore(target, MissingFile::Refuse).rows("controlinfo"), devices);
        // Export must still succeed on the read-only database, because only writing is refused.
        QCOMPARE(runCardTool(target, {"export", "devices"}).exitCode, 0);
    }

    // The import runs from inside holder's transaction, after holder has written a login row, so
    // the database stays held for the whole wait. The import must give up with exit code 65 and
    // the tool's own message.
    void databaseLockedPastTheWaitIsToldInOurWords() {
        const QString target = emptyDatabase("locked.db");
        QCOMPARE(runCardTool(m_source, {"export", "devices", path("lk-devices.csv")}).exitCode, 0);
        CardStore holder(target);
        CardToolRun refused;
        holder.transaction([&] {
            holder.append("login", {{"用户名", "甲"}});
            refused = runCardTool(target, {"import", "devices", path("lk-devices.csv")});
        });
        QCOMPARE(refused.exitCode, 65);
        QCOMPARE(refused.err,
                 QStringLiteral("corvanta-card: 数据库文件 %1 正被另一个程序使用，请稍后再试。\n")
                     .arg(target));
        // holder still counts no devices, so the refused import stored none of the file's rows.
        QCOMPARE(holder.count("controlinfo"), 0);
    }

    void refusedImportIsToldAndStoresNothing() {
        const QString target = emptyDatabase("refused.db");
        QCOMPARE(runCardTool(m_source, {"export", "devices", path("devices.csv")}).exitCode, 0);
        QByteArray file = bytesOf(path("devices.csv"));
        file += "4,B栋,5,1,5,241\r\n";
        writeFile("bad-devices.csv", file);

        const CardToolRun refused =
            runCardTool(target, {"import", "devices", path("bad-devices.csv")});
        QCOMPARE(refused.exitCode, 65);
        QVERIFY2(refused.err.startsWith(
                     "第3行：访客联动等待时间（fkldtime）“241”不是1到240之间的整数\n"),
                 qPrintable(refused.err));
        QVERIFY(refused.err.contains("nothing imported"));
        QCOMPARE(CardStore(target).count("controlinfo"), 0);
    }

    void existingRowsNeedUpdate() {
        const QString target = emptyDatabase("update.db");
        QCOMPARE(runCardTool(m_source, {"export", "property", path("property.csv")}).exitCode, 0);
        QCOMPARE(runCardTool(target, {"import", "property", path("property.csv")}).exitCode, 0);
        // The file changes the name of 65001, which already exists, and adds 65002, which is new.
        writeFile("property2.csv",
                  "\xEF\xBB\xBF卡号,持卡人姓名,持卡人电话,所属部门,注销状态,备注\r\n"
                  "65001,新名,,,0,\r\n65002,乙,,,0,\r\n");

        const CardToolRun refused =
            runCardTool(target, {"import", "property", path("property2.csv")});
        QCOMPARE(refused.exitCode, 65);
        QVERIFY(refused.err.contains("第2行：卡号“65001”已存在"));
        QVERIFY(refused.err.contains("--update"));
        // Without --update the whole file is refused, so even the new 65002 is not added.
        QCOMPARE(CardStore(target).count("wuyecard"), 1);

        const CardToolRun updated =
            runCardTool(target, {"import", "property", path("property2.csv"), "--update"});
        QCOMPARE(updated.exitCode, 0);
        QVERIFY(updated.out.endsWith(": 1 added, 1 updated\n"));
        CardStore db(target);
        QCOMPARE(db.findFirst("wuyecard", "卡号", "65001")->value("持卡人姓名"),
                 QStringLiteral("新名"));
        QCOMPARE(db.count("wuyecard"), 2);
    }

    // An update file is another desk's edit of the rows as they stood when it
    // was saved: a desk's later change of another field stays, one of the same
    // field refuses the row's line and the whole file.
    void updateKeepsTheDesksLaterChangesAndRefusesTheSameField() {
        // Simulates another desk's edit by giving the file a modification time one hour old, then
        // changing rows through the store afterwards. The operator and desk set on the store are
        // the names the refusal message reports.
        const QString target = emptyDatabase("desks.db");
        CardStore desk(target);
        desk.setOperator(QStringLiteral("李工"));
        desk.setDesk(QStringLiteral("门岗"));
        addPropertyCard(desk, "65001", {{"持卡人姓名", "甲"}, {"持卡人电话", "111"}});
        addPropertyCard(desk, "65002", {{"持卡人姓名", "乙"}, {"持卡人电话", "222"}});
        const QByteArray header = "\xEF\xBB\xBF卡号,持卡人姓名,持卡人电话\r\n";
        const auto savedAnHourAgo = [&](const QByteArray& lines) {
            writeFile("desks.csv", header + lines);
            QFile file(path("desks.csv"));
            // The file is opened ReadWrite so that setFileTime can change its modification time.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
        };
        // Against the rows as saved, the file changes the phone of 65001 (111 to 119) and the name
        // of 65002 (乙 to 丙).
        savedAnHourAgo("65001,甲,119\r\n65002,丙,222\r\n");
        // After the file's time, the desk changes the name of 65001, a field the file did not
        // touch, and the name of 65002, the same field the file changed.
        desk.update("wuyecard", "卡号", "65001", {{"持卡人姓名", "甲二"}});
        desk.update("wuyecard", "卡号", "65002", {{"持卡人姓名", "丁"}});

        const CardToolRun refused =
            runCardTool(target, {"import", "property", path("desks.csv"), "--update"});
        QCOMPARE(refused.exitCode, 65);
        QVERIFY2(refused.err.contains("第3行：持卡人姓名在文件保存之后已由 李工 在工作站 门岗 于 "),
                 qPrintable(refused.err));
        QVERIFY2(refused.err.contains("修改，为“丁”，文件中为“丙”"), qPrintable(refused.err));
        QVERIFY(!refused.err.contains("第2行"));
        QCOMPARE(desk.findFirst("wuyecard", "卡号", "65001")->value("持卡人电话"),
                 QStringLiteral("111"));

        // With only the 65001 line in the file, the update applies the file's phone and keeps the
        // desk's later name "甲二".
        savedAnHourAgo("65001,甲,119\r\n");
        const CardToolRun updated =
            runCardTool(target, {"import", "property", path("desks.csv"), "--update"});
        QCOMPARE(updated.exitCode, 0);
        const Row card = *desk.findFirst("wuyecard", "卡号", "65001");
        QCOMPARE(card.value("持卡人姓名"), QStringLiteral("甲二"));
        QCOMPARE(card.value("持卡人电话"), QStringLiteral("119"));
    }

    // A backup must open as a database holding the source's owner. A backup whose target is the
    // source itself must fail with exit code 73 and leave the source's rows in place.
    void backupWritesAUsableCopy() {
        const QString backup = path("nightly.db");
        const CardToolRun backedUp = runCardTool(m_source, {"backup", backup});
        QCOMPARE(backedUp.exitCode, 0);
        CardStore copy(backup);
        QVERIFY(copy.isOpen());
        QCOMPARE(copy.count("UserIcinfo"), 1);
        QCOMPARE(runCardTool(m_source, {"backup", m_source}).exitCode, 73);
        QCOMPARE(CardStore(m_source).count("UserIcinfo"), 1);
    }

    // For a nightly timer: the dated copy goes in, the oldest dated copies go
    // out, and nothing else in the folder is touched.
    void backupKeepsTheNewestDatedCopies() {
        // Dated copies are named after the file's base name when the database is a file, and after
        // the database name on a server.
        const QString folder = path("nightly");
        QDir().mkpath(folder);
        const QString name = readDatabaseAddress(m_source).address.engine == DatabaseEngine::File
                                 ? QFileInfo(m_source).completeBaseName()
                                 : readDatabaseAddress(m_source).address.database;
        // The two older dated copies and notes.txt stand in the folder before the run. With --keep
        // 2, the oldest copy (20200101) must go and notes.txt must stay.
        const QStringList old{name + "-20200101-010101.db", name + "-20200102-010101.db",
                              "notes.txt"};
        for (const QString& file : old) {
            QFile made(QDir(folder).filePath(file));
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        const CardToolRun backedUp = runCardTool(m_source, {"backup", "--keep", "2", folder});
        QCOMPARE(backedUp.exitCode, 0);
        // QDir sorts by name by default, so the kept older copy comes first, the new dated copy
        // second and notes.txt last.
        const QStringList held = QDir(folder).entryList(QDir::Files);
        QCOMPARE(held.size(), 3);
        QCOMPARE(held[0], old[1]);
        QVERIFY(held[1].startsWith(name + u'-'));
        QCOMPARE(held[2], old[2]);
        // The last line of output is the path of the new copy, which must open with the source's
        // one owner.
        QVERIFY(backedUp.out.endsWith(QDir(folder).filePath(held[1]).toUtf8() + '\n'));
        QCOMPARE(CardStore(QDir(folder).filePath(held[1])).count("UserIcinfo"), 1);
    }

    // Restore into a file: the rows become the backup's, and the file's
    // rows before are kept beside the backup, where the tool says.
    void restoreReplacesTheRowsAndKeepsTheOldBesideTheFile() {
        // The target first gets device 9, so that the file kept by restore can be told apart from
        // the backup's rows.
        const QString target = emptyDatabase("target.db");
        {
            CardStore db(target);
            addDevice(db, addedDeviceRow("9", "旧楼"));
        }
        const QList<Row> devicesBefore = CardStore(target).rows("controlinfo");
        QDir().mkpath(path("backups"));
        const QString backup = path("backups/monday.db");
        QCOMPARE(runCardTool(m_source, {"backup", backup}).exitCode, 0);

        const CardToolRun restored = runCardTool(target, {"restore", backup});
        QVERIFY2(restored.exitCode == 0, qPrintable(restored.err));
        const QString out = QString::fromUtf8(restored.out).trimmed();
        // 8 is the length of "kept in ", so kept is the path printed after the last "kept in ".
        const QString kept = out.mid(out.lastIndexOf("kept in ") + 8);
        // The old rows are kept in the backup's folder, under a name starting with
        // "target-before-restore-".
        QCOMPARE(QFileInfo(kept).absolutePath(), path("backups"));
        QVERIFY2(QFileInfo(kept).fileName().startsWith("target-before-restore-"), qPrintable(kept));
        QCOMPARE(CardStore(kept).rows("controlinfo"), devicesBefore);
        const CardStore source(m_source, MissingFile::Refuse);
        const CardStore db(target, MissingFile::Refuse);
        for (const QString table : {"controlinfo", "UserIcinfo", "wuyecard", "config"})
            QCOMPARE(db.rows(table), source.rows(table));
    }

    // An export written over the database or a file the engine keeps beside
    // it would replace the shared file under every program using it.
    void exportOntoTheDatabaseIsRefused_data() {
        // The export target is either the database file itself or the "-wal" file beside it.
        QTest::addColumn<QString>("target");
        QTest::newRow("the database") << "CardDbase.db";
        QTest::newRow("its log") << "CardDbase.db-wal";
    }
    // Skipped on a server, where the database has no file in the folder. Exit code 73 is expected,
    // and the source must still hold its owner.
    void exportOntoTheDatabaseIsRefused() {
        SKIP_ON_SERVER();
        QFETCH(QString, target);
        const CardToolRun exported = runCardTool(m_source, {"export", "owners", path(target)});
        QCOMPARE(exported.exitCode, 73);
        QVERIFY2(exported.err.contains("the card database in use"), qPrintable(exported.err));
        QCOMPARE(CardStore(m_source, MissingFile::Refuse).count("UserIcinfo"), 1);
    }

    // Each row gives a database option and the text its refusal must start with.
    void databaseAddressesItCannotUseAreRefused_data() { addRefusedDatabaseOptionRows(); }
    // Every row must exit with 64 and print nothing to stdout. stderr must start with the expected
    // text and never contain the credential text the rows carry.
    void databaseAddressesItCannotUseAreRefused() {
        QFETCH(QString, database);
        QFETCH(QString, told);
        const CardToolRun refused = runCardTool(database, {"port"});
        QCOMPARE(refused.exitCode, 64);
        QVERIFY2(refused.err.startsWith("corvanta-card: " + told), qPrintable(refused.err));
        QVERIFY(!refused.err.contains("s3cret"));
        QVERIFY(refused.out.isEmpty());
    }

    // 64 is expected for wrong or missing arguments, 66 for a missing input file or database, and
    // 65 for restoring the database onto itself.
    void misuseIsRefused_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("export without a table") << "CardDbase.db" << QStringList{"export"} << 64;
        QTest::newRow("export of an unknown table")
            << "CardDbase.db" << QStringList{"export", "cars"} << 64;
        QTest::newRow("import without a file")
            << "CardDbase.db" << QStringList{"import", "owners"} << 64;
        QTest::newRow("import with an unknown option")
            << "CardDbase.db" << QStringList{"import", "owners", "x.csv", "--force"} << 64;
        QTest::newRow("import of a missing file")
            << "CardDbase.db" << QStringList{"import", "owners", "missing.csv"} << 66;
        QTest::newRow("backup without a file") << "CardDbase.db" << QStringList{"backup"} << 64;
        QTest::newRow("backup keeping none")
            << "CardDbase.db" << QStringList{"backup", "--keep", "0", "nightly"} << 64;
        QTest::newRow("backup keeping no number")
            << "CardDbase.db" << QStringList{"backup", "--keep", "all", "nightly"} << 64;
        QTest::newRow("export from a missing database")
            << "missing.db" << QStringList{"export", "owners"} << 66;
        QTest::newRow("backup of a missing database")
            << "missing.db" << QStringList{"backup", "copy.db"} << 66;
        QTest::newRow("restore without a file") << "CardDbase.db" << QStringList{"restore"} << 64;
        QTest::newRow("restore of a missing file")
            << "CardDbase.db" << QStringList{"restore", "copy.db"} << 66;
        QTest::newRow("restore of the database itself")
            << "CardDbase.db" << QStringList{"restore", "CardDbase.db"} << 65;
        QTest::newRow("restore into a missing database")
            << "missing.db" << QStringList{"restore", "CardDbase.db"} << 66;
    }
    void misuseIsRefused() {
        QFETCH(QString, database);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        // This row names the database as a file, which a server database does not have.
        if (arguments == QStringList{"restore", "CardDbase.db"} && database == u"CardDbase.db")
            SKIP_ON_SERVER(); // a server's database is no file to be named
        // Relative .csv and .db arguments become paths in the temporary folder, so every missing
        // file is looked for there.
        for (QString& argument : arguments)
            if (argument.endsWith(".csv") || argument.endsWith(".db"))
                argument = path(argument);
        // "CardDbase.db" stands for the seeded source in any run, while any other database name is
        // taken as a path in the folder.
        const QString used = database == u"CardDbase.db" ? m_source : path(database);
        QCOMPARE(runCardTool(used, arguments).exitCode, exitCode);
        // No refused command may create missing.db or copy.db as a side effect.
        QVERIFY(!QFile::exists(path("missing.db")));
        QVERIFY(!QFile::exists(path("copy.db")));
    }
};

// QTEST_GUILESS_MAIN creates a Qt application without a GUI, so the tests can run on a machine
// with no display.
QTEST_GUILESS_MAIN(TestDataCli)
#include "test_data_cli.moc"
