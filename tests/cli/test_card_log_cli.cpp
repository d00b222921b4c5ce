/*
 * Tests for the corvanta-card tool's log, changes, expiring and import commands, and for the
 * card-log row its write and read commands leave, run against reader-sim. Before every test run,
 * init builds a fresh temporary folder and database with community number 258, sectors 2 to 5 and
 * port COM2. runCard sets USER to tester, so every row the tool writes names kToolOperator.
 * Expected output is built with the library's own helpers (CardLogCaptions, CardLogFields,
 * ChangeLogLineCaptions), then compared with what the tool prints or stores. Changes get fixed
 * times through Clock::setFixed, which must be reset afterwards.
 */
#include "core/base/clock.h"
#include "core/cards/property_card.h"
#include "core/desk/settings_rules.h"
#include "core/records/card_log.h"
#include "core/records/change_log.h"
#include "core/store/tables/card_store.h"
#include "core/transfer/csv.h"
#include "support/card_tool_run.h"
#include "support/reader_sim_process.h"
#include "support/server_database.h"

#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// The operator the tool records when runCard has set USER to tester.
const QString kToolOperator = QStringLiteral("tester（命令行）");

// Joins fields the way the tool prints a line; a field that holds a tab would add a column, which
// is why expected operator names have their tab replaced.
QString tabbed(const QStringList& fields) {
    return fields.join(u'\t');
}

// A log over a few days, oldest first; one operator name holds a tab.
const QList<CardLogEntry>& sampleLog() {
    // Built once and kept in order, so a row number n means entry n - 1. The first two entries sit
    // one second apart, on each side of midnight, to test where --since draws the day line. The
    // third entry's operator holds a tab.
    static const QList<CardLogEntry> entries{
        {"2014-07-28 23:59:59", "admin", "制作业主卡", "业主卡", "1234", "", "0", "校验通过"},
        {"2014-07-29 00:00:00", "O'Brien", "读卡", "业主卡", "1234", "", "0", ""},
        {"2014-07-30 12:00:00", "a\tb", "制作设置卡", "设置卡", "65534", "12", "4", "未校验"},
    };
    return entries;
}

// Dates Qt's own ISO reading would take, each for some day.
void addLooseDateRows() {
    // Each of these strings names a day, yet the tool must refuse it as a usage error; the log and
    // changes tests share these rows.
    for (const char* loose : {"2014-07-29T10:00", "2014-07-29 ", "2014-07-29x", " 2014-07-29",
                              "+2014-07-29", "2014-7-29", "20140729", "2014/07/29"})
        QTest::newRow(qPrintable(QStringLiteral("loose date “%1”").arg(QLatin1String(loose))))
            << QStringList{"--since", QLatin1String(loose)};
}

} // namespace

