#include "core/desk/settings_rules.h"
#include "core/store/tables/card_store.h"
#include "support/card_tool_run.h"
#include "support/database_files.h"
#include "support/reader_sim_process.h"
#include "support/server_database.h"
#include "support/table_rows.h"

#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

// corvanta-card against reader-sim, the port found through the port folder
// beside the database file, or on the server's run the one named.
class TestCardCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_database;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A server database stands beside no folder: its run names the port folder.
    QStringList withPorts(const QStringList& arguments) const {
        return testServer().isEmpty() ? arguments
                                      : QStringList{"--ports", path("ports")} + arguments;
    }
    CardToolRun runCard(const QStringList& arguments) {
        return runCardTool(m_database, withPorts(arguments));
    }

    QString writeImageFile(const QStringList& blocks) {
        QFile file(path("image.txt"));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write((blocks.join('\n') + '\n').toUtf8());
        return file.fileName();
    }

    const QString kUnfinishedWrite =
        QStringLiteral("注意：该卡上次写卡未完成，卡片数据可能不完整，请重新制卡");

    // The owner card of owner 4321 with the given number of uses.
    CardToolRun encodeOwner(const QString& uses) {
        {
            CardStore db(m_database);
            db.remove("UserIcinfo", "卡号", "4321");
            addOwner(db, "4321",
                     {{"注销", "1"},
                      {"限制类型", "11"},
                      {"有效次数", uses},
                      {"有效日期", "2031/05/20"},
                      {"时段标志", "0"}});
        }
        return runCard({"encode", "owner", "4321"});
    }

    // Writes that owner card onto the card of the dump file, the reader
    // failing as told; true when the tool ends with the exit status given.
    bool writeOwnerCard(const QString& card, const QString& uses, const QStringList& faults,
                        int exitCode) {
        const CardToolRun encode = encodeOwner(uses);
        ReaderSimProcess sim(path("ports"), 2, card, faults);
        return encode.exitCode == 0 && sim.isReady() &&
               runCard({"write", writeImageFile(encode.lines())}).exitCode == exitCode;
    }

    QStringList readOf(const QString& card) {
        ReaderSimProcess sim(path("ports"), 2, card);
        return sim.isReady() ? runCard({"read"}).lines() : QStringList{};
    }

    // The rows of writes that found their card.
    int begunWrites() {
        const CardStore db(m_database);
        return db.count("cardlog", "校验", "写卡未完成");
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_database = emptyDatabase(path("CardDbase.db"), "card_cli");
        CardStore db(m_database);
        QVERIFY(db.isOpen());
        db.update("config", "id", "1", {{"sSec", "2"}, {"eSec", "5"}});
        savePortName(db, "COM2");
    }

    void writtenImageReadsBack() {
        ReaderSimProcess sim(path("ports"), 2, path("card.mfd"));
        QVERIFY(sim.isReady());
        QStringList blocks;
        for (int slot = 0; slot < 12; ++slot)
            blocks << QString("%1").arg(slot * 19 + 7, 2, 16, QChar('0')).toUpper().repeated(16);
        blocks[0].replace(0, 4, "0102");
        blocks[7].clear();

        const CardToolRun write = runCard({"write", writeImageFile(blocks)});
        QCOMPARE(write.exitCode, 0);
        QCOMPARE(write.lines(), QStringList{"复制卡信息成功！"});

        const CardToolRun read = runCard({"read"});
        QCOMPARE(read.exitCode, 0);
        // Byte 4 of the first block makes it a property blacklist card, which
        // these blocks are not.
        QStringList expected{"串口【2】打开成功", "读卡信息成功！",
                             "注意：卡片数据不完整或已损坏，请重新制卡"};
        expected += blocks;
        expected[3].replace(0, 4, "0201");
        expected[3 + 7] = QString(32, '0');
        QCOMPARE(read.lines(), expected);
    }

    // A write reads the card back and tells a card that does not hold what
    // was written, as the desk does; --no-verify keeps to what the reader
    // acknowledged, and --verify, which once asked for the check, still does.
    void writeIsCheckedUnlessAskedNot_data() {
        QTest::addColumn<QStringList>("simArguments");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line");
        const QStringList flipped{"--flip-on-write", "13"};
        const QString failed = "写卡校验失败，请重新制卡！";
        QTest::newRow("verified") << QStringList{} << QStringList{"--verify"} << 0
                                  << "复制卡信息成功！";
        QTest::newRow("flipped bit, verified") << flipped << QStringList{"--verify"} << 8 << failed;
        QTest::newRow("read-back refused")
            << QStringList{"--no-reply", "read"} << QStringList{"--verify"} << 8 << failed;
        QTest::newRow("plain write") << QStringList{} << QStringList{} << 0 << "复制卡信息成功！";
        QTest::newRow("flipped bit, plain write") << flipped << QStringList{} << 8 << failed;
        QTest::newRow("read-back refused, plain write")
            << QStringList{"--no-reply", "read"} << QStringList{} << 8 << failed;
        QTest::newRow("flipped bit, not verified")
            << flipped << QStringList{"--no-verify"} << 0 << "复制卡信息成功！";
    }
    void writeIsCheckedUnlessAskedNot() {
        QFETCH(QStringList, simArguments);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, line);
        ReaderSimProcess sim(path("ports"), 2, path("card.mfd"), simArguments);
        QVERIFY(sim.isReady());
        QStringList blocks(12, QString(32, u'A'));
        const CardToolRun write = runCard(QStringList{"write", writeImageFile(blocks)} + options);
        QCOMPARE(write.exitCode, exitCode);
        QCOMPARE(write.lines(), QStringList{line});
    }

    // A write that did not end well is told by the next read of that card,
    // whatever its blocks hold: cut short by a failing block or by taking the
    // card away, or acknowledged yet not holding what was written. The next
    // write that ends well puts it right.
    void unfinishedWriteIsToldOnTheNextRead_data() {
        QTest::addColumn<QStringList>("writeFaults");
        QTest::addColumn<int>("writeExit");
        QTest::newRow("block 9 fails") << QStringList{"--fail-block", "9"} << 4;
        QTest::newRow("card taken after 5 block commands")
            << QStringList{"--remove-after", "5"} << 4;
        QTest::newRow("block 13 stored wrongly") << QStringList{"--flip-on-write", "13"} << 8;
    }
    void unfinishedWriteIsToldOnTheNextRead() {
        QFETCH(QStringList, writeFaults);
        QFETCH(int, writeExit);
        const QString card = path(QStringLiteral("torn-%1.mfd").arg(QTest::currentDataTag()));
        QFile::remove(card);
        QVERIFY(writeOwnerCard(card, "30", {}, 0));
        QVERIFY(writeOwnerCard(card, "31", writeFaults, writeExit));
        QVERIFY(readOf(card).contains(kUnfinishedWrite));
        QVERIFY(writeOwnerCard(card, "31", {}, 0));
        const QStringList read = readOf(card);
        QVERIFY(!read.contains(kUnfinishedWrite));
        QVERIFY(read.contains(QStringLiteral("档案核对：卡片内容与业主当前档案一致")));
    }

    // A card tool killed while it writes leaves the write begun and never
    // ended: the next read of the card tells it.
    void killedWriteIsToldOnTheNextRead() {
        const QString card = path(QStringLiteral("killed.mfd"));
        QFile::remove(card);
        QVERIFY(writeOwnerCard(card, "30", {}, 0));
        QVERIFY(!readOf(card).contains(kUnfinishedWrite));
        const CardToolRun encode = encodeOwner("31");
        {
            // A slow card, so that the tool is killed among the blocks.
            ReaderSimProcess sim(path("ports"), 2, card, {"--card-delay", "150"});
            QVERIFY(sim.isReady());
            const int begunBefore = begunWrites();
            QProcess tool;
            tool.start(QStringLiteral(CORVANTA_CARD_PATH),
                       QStringList{"--database", m_database} +
                           withPorts({"write", writeImageFile(encode.lines())}));
            QVERIFY(tool.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(begunWrites() > begunBefore, 30000);
            tool.kill();
            QVERIFY(tool.waitForFinished());
            QCOMPARE(tool.exitStatus(), QProcess::CrashExit);
        }
        QVERIFY(readOf(card).contains(kUnfinishedWrite));
    }

    // A reader that answers the card-serial command a little late: the read
    // waits for it, and block 4 shows block 4.
    void slowCardSerialReplyIsWaitedFor_data() {
        QTest::addColumn<int>("lateMs");
        for (const int ms : {40, 50, 60, 70, 80})
            QTest::addRow("%d ms", ms) << ms;
    }
    void slowCardSerialReplyIsWaitedFor() {
        QFETCH(int, lateMs);
        QStringList blocks;
        for (int slot = 0; slot < 12; ++slot)
            blocks << QString("%1").arg(slot * 21 + 5, 2, 16, QChar('0')).toUpper().repeated(16);
        {
            ReaderSimProcess sim(path("ports"), 2, path("card.mfd"));
            QVERIFY(sim.isReady());
            QCOMPARE(runCard({"write", writeImageFile(blocks)}).exitCode, 0);
        }
        ReaderSimProcess sim(path("ports"), 2, path("card.mfd"),
                             {"--late-reply", "serial", "--late-ms", QString::number(lateMs)});
        QVERIFY(sim.isReady());
        const CardToolRun read = runCard({"read"});
        const QStringList lines = read.lines();
        QVERIFY2(read.exitCode == 0, qPrintable(lines.join('\n')));
        QVERIFY(lines.size() >= 2 + 12);
        QCOMPARE(lines[1], QStringLiteral("读卡信息成功！"));
        blocks[0] = blocks[0].mid(2, 2) + blocks[0].left(2) + blocks[0].mid(4);
        QCOMPARE(lines.mid(lines.size() - 12), blocks);
    }

    void readCardIsDescribedBeforeItsImage() {
        {
            CardStore db(m_database);
            addPropertyCard(db, "65001", {{"持卡人姓名", "王五"}});
        }
        const CardToolRun encode = runCard({"encode", "property", "65001"});
        QCOMPARE(encode.exitCode, 0);
        ReaderSimProcess sim(path("ports"), 2, path("card.mfd"));
        QVERIFY(sim.isReady());
        QCOMPARE(runCard({"write", writeImageFile(encode.lines())}).exitCode, 0);

        const CardToolRun read = runCard({"read"});
        const QStringList lines = read.lines();
        QCOMPARE(read.exitCode, 0);
        QVERIFY(lines.size() > 2 + 12);
        const QStringList image = lines.mid(lines.size() - 12);
        const QStringList description = lines.mid(2, lines.size() - 2 - 12);
        QVERIFY(!description.isEmpty());
        QFile imageFile(path("read.txt"));
        QVERIFY(imageFile.open(QIODevice::WriteOnly));
        imageFile.write((image.join('\n') + '\n').toUtf8());
        imageFile.close();
        QCOMPARE(runCard({"describe", imageFile.fileName()}).lines(), description);
    }

    // A card written whole reads without the warning over four and five
    // sectors, whatever its serial number; a write cut short by taking the
    // card away, or a block the read cannot get, reads with it.
    void readJudgesTheCard_data() {
        QTest::addColumn<QString>("lastSector");
        QTest::addColumn<QStringList>("writeFaults");
        QTest::addColumn<QStringList>("readFaults");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("four sectors") << "5" << QStringList{} << QStringList{} << false;
        for (const char* serial : {"1A2B3C4D", "FFFFFFFF", "00000000", "9C3A51E7"})
            QTest::addRow("five sectors, serial %s", serial)
                << "6" << QStringList{"--serial", serial} << QStringList{} << false;
        for (const int blocks : {1, 4, 9, 13})
            QTest::addRow("five sectors, card taken after %d block commands", blocks)
                << "6" << QStringList{"--remove-after", QString::number(blocks)} << QStringList{}
                << true;
        QTest::newRow("block 17 not read")
            << "6" << QStringList{} << QStringList{"--fail-block", "17"} << true;
    }
    void readJudgesTheCard() {
        QFETCH(QString, lastSector);
        QFETCH(QStringList, writeFaults);
        QFETCH(QStringList, readFaults);
        QFETCH(bool, damaged);
        {
            CardStore db(m_database);
            db.remove("UserIcinfo", "卡号", "4321");
            addOwner(db, "4321",
                     {{"注销", "1"},
                      {"限制类型", "11"},
                      {"有效次数", "30"},
                      {"有效日期", "2031/05/20"},
                      {"时段标志", "0"}});
            db.update("config", "id", "1", {{"eSec", lastSector}});
        }
        const CardToolRun encode = runCard({"encode", "owner", "4321"});
        QCOMPARE(encode.exitCode, 0);
        const QString card = path(QStringLiteral("judged-%1.mfd").arg(QTest::currentDataTag()));
        QFile::remove(card);
        {
            ReaderSimProcess sim(path("ports"), 2, card, writeFaults);
            QVERIFY(sim.isReady());
            runCard({"write", writeImageFile(encode.lines())});
        }
        CardToolRun read;
        {
            ReaderSimProcess sim(path("ports"), 2, card, readFaults);
            QVERIFY(sim.isReady());
            read = runCard({"read"});
        }
        {
            CardStore db(m_database);
            db.update("config", "id", "1", {{"eSec", "5"}});
        }
        const QString warning = QStringLiteral("注意：卡片数据不完整或已损坏，请重新制卡");
        QCOMPARE(read.lines().contains(warning), damaged);
        if (!damaged)
            QVERIFY(read.lines().contains(QStringLiteral("档案核对：卡片内容与业主当前档案一致")));
    }

    void portNamesTheDeviceItOpens() {
        QCOMPARE(runCard({"port"}).lines(), QStringList{"COM2\t/dev/ttyS1"});
        ReaderSimProcess sim(path("ports"), 2, path("card.mfd"));
        QVERIFY(sim.isReady());
        const CardToolRun port = runCard({"port"});
        QCOMPARE(port.exitCode, 0);
        QCOMPARE(port.lines(), QStringList{"COM2\t" + path("ports/com2")});
    }

    void noCardIsReportedWithItsCode() {
        ReaderSimProcess sim(path("ports"), 2, path("card.mfd"), {"--no-card"});
        QVERIFY(sim.isReady());
        const CardToolRun read = runCard({"read"});
        QCOMPARE(read.exitCode, 2);
        QCOMPARE(read.lines(), (QStringList{"串口【2】打开成功", "提示：未检测到IC卡！"}));
        const CardToolRun write = runCard({"write", writeImageFile({"00"})});
        QCOMPARE(write.exitCode, 2);
        QCOMPARE(write.lines(), QStringList{"未检测到有效IC卡！"});
    }

    void refusedBeforeThePort_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("not hex") << QStringList{"write", writeImageFile({"12G4"})} << 65;
        QTest::newRow("no command") << QStringList{} << 64;
        QTest::newRow("write without file") << QStringList{"write"} << 64;
        // The link of a reader that has gone away.
        QDir(path(".")).mkpath("gone");
        QFile::link(path("no-such-device"), path("gone/com2"));
        QTest::newRow("no port") << QStringList{"--ports", path("gone"), "read"} << 1;
    }
    void refusedBeforeThePort() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QCOMPARE(runCard(arguments).exitCode, exitCode);
    }

    // The tool never creates a database, and refuses every file that is not a
    // usable card database with its reason, leaving it byte for byte.
    void unusableDatabaseIsRefused_data() { addDatabaseFileRows(); }
    void unusableDatabaseIsRefused() {
        QFETCH(int, file);
        QFETCH(QStringList, refusal);
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("CardDbase.db"));
        QVERIFY(makeDatabaseFile(DatabaseFile(file), database));
        const QByteArray before = fileBytes(database);
        const QStringList entriesBefore = folderEntries(dir.path());
        if (refusal.isEmpty())
            refusal << QStringLiteral("no database file");

        for (const QStringList& command : {QStringList{"port"}, QStringList{"encode", "clear"},
                                           QStringList{"describe", "/dev/null"}}) {
            const CardToolRun run = runCardTool(database, command);
            QCOMPARE(run.exitCode, 66);
            QCOMPARE(run.out, QByteArray());
            for (const QString& words : refusal)
                QVERIFY2(run.err.contains(words), qPrintable(run.err));
            QVERIFY(fileBytes(database) == before);
            QCOMPARE(folderEntries(dir.path()), entriesBefore);
        }
    }

    void missingDatabaseIsNotCreated() {
        QCOMPARE(runCardTool(path("missing.db"), {"read"}).exitCode, 66);
        QVERIFY(!QFile::exists(path("missing.db")));
    }
};

QTEST_GUILESS_MAIN(TestCardCli)
#include "test_card_cli.moc"