// corvanta-card log, and the rows its card commands leave, against reader-sim.
class TestCardLogCli : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // m_dir and m_database are replaced by init before every run, data rows included, so rows
    // appended in one run never show up in the next.
    QString m_database;
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // The operator the tool logs comes from USER.
    CardToolRun runCard(const QStringList& arguments) {
        // Starts from the real environment and overrides only USER, so the logged operator does
        // not depend on who runs the tests.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("USER"), QStringLiteral("tester"));
        // A server database stands beside no folder: its run names the port folder.
        const QStringList ports =
            testServer().isEmpty() ? QStringList{} : QStringList{"--ports", path("ports")};
        // The port folder goes before the command's own arguments.
        return runCardTool(m_database, ports + arguments, {}, environment);
    }

    // Opens the database on each call, so it sees the rows the tool process has stored; the tests
    // read first() as the newest row.
    QList<CardLogEntry> log() const {
        CardStore db(m_database);
        return LoadCardLog(db);
    }

    // The encoder's property card 65001, as the tool reads an image file.
    QString propertyImageFile() const {
        // Only the community number is set, and it matches the xqno that init stores, so the tool
        // takes this card as one of its own.
        CardSettings info;
        info.communityNumber = QStringLiteral("258");
        const CardImage image = BuildPropertyImage(info, QStringLiteral("65001"));
        QFile file(path("image.txt"));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // Writes kEncodedSlots lines, one image slot per line; if the file cannot be opened, the
        // path returned is empty.
        for (int slot = 0; slot < kEncodedSlots; ++slot)
            file.write(image[slot].toUtf8() + '\n');
        return file.fileName();
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_database = emptyDatabase(path("CardDbase.db"), "card_log_cli");
        CardStore db(m_database);
        QVERIFY(db.isOpen());
        // Sector range 2 to 5 and community 258 match the image that propertyImageFile builds.
        db.update("config", "id", "1", {{"xqno", "258"}, {"sSec", "2"}, {"eSec", "5"}});
        savePortName(db, "COM2");
    }

    // The captions, then the rows, newest first, one line each; --since keeps
    // the rows of that day and after.
    void logPrintsTheRows_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<int>>("rows"); // sample numbers, 1 the oldest
        QTest::newRow("whole log") << QStringList() << QList<int>{3, 2, 1};
        // The first sample entry is at 23:59:59 on the 28th, so it drops out and entries 3 and 2
        // stay.
        QTest::newRow("since a day, from its start")
            << QStringList{"--since", "2014-07-29"} << QList<int>{3, 2};
        QTest::newRow("since the last day")
            << QStringList{"--since", "2014-07-30"} << QList<int>{3};
        // Nothing is on or after that day, so only the caption line is printed.
        QTest::newRow("since after the log")
            << QStringList{"--since", "2014-07-31"} << QList<int>{};
    }
    void logPrintsTheRows() {
        QFETCH(QStringList, arguments);
        QFETCH(QList<int>, rows);
        {
            CardStore db(m_database);
            // The desk is set before appending, so every stored entry carries 前台; the expected
            // entries get the same desk below.
            db.setDesk(QStringLiteral("前台"));
            for (const CardLogEntry& entry : sampleLog())
                AppendCardLog(db, entry);
        }
        const CardToolRun run = runCard(QStringList{"log"} + arguments);
        QCOMPARE(run.exitCode, 0);
        QStringList expected{tabbed(CardLogCaptions())};
        for (const int row : rows) {
            CardLogEntry entry = sampleLog()[row - 1];
            entry.desk = QStringLiteral("前台");
            QStringList fields = CardLogFields(entry);
            // Field 1 is the operator; the tool prints a tab in it as a space, so "a\tb" becomes
            // "a b". For the other rows this changes nothing.
            fields[1].replace(u'\t', u' ');
            expected << tabbed(fields);
        }
        QCOMPARE(run.lines(), expected);
    }

    void badLogArgumentsAreUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no such month") << QStringList{"--since", "2014-13-01"};
        QTest::newRow("not a date") << QStringList{"--since", "yesterday"};
        addLooseDateRows();
        QTest::newRow("date missing") << QStringList{"--since"};
        QTest::newRow("one too many") << QStringList{"--since", "2014-07-29", "2014-07-30"};
        QTest::newRow("unknown word") << QStringList{"all"};
    }
    void badLogArgumentsAreUsageErrors() {
        QFETCH(QStringList, arguments);
        const CardToolRun run = runCard(QStringList{"log"} + arguments);
        QCOMPARE(run.exitCode, 64);
        // No output at all, not even the captions: a refused argument stops the tool before it
        // prints anything.
        QCOMPARE(run.lines(), QStringList());
        QVERIFY(!run.err.isEmpty());
    }

    // changes: the captions, then the change log's rows, newest first; --since
    // keeps the rows of that day and after, --key those of one record.
    void changesPrintsTheRows_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("rows"); // key and operation of each row
        QTest::newRow("whole log") << QStringList() << QStringList{"12 修改", "13 新增", "12 新增"};
        QTest::newRow("since a day")
            << QStringList{"--since", "2014-07-29"} << QStringList{"12 修改", "13 新增"};
        QTest::newRow("one record")
            << QStringList{"--key", "12"} << QStringList{"12 修改", "12 新增"};
        QTest::newRow("both") << QStringList{"--key", "12", "--since", "2014-07-29"}
                              << QStringList{"12 修改"};
        QTest::newRow("no such record") << QStringList{"--key", "99"} << QStringList{};
    }
    void changesPrintsTheRows() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, rows);
        // A database of its own: init's settings are a change too.
        const QString changes = emptyDatabase(path("changes.db"), "card_log_changes");
        {
            CardStore db(changes);
            // An operator with a tab, to check that each printed field stays in its own column.
            db.setOperator(QStringLiteral("a\tb"));
            // The store stamps changes with this clock. Card 12 is added at 23:59:59 on the 28th;
            // the other two changes fall at midnight on the 29th, so --since 2014-07-29 keeps only
            // "13 新增" and "12 修改".
            Clock::setFixed(QDateTime(QDate(2014, 7, 28), QTime(23, 59, 59)));
            db.append("UserIcinfo", {{"卡号", "12"}, {"姓名", "李四"}});
            Clock::setFixed(QDateTime(QDate(2014, 7, 29), QTime(0, 0)));
            db.append("UserIcinfo", {{"卡号", "13"}, {"姓名", "王五"}});
            db.update("UserIcinfo", "卡号", "12", {{"姓名", "赵六"}});
            // Resets the clock so that later stores and tests use the real time again.
            Clock::reset();
        }
        // Runs against this test's own database, without USER or --ports.
        const CardToolRun run = runCardTool(changes, QStringList{"changes"} + arguments);
        QCOMPARE(run.exitCode, 0);
        QStringList lines = run.lines();
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.takeFirst(), tabbed(ChangeLogLineCaptions()));
        // One line per changed field: an entry's lines follow one another.
        QStringList found;
        for (const QString& line : std::as_const(lines)) {
            const QStringList fields = line.split(u'\t');
            QCOMPARE(fields.size(), ChangeLogLineCaptions().size());
            QCOMPARE(fields[1], QStringLiteral("a b"));
            QCOMPARE(fields[3], QStringLiteral("业主"));
            // Consecutive lines with the same key and operation belong to one entry and count
            // once. For example, the two fields of card 12's insertion give two "12 新增" lines but
            // only one found item.
            if (found.isEmpty() || found.last() != fields[4] + u' ' + fields[5])
                found << fields[4] + u' ' + fields[5];
        }
        QCOMPARE(found, rows);
        // When the update is listed, its first line from field 6 on gives the field caption, the
        // value before and the value after.
        if (!rows.isEmpty() && rows.first() == u"12 修改")
            QCOMPARE(lines.first().split(u'\t').mid(6), QStringList({"业主姓名", "李四", "赵六"}));
    }

    // The owners whose cards expire within the days, soonest first, then the
    // expired ones, as CSV in the export's form; without the limit, never.
    void expiringPrintsTheOwners_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("cardNumbers");
        // Card 13 (1 day) comes before 12 (3 days). Card 14 (40 days) is left out, and card 15,
        // expired two days ago, comes last. Cards 16 and 17, whose limit types are 10 and 00,
        // never appear even though they expire tomorrow.
        QTest::newRow("30 days unless told") << QStringList() << QStringList{"13", "12", "15"};
        QTest::newRow("50 days") << QStringList{"--days", "50"}
                                 << QStringList{"13", "12", "14", "15"};
        // Nothing expires within zero days, so only the expired card 15 is listed.
        QTest::newRow("today only") << QStringList{"--days", "0"} << QStringList{"15"};
    }
    void expiringPrintsTheOwners() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, cardNumbers);
        // Expiry dates are set relative to today, so the test gives the same result on any day it
        // runs.
        const QDate today = QDate::currentDate();
        const auto owner = [&](const QString& cardNo, const QString& limit, int days) {
            return Row{{"卡号", cardNo},
                       {"姓名", "业主" + cardNo},
                       {"限制类型", limit},
                       {"有效日期", today.addDays(days).toString("yyyy/MM/dd")}};
        };
        {
            CardStore db(m_database);
            db.append("UserIcinfo", owner("12", "01", 3));
            db.append("UserIcinfo", owner("13", "11", 1));
            db.append("UserIcinfo", owner("14", "01", 40));
            db.append("UserIcinfo", owner("15", "01", -2));
            db.append("UserIcinfo", owner("16", "10", 1));
            db.append("UserIcinfo", owner("17", "00", 1));
        }
        const CardToolRun run = runCard(QStringList{"expiring"} + arguments);
        QCOMPARE(run.exitCode, 0);
        // The output is decoded as UTF-8 and parsed as CSV; the first record is the header.
        const CsvParse parsed = parseCsv(decodeUtf8(run.out).text);
        QCOMPARE(parsed.error, QString());
        QVERIFY(!parsed.records.isEmpty());
        QCOMPARE(parsed.records.first().fields,
                 (QStringList{"卡号", "姓名", "电话", "住址", "有效日期", "剩余天数"}));
        QStringList found;
        for (const CsvRecord& record : parsed.records.mid(1))
            found << record.fields.value(0);
        QCOMPARE(found, cardNumbers);
        // The last record is card 15. Its remaining-days column reads 已过期 instead of a number.
        const QStringList expired = parsed.records.last().fields;
        QCOMPARE(expired.value(4), today.addDays(-2).toString("yyyy/MM/dd"));
        QCOMPARE(expired.value(5), QStringLiteral("已过期"));
    }

    void badExpiringArgumentsAreUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("not a number") << QStringList{"--days", "month"};
        // --days takes only a non-negative whole number.
        QTest::newRow("negative") << QStringList{"--days", "-1"};
        QTest::newRow("days missing") << QStringList{"--days"};
        QTest::newRow("unknown word") << QStringList{"all"};
    }
    void badExpiringArgumentsAreUsageErrors() {
        QFETCH(QStringList, arguments);
        const CardToolRun run = runCard(QStringList{"expiring"} + arguments);
        QCOMPARE(run.exitCode, 64);
        QVERIFY(!run.err.isEmpty());
    }

    void badChangesArgumentsAreUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("not a date") << QStringList{"--since", "yesterday"};
        addLooseDateRows();
        QTest::newRow("key missing") << QStringList{"--key"};
        QTest::newRow("unknown word") << QStringList{"all"};
        QTest::newRow("unknown option") << QStringList{"--table", "UserIcinfo"};
    }
    void badChangesArgumentsAreUsageErrors() {
        QFETCH(QStringList, arguments);
        const CardToolRun run = runCard(QStringList{"changes"} + arguments);
        QCOMPARE(run.exitCode, 64);
        QCOMPARE(run.lines(), QStringList());
        QVERIFY(!run.err.isEmpty());
    }

    // The tool's own changes name its user as the card log does, and the desk
    // --desk gives, else the host name.
    void toolChangesNameItsOperatorAndDesk_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("desk");
        QTest::newRow("--desk") << QStringList{"--desk", "后台"} << "后台";
        // Without --desk, the tool records the machine's host name as its desk.
        QTest::newRow("host name") << QStringList() << QSysInfo::machineHostName();
    }
    void toolChangesNameItsOperatorAndDesk() {
        QFETCH(QStringList, options);
        QFETCH(QString, desk);
        QFile file(path("业主.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One owner row, with CRLF line ends, whose controller name is the name of the controller
        // added below.
        file.write("卡号,姓名,kzqname1,lc1\r\n12,李四,1 号楼,1-3\r\n");
        file.close();
        {
            CardStore db(m_database);
            db.append("controlinfo", {{"ControlNo", "1"}, {"ControlName", "1 号楼"}});
        }
        // The options go before the command, as the tool reads them.
        const CardToolRun run = runCard(options + QStringList{"import", "owners", file.fileName()});
        QCOMPARE(run.exitCode, 0);
        CardStore db(m_database);
        const QList<ChangeLogEntry> log = LoadChangeLog(db);
        QVERIFY(!log.isEmpty());
        // The newest change-log entry is the import itself; its first change records the imported
        // file's path as the value after.
        QCOMPARE(log.first().operation, QStringLiteral("导入"));
        QCOMPARE(log.first().operatorName, kToolOperator);
        QCOMPARE(log.first().desk, desk);
        QCOMPARE(log.first().changes.value(0).after, std::optional(file.fileName()));
    }

    // write and read leave one row each that reached the port, whatever the
    // card said; the row names the card, the tool's user and the check.
    void cardCommandsLeaveOneRow_data() {
        QTest::addColumn<QStringList>("arguments");
        // An empty row means the tool must add no log row at all.
        QTest::addColumn<QStringList>("reader"); // "none": no reader at all
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("row"); // command, type, number, device, result, check
        const QStringList write{"write", "IMAGE"};
        const QStringList verified{"write", "IMAGE", "--verify"};
        QTest::newRow("write") << write << QStringList() << 0
                               << QStringList{"命令行写卡", "物业卡", "65001", "", "0", "校验通过"};
        QTest::newRow("write, not verified")
            << QStringList{"write", "IMAGE", "--no-verify"} << QStringList() << 0
            << QStringList{"命令行写卡", "物业卡", "65001", "", "0", "未校验"};
        QTest::newRow("write, verified")
            << verified << QStringList() << 0
            << QStringList{"命令行写卡", "物业卡", "65001", "", "0", "校验通过"};
        // Flipping a bit of block 9 makes the read-back differ, so the tool exits 8 and records
        // the failed check.
        QTest::newRow("write, verify fails")
            << verified << QStringList{"--flip-on-write", "9"} << 8
            << QStringList{"命令行写卡", "物业卡", "65001", "", "0", "校验失败：读回内容不一致"};
        // No reader-sim is started, so the port cannot be opened. The tool exits 1 but still
        // records a row with result 1.
        QTest::newRow("write, no reader")
            << verified << QStringList{"none"} << 1
            << QStringList{"命令行写卡", "物业卡", "65001", "", "1", "未校验"};
        QTest::newRow("write, no card")
            << write << QStringList{"--no-card"} << 2
            << QStringList{"命令行写卡", "物业卡", "65001", "", "2", "未校验"};
        QTest::newRow("read") << QStringList{"read"} << QStringList() << 0
                              << QStringList{"命令行读卡", "物业卡", "65001", "", "0", ""};
        QTest::newRow("read, failing block")
            << QStringList{"read"} << QStringList{"--fail-block", "9"} << 4
            << QStringList{"命令行读卡", "物业卡", "65001", "", "4", ""};
        // No card answered, so the type and number are left empty.
        QTest::newRow("read, no card") << QStringList{"read"} << QStringList{"--no-card"} << 2
                                       << QStringList{"命令行读卡", "", "", "", "2", ""};
        // Stopped before the port: no row.
        QTest::newRow("write, no image file")
            << QStringList{"write", "no-such-image.txt"} << QStringList() << 65 << QStringList();
    }
    void cardCommandsLeaveOneRow() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, reader);
        QFETCH(int, exitCode);
        QFETCH(QStringList, row);
        const QString image = propertyImageFile();
        {
            // The card on the reader is the property card, for the read.
            ReaderSimProcess sim(path("ports"), 2, path("card.mfd"));
            QVERIFY(sim.isReady());
            // Putting the property card on the simulated card also leaves one row, so before holds
            // exactly one entry.
            QCOMPARE(runCard({"write", image}).exitCode, 0);
        }
        const QList<CardLogEntry> before = log();
        QCOMPARE(before.size(), 1);

        // Held in a pointer so that the "none" rows run with no reader at all; the simulator lives
        // until the function ends.
        std::unique_ptr<ReaderSimProcess> sim;
        if (reader != QStringList{"none"}) {
            sim = std::make_unique<ReaderSimProcess>(path("ports"), 2, path("card.mfd"), reader);
            QVERIFY(sim->isReady());
        }
        // Puts the image file's path in place of the IMAGE placeholder.
        arguments.replaceInStrings(QStringLiteral("IMAGE"), image);
        // The log stores whole seconds, so one second is taken off. For example, a start at
        // 10:00:00.700 is logged as 10:00:00, which would fall before started without the
        // subtraction.
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        const CardToolRun run = runCard(arguments);
        const QDateTime ended = QDateTime::currentDateTime();
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.lines().join('\n') + run.err));

        const QList<CardLogEntry> after = log();
        QCOMPARE(after.size(), before.size() + (row.isEmpty() ? 0 : 1));
        if (row.isEmpty())
            return;
        const CardLogEntry& entry = after.first();
        const QDateTime time =
            QDateTime::fromString(entry.time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(time >= started && time <= ended, qPrintable(entry.time));
        QCOMPARE(entry.operatorName, kToolOperator);
        // The log fields are compared from the third field on; the time and operator fields are
        // checked above.
        QCOMPARE(CardLogFields(entry).mid(2, row.size()), row);
        // The card that answered is named by its serial number, the row by
        // the tool's desk.
        const bool cardAnswered = row[4] != u"1" && row[4] != u"2";
        QCOMPARE(entry.serial, cardAnswered ? QStringLiteral("1A2B3C4D") : QString());
        // runCard passes no --desk, so the row names the host.
        QCOMPARE(entry.desk, QSysInfo::machineHostName());
    }
};

QTEST_MAIN(TestCardLogCli)
#include "test_card_log_cli.moc"
